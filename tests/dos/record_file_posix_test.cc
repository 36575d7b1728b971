// A file of records past 2 GiB on POSIX, made sparse with the explicitly 64-bit calls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "dos/record_file.h"
#include "support/temp_dir.h"

namespace {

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

}  // namespace
