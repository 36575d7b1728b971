// Making and removing the directory on Windows: a new name under the user's temporary directory (or,
// for Place::kMemory, under the directory in memory that BKZOEMER_TEST_MEMORY_DIR names, where there is
// one: Windows has no /dev/shm of its own), made with create_directory (which fails for a name that
// exists), and read-only files opened for removal.
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/temp_dir.h"

namespace test {

namespace {

std::filesystem::path BaseFor(TempDir::Place place) {
  std::error_code error;
  if (place == TempDir::Place::kMemory) {
    if (const char* memory = std::getenv("BKZOEMER_TEST_MEMORY_DIR");
        memory != nullptr && std::filesystem::is_directory(memory, error)) {
      return memory;
    }
  }
  return std::filesystem::temp_directory_path();
}

}  // namespace

TempDir::TempDir(Place place) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const std::filesystem::path base = BaseFor(place);
  unsigned long long seed = GetTickCount64() * 2654435761ULL + GetCurrentProcessId();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "bkzoemer-test-";
    for (int i = 0; i < 6; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      name += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
    }
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) {
      path_ = (base / name).string();
      if (!path_.empty() && (path_.back() == '\\' || path_.back() == '/')) path_.pop_back();
      return;
    }
  }
  throw std::runtime_error("no temporary directory could be made");
}

TempDir::~TempDir() {
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace test
