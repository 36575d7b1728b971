// How the system's error numbers map onto the DOS numbers on Windows, whose first numbers are DOS's
// own; and the numbers that the DOS services' files give for what Windows says of a file.
#include <gtest/gtest.h>
#include <windows.h>

#include "dos/dos_error.h"
#include "dos/read_only_file.h"
#include "dos/record_file.h"
#include "dos/text_file.h"
#include "support/temp_dir.h"

namespace {

TEST(DosErrorWindows, SystemErrorNumbers) {
  struct Case {
    int error;
    int open, read, write;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, 2, 2, 2},      {ERROR_PATH_NOT_FOUND, 3, 3, 3},
      {ERROR_TOO_MANY_OPEN_FILES, 4, 4, 4}, {ERROR_ACCESS_DENIED, 5, 5, 5},
      {ERROR_INVALID_HANDLE, 6, 6, 6},      {ERROR_SHARING_VIOLATION, 5, 5, 5},
      {ERROR_INVALID_NAME, 3, 100, 101},    {ERROR_INVALID_DRIVE, 3, 100, 101},
      {ERROR_BAD_NETPATH, 3, 100, 101},     {ERROR_NOT_READY, 152, 152, 152},
      {ERROR_WRITE_PROTECT, 5, 150, 150},   {ERROR_READ_FAULT, 162, 161, 101},
      {ERROR_WRITE_FAULT, 162, 100, 160},   {ERROR_DISK_FULL, 162, 100, 101},
      {ERROR_GEN_FAILURE, 162, 100, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(dos::OpenErrorNumber(c.error, "C:\\RA\\CONFIG.RA"), c.open);
    EXPECT_EQ(dos::ReadErrorNumber(c.error), c.read);
    EXPECT_EQ(dos::WriteErrorNumber(c.error), c.write);
  }
}

// The system tells a missing file (2) from a missing directory (3) itself, and a directory cannot be
// opened as a file (5), as DOS tells them.
TEST(DosErrorWindows, TheFilesGiveTheNumbersOfWhatTheSystemFinds) {
  test::TempDir dir;
  struct Case {
    std::string path;
    int error;
  } cases[] = {{dir.File("missing.txt"), dos::kFileNotFound},
               {dir.File("nodir\\missing.txt"), dos::kPathNotFound},
               {dir.MakeDir("adir"), dos::kAccessDenied}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    dos::ReadOnlyFile readOnly;
    EXPECT_EQ(readOnly.Open(c.path), c.error);
    dos::TextFile text;
    text.Open(c.path);
    bool atEnd = false;
    EXPECT_EQ(text.Eof(atEnd), c.error);
    dos::RecordFile records(52);
    records.Open(c.path);
    EXPECT_EQ(records.Eof(atEnd), dos::kFileNotOpen);
  }
}

}  // namespace
