// Files of fixed-size records: whole reads, short records, failed opens.
#include "dos/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "dos/dos_error.h"
#include "support/temp_dir.h"

namespace {

TEST(RecordFile, ReadsWholeRecordsUntilTheEnd) {
  test::TempDir dir;
  dos::RecordFile file(4);
  file.Open(dir.Write("r.dat", "AAAABBBBCCCC"));
  std::vector<std::string> records;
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
  ASSERT_EQ(file.Seek(1), 0);
  ASSERT_EQ(file.Read(record), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), "BBBB");
  EXPECT_EQ(file.Close(), 0);
}

// A file of records that has grown past 2 GiB (sparse here: only its last record is written) is opened,
// and its last record, which lies beyond 2^31 bytes, read as any other. A build without 64-bit file
// offsets cannot fstat such a file (EOVERFLOW: it stays closed, 103) nor read past 2 GiB.
TEST(RecordFile, AFileOver2GiBIsReadToItsLastRecord) {
  constexpr std::size_t kRecordSize = 52;  // bkzoemer.dat's
  constexpr std::int64_t kLast = (std::int64_t{1} << 31) / kRecordSize + 1000;
  test::TempDir dir;
  const std::string path = dir.File("BIG.DAT");
  std::uint8_t written[kRecordSize];
  for (std::size_t i = 0; i < kRecordSize; ++i) written[i] = static_cast<std::uint8_t>('A' + i % 26);
  {
    // The explicitly 64-bit calls make the same file whatever the build's off_t.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_LARGEFILE, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite64(fd, written, kRecordSize, static_cast<off64_t>(kLast) * kRecordSize),
              static_cast<ssize_t>(kRecordSize));
    close(fd);
  }
  dos::RecordFile file(kRecordSize);
  file.Open(dir.File("big.dat"));  // as a DOS program names it: found without regard to case
  bool atEnd = true;
  ASSERT_EQ(file.Eof(atEnd), 0);
  EXPECT_FALSE(atEnd);
  ASSERT_EQ(file.Seek(kLast), 0);
  ASSERT_EQ(file.Eof(atEnd), 0);
  EXPECT_FALSE(atEnd);
  std::uint8_t record[kRecordSize] = {};
  ASSERT_EQ(file.Read(record), 0);
  EXPECT_EQ(std::memcmp(record, written, kRecordSize), 0);
  ASSERT_EQ(file.Eof(atEnd), 0);
  EXPECT_TRUE(atEnd);
  ASSERT_EQ(file.Seek(kLast - 1), 0);  // the hole before it reads as zeros
  ASSERT_EQ(file.Read(record), 0);
  EXPECT_EQ(record[0], 0);
  EXPECT_EQ(record[kRecordSize - 1], 0);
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
  EXPECT_FALSE(atEnd);
  EXPECT_EQ(file.Read(record), dos::kDiskReadError);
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
