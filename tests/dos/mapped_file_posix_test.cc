// A file mapped to be read in place: what it holds, and a file cut short under the mapping, whose pages
// that went read as zeros (where a plain mapping would end the process with SIGBUS) and whose intact
// size the mapping then tells.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "dos/mapped_file.h"
#include "support/temp_dir.h"

namespace {

// The file at `path`, open for reading, closed at the end.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
// Mappings are made on 64-bit systems only (a 32-bit process may lack the room for a large log).
constexpr bool kMaps = dos::kFilesCanBeMapped;

TEST(MappedFile, HoldsTheFileAndTellsItWholeWhileNothingIsCut) {
  test::TempDir dir;
  const std::string bytes = std::string(3 * kPage, 'x') + "end";
  OpenFile file(dir.Write("log", bytes));
  dos::MappedFile mapping;
  ASSERT_EQ(mapping.Map(file.fd(), bytes.size()), kMaps);
  if (!kMaps) return;
  EXPECT_EQ(std::string(mapping.data(), mapping.size()), bytes);
  EXPECT_EQ(mapping.IntactSize(), bytes.size());
  dos::MappedFile second;  // one mapping at a time
  EXPECT_FALSE(second.Map(file.fd(), bytes.size()));
}

TEST(MappedFile, PagesThatWentReadAsZerosAndTheCutIsTold) {
  struct Case {
    std::size_t cutTo;
    std::size_t intact;
  } cases[] = {
      {.cutTo = kPage + 100, .intact = kPage + 100},  // within the second page: the rest of it reads as zeros
      {.cutTo = 2 * kPage, .intact = 2 * kPage},
      {.cutTo = 0, .intact = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cutTo);
    test::TempDir dir;
    const std::string path = dir.Write("log", std::string(4 * kPage, 'x'));
    OpenFile file(path);
    dos::MappedFile mapping;
    ASSERT_EQ(mapping.Map(file.fd(), 4 * kPage), kMaps);
    if (!kMaps) return;
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.cutTo)), 0);
    std::size_t xs = 0, zeros = 0;
    for (std::size_t i = 0; i < mapping.size(); ++i) ++(mapping.data()[i] == 'x' ? xs : zeros);
    EXPECT_EQ(xs, c.cutTo);
    EXPECT_EQ(zeros, 4 * kPage - c.cutTo);
    EXPECT_EQ(mapping.IntactSize(), c.intact);
  }
}

TEST(MappedFileDeathTest, ASigbusOfAnotherMappingStillEndsTheProcess) {
  EXPECT_EXIT(
      {
        test::TempDir dir;
        const std::string ours = dir.Write("ours", std::string(2 * kPage, 'x'));
        const std::string theirs = dir.Write("theirs", std::string(2 * kPage, 'y'));
        OpenFile oursFile(ours);
        OpenFile theirsFile(theirs);
        dos::MappedFile mapping;
        if (!mapping.Map(oursFile.fd(), 2 * kPage)) raise(SIGBUS);  // no mapping: the same end
        void* other = mmap(nullptr, 2 * kPage, PROT_READ, MAP_PRIVATE, theirsFile.fd(), 0);
        if (other == MAP_FAILED || truncate(theirs.c_str(), 0) != 0) _exit(0);
        volatile char read = static_cast<const char*>(other)[kPage];
        (void)read;
        _exit(0);
      },
      // Killed by the signal, or ended by what handled it before (a sanitizer's report): never on.
      [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }, "");
}

}  // namespace
