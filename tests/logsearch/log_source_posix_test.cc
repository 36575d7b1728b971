// The log read on POSIX: what has no size (/dev/null) is read whole at the open, and a file whose mode
// allows no reading gives access denied to an ordinary user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "dos/dos_error.h"
#include "logsearch/log_source.h"
#include "support/as_ordinary_user.h"
#include "support/read_at.h"
#include "support/temp_dir.h"

namespace {

TEST(FileLogSource, ReadsWhatHasNoSizeWholeAtTheOpen) {
  test::TempDir dir;
  for (const std::string& path : {dir.Write("empty.log", ""), std::string("/dev/null")}) {
    logsearch::FileLogSource log;
    ASSERT_EQ(log.Open(path), 0) << path;
    EXPECT_EQ(log.Size(), 0u) << path;
    EXPECT_EQ(test::ReadAt(log, 0, 10), "") << path;
  }
}

TEST(FileLogSource, AFileThatMayNotBeReadGivesAccessDenied) {
  test::TempDir dir;
  chmod(dir.path().c_str(), 0755);  // the directory may be searched; only the file is closed
  const std::string path = dir.Write("secret.log", "x\r\n");
  chmod(path.c_str(), 0);
  EXPECT_EQ(test::AsAnOrdinaryUser([&] {
              logsearch::FileLogSource log;
              return log.Open(path);
            }),
            dos::kAccessDenied);
}

}  // namespace
