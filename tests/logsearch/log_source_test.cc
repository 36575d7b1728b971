// Where the log search reads the log from: a file on the host, read where the search asks (a regular
// file) or whole at the open (anything else), and the errors of the open.
#include "logsearch/log_source.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/dos_error.h"
#include "support/read_at.h"
#include "support/temp_dir.h"

namespace {

TEST(FileLogSource, ReadsTheFileWhereAskedAndNothingPastItsEnd) {
  test::TempDir dir;
  std::string bytes(3 << 20, 'a');
  bytes[12345] = '\0';
  bytes.back() = 'z';
  logsearch::FileLogSource log;
  ASSERT_EQ(log.Open(dir.Write("big.log", bytes)), 0);
  ASSERT_EQ(log.Size(), bytes.size());
  EXPECT_EQ(test::ReadAt(log, 0, bytes.size()), bytes);
  EXPECT_EQ(test::ReadAt(log, 12340, 10), bytes.substr(12340, 10));
  EXPECT_EQ(test::ReadAt(log, bytes.size() - 2, 10), "az");  // fewer at the end
  EXPECT_EQ(test::ReadAt(log, bytes.size() + 5, 10), "");
}

TEST(FileLogSource, OpenErrors) {
  test::TempDir dir;
  struct Case {
    std::string path;
    int error;
  } cases[] = {{dir.File("missing.log"), dos::kFileNotFound},
               {dir.File("nodir/x.log"), dos::kPathNotFound},
               {dir.MakeDir("adir"), dos::kAccessDenied},
               {"", dos::kFileNotFound}};
  for (const Case& c : cases) {
    logsearch::FileLogSource log;
    EXPECT_EQ(log.Open(c.path), c.error) << c.path;
    EXPECT_EQ(log.Size(), 0u);
  }
}

}  // namespace
