// DOS text files on POSIX: a file whose mode allows no reading, read by an ordinary user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dos/dos_error.h"
#include "dos/text_file.h"
#include "support/as_ordinary_user.h"
#include "support/temp_dir.h"

namespace {

TEST(TextFile, AFileThatMayNotBeReadGivesAccessDenied) {
  test::TempDir dir;
  chmod(dir.path().c_str(), 0755);  // the directory may be searched; only the file is closed
  const std::string path = dir.Write("secret.txt", "x\r\n");
  chmod(path.c_str(), 0);
  EXPECT_EQ(test::AsAnOrdinaryUser([&] {
              dos::TextFile file;
              file.Open(path);
              std::string line;
              return file.ReadLine(line, 10);
            }),
            dos::kAccessDenied);
}

}  // namespace
