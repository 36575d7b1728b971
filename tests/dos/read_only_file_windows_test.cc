// A file read where asked on Windows, while the BBS goes on with it: the door's handle shares the file
// for reading, writing and deleting, so that the BBS may append to its log, cut it short, rename it
// (a rotation) and delete it while the door reads; the door's reads then give what is there.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "dos/read_only_file.h"
#include "dos/windows_text.h"
#include "support/read_at.h"
#include "support/temp_dir.h"

namespace {

// The BBS's own handle on its log, opened as a BBS opens a log it writes: for writing, sharing reading
// and writing with the door.
HANDLE OpenAsTheBbs(const std::string& path) {
  return CreateFileW(dos::WideText(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(ReadOnlyFileWindows, TheBbsAppendsCutsRenamesAndDeletesWhileTheDoorReads) {
  test::TempDir dir;
  const std::string path = dir.Write("RA.LOG", "first line\r\nsecond line\r\n");
  dos::ReadOnlyFile file;
  ASSERT_EQ(file.Open(path), 0);
  EXPECT_EQ(file.Size(), 25u);

  const HANDLE bbs = OpenAsTheBbs(path);
  ASSERT_NE(bbs, INVALID_HANDLE_VALUE) << "the door's handle keeps the BBS from writing its log";
  SetFilePointer(bbs, 0, nullptr, FILE_END);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(bbs, "third\r\n", 7, &written, nullptr));
  EXPECT_EQ(test::ReadAt(file, 25, 100), "third\r\n");  // beyond the size at the open: what is there now

  SetFilePointer(bbs, 5, nullptr, FILE_BEGIN);
  ASSERT_TRUE(SetEndOfFile(bbs)) << "the BBS cannot cut its log short";
  EXPECT_EQ(test::ReadAt(file, 0, 100), "first");
  EXPECT_EQ(test::ReadAt(file, 12, 100), "");
  CloseHandle(bbs);

  const std::string rotated = dir.File("RA.LOG.1");
  EXPECT_TRUE(MoveFileExW(dos::WideText(path).c_str(), dos::WideText(rotated).c_str(), 0))
      << "the door's handle keeps the BBS from rotating its log";
  EXPECT_EQ(test::ReadAt(file, 0, 5), "first");  // the door reads the file it opened
  EXPECT_TRUE(DeleteFileW(dos::WideText(rotated).c_str())) << "the door's handle keeps the log from going";
}

}  // namespace
