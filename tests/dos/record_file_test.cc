// Files of fixed-size records: whole reads, short records, failed opens.
#include "dos/record_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dos/dos_error.h"
#include "support/temp_dir.h"

namespace {

TEST(RecordFile, ReadsWholeRecordsUntilTheEnd) {
  test::TempDir dir;
  dos::RecordFile file(4);
  file.Open(dir.Write("r.dat", "AAAABBBBCCCC"));
  std::vector<std::string> records;
  // Eof is asked before each Seek, at the place where the last Read stopped. After record 2 that
  // is byte 12, the file's size, so the loop ends with n at 3.
  for (std::int64_t n = 0;; ++n) {
    bool atEnd = false;
    ASSERT_EQ(file.Eof(atEnd), 0);
    if (atEnd) break;
    ASSERT_EQ(file.Seek(n), 0);
    std::uint8_t record[4];
    ASSERT_EQ(file.Read(record), 0);
    records.emplace_back(reinterpret_cast<char*>(record), 4);
  }
  EXPECT_EQ(records, (std::vector<std::string>{"AAAA", "BBBB", "CCCC"}));
  std::uint8_t record[4];
  // Seek counts records, not bytes: record 1 is bytes 4 to 7. It also leads back from the end of
  // the file.
  ASSERT_EQ(file.Seek(1), 0);
  ASSERT_EQ(file.Read(record), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), "BBBB");
  EXPECT_EQ(file.Close(), 0);
}

TEST(RecordFile, AShortRecordGivesReadError100) {
  test::TempDir dir;
  dos::RecordFile file(4);
  file.Open(dir.Write("r.dat", "AAAABB"));
  std::uint8_t record[4];
  EXPECT_EQ(file.Read(record), 0);
  bool atEnd = true;
  EXPECT_EQ(file.Eof(atEnd), 0);
  // Two bytes are left, so this is not the end, though no whole record follows. A loop on Eof must
  // therefore still check what Read returns.
  EXPECT_FALSE(atEnd);
  EXPECT_EQ(file.Read(record), dos::kDiskReadError);
  // Moving past the end succeeds; only the Read there fails.
  EXPECT_EQ(file.Seek(5), 0);  // beyond the end
  EXPECT_EQ(file.Read(record), dos::kDiskReadError);
}

TEST(RecordFile, AFailedOpenGivesFileNotOpen103) {
  test::TempDir dir;
  for (const std::string& path :
       {dir.File("missing.dat"), dir.File("nodir/x.dat"), dir.MakeDir("adir"), std::string()}) {
    dos::RecordFile file(52);
    file.Open(path);
    bool atEnd = false;
    EXPECT_EQ(file.Eof(atEnd), dos::kFileNotOpen) << path;
    // The flag is set to true even when Eof fails, so a loop that looks at the flag alone still
    // stops.
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(file.Seek(0), dos::kFileNotOpen);
    std::uint8_t record[52];
    EXPECT_EQ(file.Read(record), dos::kFileNotOpen);
    EXPECT_EQ(file.Close(), dos::kFileNotOpen);
  }
}

TEST(RecordFile, AnEmptyFileIsAtItsEnd) {
  test::TempDir dir;
  dos::RecordFile file(52);
  file.Open(dir.Write("empty.dat", ""));
  bool atEnd = false;
  EXPECT_EQ(file.Eof(atEnd), 0);
  EXPECT_TRUE(atEnd);
}

}  // namespace
