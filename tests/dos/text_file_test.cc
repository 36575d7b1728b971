// DOS text files: line ends, character 26, cut lines, open errors reported late.
#include "dos/text_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "dos/dos_error.h"
#include "support/temp_dir.h"

namespace {

// All lines of a file as ReadLine gives them until Eof, each cut to `maxLength`.
std::vector<std::string> Lines(const std::string& path, std::size_t maxLength) {
  dos::TextFile file;
  file.Open(path);
  std::vector<std::string> lines;
  for (int guard = 0; guard < 1000; ++guard) {
    bool atEnd = true;
    EXPECT_EQ(file.Eof(atEnd), 0);
    if (atEnd) break;
    std::string line;
    EXPECT_EQ(file.ReadLine(line, maxLength), 0);
    lines.push_back(line);
  }
  EXPECT_EQ(file.Close(), 0);
  return lines;
}

using Strings = std::vector<std::string>;

TEST(TextFile, LineEndsAndTheEndOfFileMark) {
  test::TempDir dir;
  struct Case {
    std::string bytes;
    Strings lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},    // LF then CR: two line ends
      {"a\r\r\nb", {"a", "", "b"}},  // CR, then CR LF
      {"a\r\nb\x1a"
       "c\r\nd",
       {"a", "b"}},  // character 26 ends the file
      {"\x1a"
       "abc",
       {}},
      {"", {}},
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
      {"last line without end", {"last line without end"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(dir.Write("t.txt", c.bytes), 255), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST(TextFile, ALineIsCutToTheMaximumAndItsRestSkipped) {
  test::TempDir dir;
  const std::string path =
      dir.Write("t.txt", "0123456789\r\nabc\nlong" + std::string(200000, 'x') + "\r\nend");
  EXPECT_EQ(Lines(path, 4), (Strings{"0123", "abc", "long", "end"}));
  EXPECT_EQ(Lines(path, 0), (Strings{"", "", "", ""}));
}

TEST(TextFile, LinesAcrossTheBufferBoundary) {
  test::TempDir dir;
  // CR as the last byte of the first 64 KiB block and LF as the first byte of the next.
  std::string bytes(64 * 1024 - 1, 'y');
  bytes += "\r\nz\r\n";
  EXPECT_EQ(Lines(dir.Write("t.txt", bytes), 3), (Strings{"yyy", "z"}));
}

TEST(TextFile, AFailedOpenIsReportedByTheFirstOperation) {
  test::TempDir dir;
  struct Case {
    std::string path;
    int error;
  } cases[] = {{dir.File("missing.txt"), dos::kFileNotFound},
               {dir.File("nodir/missing.txt"), dos::kPathNotFound},
               {dir.MakeDir("adir"), dos::kAccessDenied},
               {"", dos::kFileNotFound}};
  for (const Case& c : cases) {
    dos::TextFile forEof;
    forEof.Open(c.path);
    bool atEnd = false;
    EXPECT_EQ(forEof.Eof(atEnd), c.error) << c.path;
    dos::TextFile forRead;
    forRead.Open(c.path);
    std::string line = "old";
    EXPECT_EQ(forRead.ReadLine(line, 10), c.error) << c.path;
    EXPECT_TRUE(line.empty());
  }
}

TEST(TextFile, OperationsWithoutAnOpenReportFileNotOpen) {
  dos::TextFile file;
  bool atEnd = false;
  std::string line;
  EXPECT_EQ(file.Eof(atEnd), dos::kFileNotOpen);
  EXPECT_EQ(file.ReadLine(line, 4), dos::kFileNotOpen);
  EXPECT_EQ(file.Close(), dos::kFileNotOpen);
}

}  // namespace
