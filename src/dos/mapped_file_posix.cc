#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "dos/mapped_file.h"

namespace dos {
namespace {

// The mapping in use, for the SIGBUS handler, and where a read found its file cut (the mapping's size
// when none did).
struct ActiveMapping {
  std::uintptr_t base = 0;
  std::size_t size = 0;
  volatile std::size_t cutAt = 0;
  struct sigaction previous {};
};
ActiveMapping gActive;

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// A read of a page that went: zero pages from it to the mapping's end, and the read goes on. Any other
// SIGBUS gets the disposition that was there before, which the read meets again when it is repeated.
void OnBusError(int, siginfo_t* info, void*) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (gActive.base != 0 && address >= gActive.base && address < gActive.base + gActive.size) {
    const std::uintptr_t page = address & ~(std::uintptr_t{PageSize()} - 1);
    void* zeros = mmap(reinterpret_cast<void*>(page), gActive.base + gActive.size - page, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      const std::size_t cutAt = page - gActive.base;
      if (cutAt < gActive.cutAt) gActive.cutAt = cutAt;
      return;
    }
  }
  sigaction(SIGBUS, &gActive.previous, nullptr);
}

}  // namespace

MappedFile::~MappedFile() {
  Unmap();
}

bool MappedFile::Map(long handle, std::uint64_t size) {
  // A 32-bit process may lack the room for a large log, and one emulator gives 32-bit programs a wrong
  // fault address: there the file is read instead.
  if (!kFilesCanBeMapped || gActive.base != 0 || size == 0 || handle < 0) return false;
  void* data =
      mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, static_cast<int>(handle), 0);
  if (data == MAP_FAILED) return false;
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGBUS, &action, &gActive.previous) != 0) {
    munmap(data, static_cast<std::size_t>(size));
    return false;
  }
  gActive.base = reinterpret_cast<std::uintptr_t>(data);
  gActive.size = static_cast<std::size_t>(size);
  gActive.cutAt = gActive.size;
  data_ = static_cast<const char*>(data);
  size_ = size;
  handle_ = handle;
  return true;
}

std::uint64_t MappedFile::IntactSize() const {
  if (data_ == nullptr) return size_;
  // A cut within the file's last page raises no fault (the rest of that page reads as zeros), so the
  // file's size now is asked too.
  struct stat st {};
  const std::uint64_t now =
      fstat(static_cast<int>(handle_), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  const std::uint64_t cutAt = gActive.cutAt;
  return std::min(cutAt, now);
}

void MappedFile::Unmap() {
  if (data_ == nullptr) return;
  sigaction(SIGBUS, &gActive.previous, nullptr);
  munmap(const_cast<char*>(data_), static_cast<std::size_t>(size_));
  gActive.base = 0;
  gActive.size = 0;
  gActive.cutAt = 0;
  data_ = nullptr;
  size_ = 0;
}

}  // namespace dos
