// Whole-file views for the log scan.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dos_error.h"
#include "dos/file_view.h"
#include "support/as_ordinary_user.h"
#include "support/temp_dir.h"

namespace {

TEST(FileView, ShowsTheWholeFile) {
  test::TempDir dir;
  std::string bytes(3 << 20, 'a');
  bytes[12345] = '\0';
  bytes.back() = 'z';
  dos::FileView view;
  ASSERT_EQ(view.Open(dir.Write("big.log", bytes)), 0);
  EXPECT_EQ(view.bytes(), bytes);
  ASSERT_EQ(view.Open(dir.Write("empty.log", "")), 0);  // a second open replaces the first
  EXPECT_TRUE(view.bytes().empty());
  view.Close();
  EXPECT_TRUE(view.bytes().empty());
}

TEST(FileView, ReadsWhatCannotBeMapped) {
  dos::FileView view;
  ASSERT_EQ(view.Open("/dev/null"), 0);
  EXPECT_TRUE(view.bytes().empty());
}

TEST(FileView, OpenErrors) {
  test::TempDir dir;
  struct Case {
    std::string path;
    int error;
  } cases[] = {{dir.File("missing.log"), dos::kFileNotFound},
               {dir.File("nodir/x.log"), dos::kPathNotFound},
               {dir.MakeDir("adir"), dos::kAccessDenied},
               {"", dos::kFileNotFound}};
  for (const Case& c : cases) {
    dos::FileView view;
    EXPECT_EQ(view.Open(c.path), c.error) << c.path;
    EXPECT_TRUE(view.bytes().empty());
  }
}

TEST(FileView, AFileThatMayNotBeReadGivesAccessDenied) {
  test::TempDir dir;
  chmod(dir.path().c_str(), 0755);  // the directory may be searched; only the file is closed
  const std::string path = dir.Write("secret.log", "x\r\n");
  chmod(path.c_str(), 0);
  EXPECT_EQ(test::AsAnOrdinaryUser([&] {
              dos::FileView view;
              return view.Open(path);
            }),
            dos::kAccessDenied);
}

}  // namespace
