// How the system's error numbers map onto the DOS numbers on POSIX: errno, and for a missing file
// whether its directory is there.
#include <gtest/gtest.h>

#include <cerrno>

#include "dos/dos_error.h"
#include "support/temp_dir.h"

namespace {

TEST(DosError, OpenErrorNumbers) {
  test::TempDir dir;
  const std::string inDir = dir.File("missing");
  const std::string inMissingDir = dir.File("gone/missing");
  struct Case {
    int error;
    const std::string* path;
    int number;
  } cases[] = {{ENOENT, &inDir, 2}, {ENOENT, &inMissingDir, 3}, {ENOTDIR, &inDir, 3},
               {EACCES, &inDir, 5}, {EISDIR, &inDir, 5},        {EROFS, &inDir, 5},
               {EMFILE, &inDir, 4}, {ENAMETOOLONG, &inDir, 3},  {EIO, &inDir, 162}};
  for (const Case& c : cases) EXPECT_EQ(dos::OpenErrorNumber(c.error, c.path->c_str()), c.number) << c.error;
  EXPECT_EQ(dos::ReadErrorNumber(EBADF), 6);
  EXPECT_EQ(dos::ReadErrorNumber(EIO), 161);
  EXPECT_EQ(dos::ReadErrorNumber(EINVAL), 100);
  EXPECT_EQ(dos::WriteErrorNumber(ENOSPC), 101);
  EXPECT_EQ(dos::WriteErrorNumber(EROFS), 150);
}

}  // namespace
