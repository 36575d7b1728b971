// bkzoemer-dat run as the sysop runs it: compile, list and check, their messages and exit codes, and
// that a failed or interrupted compile leaves the old bkzoemer.dat as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/system_texts.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"
#include "tools/dat_replace_test.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

using test::Record;

// Runs the built bkzoemer-dat as a child process and judges it from outside: exit code, standard
// output, standard error and the bytes left on disk. Expected files are put together with Record,
// so the compiled bytes are compared with records made apart from the tool. TableCompile covers
// the usual path, from a table text in a fresh directory through one compile to the result. The
// list and check tests write their input files themselves. In these tests 0 stands for success,
// warnings included for compile and check, 1 for bad input and 2 for a wrong command line.
test::ProcessResult RunDat(std::vector<std::string> arguments, const test::ProcessOptions& options = {}) {
  return test::RunBuilt("bkzoemer-dat", std::move(arguments), options);
}

// A table that uses every form the reader takes: comments, blank lines, CR LF and LF, tabs, four-digit
// codes, an empty place, nine local codes, and an end-of-file mark followed by rubbish.
constexpr char kTable[] =
    "# Sample table\r\n"
    "\r\n"
    "020  020 023 075 0294\r\n"
    "\t0182\t0182 - 010   # Gouda\n"
    "01 01\n"
    "0999 0999 01 02 03 04 05 06 07 08\n"
    "\x1a"
    "0 this is not read";

// The "-" of the second line becomes a 0 that keeps its place: "0182 - 010" gives 182, 0, 10. The
// words behind the end-of-file mark give no record.
const std::string kTableRecords = Record(20, {20, 23, 75, 294}) + Record(182, {182, 0, 10}) + Record(1, {1}) +
                                  Record(999, {999, 1, 2, 3, 4, 5, 6, 7, 8});

// A table saved as areas.txt in a directory of its own, and compiled into bkzoemer.dat beside it.
struct TableCompile {
  // The compile runs during construction and its exit code is not checked here, so that tests of
  // good and of bad tables can both use this type.
  explicit TableCompile(std::string_view text)
      : table(dir.Write("areas.txt", text)), run(RunDat({"compile", table, dir.File("bkzoemer.dat")})) {}
  // Reads the file anew at each call, so it is meant for tests that expect the compile to succeed.
  std::string Dat() const { return test::ReadFile(dir.File("bkzoemer.dat")); }

  // The order of these three members matters: they are initialised as declared, table needs dir,
  // and run needs both. The directory must also outlive the reads that follow the run.
  test::TempDir dir;
  std::string table;
  test::ProcessResult run;
};

TEST(DatCompile, WritesOneRecordPerLineInTheOrderOfTheLines) {
  // The braces are needed: with round brackets the line would declare a function that takes a
  // string_view named kTable.
  const TableCompile compile{std::string_view(kTable)};
  const test::ProcessResult& run = compile.run;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_THAT(run.out, HasSubstr("4 area codes"));
  // The codes stay in the order 20, 182, 1, 999, so a tool that sorted them would fail here.
  EXPECT_EQ(compile.Dat(), kTableRecords);
}

// Goes round in a circle, dat to listing to dat, and compares bytes. An empty place or a code lost
// by either command would show as a difference.
TEST(DatCompile, ListingCompilesBackToTheSameBytes) {
  test::TempDir dir;
  // One file from a table, and one written here with an empty place before the last code and all nine
  // codes used, as another tool might have made it.
  RunDat({"compile", dir.Write("areas.txt", std::string_view(kTable)), dir.File("from_table.dat")});
  // The last record has no local codes at all, which the listing must give as a line with only the
  // area code.
  dir.Write("foreign.dat", Record(30, {30, 0, 0, 33, 0, 35, 0, 0, 343}) +
                               Record(111, {111, 112, 113, 114, 115, 116, 117, 118, 119}) + Record(40, {}));
  for (const char* name : {"from_table.dat", "foreign.dat"}) {
    SCOPED_TRACE(name);
    const std::string original = test::ReadFile(dir.File(name));
    // A record takes 52 bytes, so a remainder would mean a cut or padded file, and comparing it
    // further would say little.
    ASSERT_EQ(original.size() % 52, 0u);
    const test::ProcessResult list = RunDat({"list", dir.File(name)});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.err, "");
    // Standard output is used as the table just as it is, so whatever else list prints there must
    // be something the table reader accepts.
    dir.Write("listing.txt", list.out);
    const test::ProcessResult compile = RunDat({"compile", dir.File("listing.txt"), dir.File("again.dat")});
    EXPECT_EQ(compile.exitCode, 0) << compile.err;
    EXPECT_EQ(test::ReadFile(dir.File("again.dat")), original);
  }
  // The codes as the door writes them: a leading zero, an empty place as "-".
  const test::ProcessResult list = RunDat({"list", dir.File("foreign.dat")});
  // The line breaks at both ends pin the whole line. The number 30 is shown as 030 and 343 as
  // 0343, and the zeros between them as "-", so that 0343 stays in the ninth place.
  EXPECT_THAT(list.out, HasSubstr("\n030   030  -    -    033  -    035  -    -    0343\n"));
  EXPECT_THAT(list.out, HasSubstr("\n040\n"));
}

// The message is the text straight after "error: ", so it has to start with the first word of the
// tool's complaint.
struct BadLine {
  const char* line;
  const char* message;
};

// The cases cover both the first column and the local codes. Some differ by one character: 02O
// ends in a letter, and 0020 has an allowed length but one zero too many.
TEST(DatCompile, EachBadLineIsReportedWithFileAndLineAndNothingIsWritten) {
  const BadLine cases[] = {
      {"020 020 02O", "'02O' is not an area code"},
      {"02A 020", "'02A' is not an area code"},
      {"02345 020", "'02345' has more than four digits"},
      {"020 020 01111", "'01111' has more than four digits"},
      {"20 020", "'20' has no leading zero"},
      {"020 020 23", "'23' has no leading zero"},
      {"020 01 02 03 04 05 06 07 08 09 011", "020 has 10 local area codes; the door shows at most nine"},
      {"0020 020", "'0020' starts with two zeros"},
      {"020 0", "'0' is too short"},
      {"- 020", "a line must start with an area code"},
  };
  for (const BadLine& bad : cases) {
    SCOPED_TRACE(bad.line);
    // Two lines stand before the bad one, hence the 3 in the expected message. A valid line
    // follows it, so there are good records that must not be written either.
    const TableCompile compile(std::string("# first line\n030 030\n") + bad.line + "\n010 010\n");
    const test::ProcessResult& run = compile.run;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr(compile.table + ":3: error: " + bad.message));
    EXPECT_THAT(run.err, HasSubstr("bkzoemer.dat was not written"));
    // The listing of the whole directory also catches a temporary file left behind, not just a
    // bkzoemer.dat.
    EXPECT_EQ(test::DirectoryEntries(compile.dir.path()), std::vector<std::string>{"areas.txt"});
  }
}

TEST(DatCompile, EveryBadLineOfATableIsListed) {
  const TableCompile compile("020 20\n030 030\n040 04x\n");
  const test::ProcessResult& run = compile.run;
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr(compile.table + ":1: error: '20'"));
  EXPECT_THAT(run.err, HasSubstr(compile.table + ":3: error: '04x'"));
  EXPECT_THAT(run.err, HasSubstr("2 errors in"));
}

TEST(DatCompile, ADuplicateAreaCodeIsWarnedAndStillWritten) {
  const TableCompile compile("020 020 023\n030 030\n020 020\n");
  EXPECT_EQ(compile.run.exitCode, 0);
  EXPECT_THAT(
      compile.run.err,
      HasSubstr(compile.table +
                ":3: warning: 020 is listed again (first at line 1); the door only uses the first one"));
  // Both records for 020 are kept, in their places, so the warning does not change what is
  // written.
  EXPECT_EQ(compile.Dat(), Record(20, {20, 23}) + Record(30, {30}) + Record(20, {20}));
}

TEST(DatCompile, AnAreaThatIsNotLocalToItselfIsWarned) {
  const TableCompile compile("020 020 023\n023 020\n");
  EXPECT_EQ(compile.run.exitCode, 0);
  EXPECT_THAT(compile.run.err,
              HasSubstr(compile.table + ":2: warning: 023 is not among its own local area codes"));
  // The first line names 020 among its own codes and must stay without a message; only the second,
  // "023 020", lacks itself.
  EXPECT_THAT(compile.run.err, Not(HasSubstr(":1:")));
}

// Files as other editors and mistakes leave them: line ends of old Macintosh editors, a byte-order
// mark, a word far too long to quote whole, and a bkzoemer.dat given where the table belongs (its first
// area code 026 begins with byte 26, the end-of-file mark of a text).
TEST(DatCompile, TablesFromOtherEditorsAndADatInThePlaceOfTheTable) {
  struct Case {
    const char* name;
    // A std::string and not a plain C string, because the last case holds records, and those
    // contain zero bytes at which a C string would end.
    std::string table;
    int exitCode;
    std::string records;  // what is written, when the exit code is 0
    std::string message;  // on standard error
  };
  // Some literals are split after a hex escape, because an escape takes all hex digits that
  // follow: "\x82" and "0" written as one would be read as \x820. In the last case, a reader that
  // only stopped at byte 26 would take the file for an empty table and report success.
  const Case cases[] = {
      {"lone CR line ends", "020 020 023\r023 023 020\r", 0, Record(20, {20, 23}) + Record(23, {23, 20}), ""},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "020 020\n",
       0, Record(20, {20}), ""},
      {"long word", "020 020 " + std::string(5000, '7') + "\n", 1, "",
       ":1: error: '7777777777777777...' has more than four digits"},
      {"bytes of another code page",
       "020 020 0\x82"
       "0\n",
       1, "", ":1: error: '0\\x820' is not an area code"},
      {"a bkzoemer.dat", Record(26, {26, 24}) + Record(20, {20}), 1, "", "this is not a text table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TableCompile compile(c.table);
    const test::ProcessResult& run = compile.run;
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.exitCode == 0) {
      EXPECT_EQ(compile.Dat(), c.records);
    } else {
      EXPECT_THAT(run.err, HasSubstr(c.message));
      // The long word has 5000 characters, so this limit fails as soon as the message quotes it
      // whole.
      EXPECT_LT(run.err.size(), 400u);
      // A refused table must leave no output and no temporary file beside it.
      EXPECT_EQ(test::DirectoryEntries(compile.dir.path()), std::vector<std::string>{"areas.txt"});
    }
  }
}

// The text is 12 bytes, less than one 52-byte record. The user must be told about the mix-up and
// not about a short record, and nothing may appear on standard output.
TEST(DatList, ATextTableIsNamedAsOneInsteadOfListedAsRecords) {
  test::TempDir dir;
  const std::string table = dir.Write("areacodes.txt", "020 020 023\n");
  const test::ProcessResult run = RunDat({"list", table});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("is a text table, not a bkzoemer.dat"));
  EXPECT_EQ(run.out, "");
}

using test::DatReplaceTest;

TEST_F(DatReplaceTest, ABadTableLeavesTheOldDatByteForByte) {
  // The first line is good and the second ends in the letter O, so the error comes after a record
  // has already been read.
  dir_.Write("areas.txt", "020 020\n030 3O\n");
  const test::ProcessResult run = RunDat({"compile", table_, dat_});
  EXPECT_EQ(run.exitCode, 1);
  ExpectOldDatUntouched();
}

// Tries two ways to lose a table: the names swapped, and the same file given as input and output.
// The bytes are taken beforehand and compared after each run.
TEST_F(DatReplaceTest, ATextFileInThePlaceOfTheDatIsNotReplaced) {
  // compile DAT TABLE, the names swapped: the table must survive.
  const std::string tableBytes = test::ReadFile(table_);
  const test::ProcessResult run = RunDat({"compile", dat_, table_});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(test::ReadFile(table_), tableBytes);
  // With one file in both places the message must be about the output, which shows that the
  // target's content is looked at before it is replaced.
  const test::ProcessResult same = RunDat({"compile", table_, table_});
  EXPECT_EQ(same.exitCode, 1);
  EXPECT_THAT(same.err, HasSubstr("holds text, not the records of a bkzoemer.dat; it is not replaced"));
  EXPECT_EQ(test::ReadFile(table_), tableBytes);
  ExpectOldDatUntouched();
}

// Mixes three kinds of trouble in one file of 107 bytes: two records of 52 with odd values, and 3
// bytes left over. They start at bytes 0, 52 and 104, the offsets expected in the messages.
TEST(DatList, ValuesNoTableCanHoldAreShownAsTheDoorReadsThemAndReported) {
  test::TempDir dir;
  std::string padded = Record(20, {20});
  // Byte 5 lies in the range 4 to 7 that the warning names. The codes themselves are unharmed, so
  // this record is still listed as a normal line.
  padded[5] = 'x';
  const std::string dat = dir.Write("odd.dat", Record(1234, {20, 0, -5}) + padded + "abc");
  const test::ProcessResult run = RunDat({"list", dat});
  EXPECT_EQ(run.exitCode, 1);
  // A zero is put before the number and four characters are kept: 1234 becomes 01234 and then
  // 0123, while -5 becomes 0-5.
  EXPECT_THAT(run.out, HasSubstr("\n0123  020  -    0-5   # record 1 as the door reads it"));
  EXPECT_THAT(run.out, HasSubstr("\n020   020\n"));
  EXPECT_THAT(run.err, HasSubstr(dat + ": record 1 (byte 0): warning: the area code is the number 1234"));
  // Places are counted from 1 and the empty one counts too, so -5 is number 3.
  EXPECT_THAT(run.err, HasSubstr(dat + ": record 1 (byte 0): warning: local area code 3 is the number -5"));
  EXPECT_THAT(run.err, HasSubstr(dat + ": record 2 (byte 52): warning: bytes 4 to 7 or 44 to 51"));
  EXPECT_THAT(run.err,
              HasSubstr(dat + ": record 3 (byte 104): warning: the file ends in a short record of 3 bytes"));
  // The records are listed all the same; the exit code of 1 goes with this message, that compiling
  // the listing would not restore the file.
  EXPECT_THAT(run.err, HasSubstr("would not give back " + dat + " byte for byte"));
}

struct CheckCase {
  const char* name;
  std::string content;
  int exitCode;
  const char* expected;  // in the output, standard output and error together
};

// Pins which findings fail a file: a short record or an impossible area code gives 1, while a
// duplicate or filled padding is only a warning and gives 0. The kind of file is told by content
// where there is some (no_extension), and an empty file by its extension, in capitals too
// (TABLE.DAT).
TEST(DatCheck, TellsATableFromADatAndReportsTheirProblems) {
  std::string padded = Record(20, {20});
  // Byte 50 lies in the second range of the warning, 44 to 51; the list test uses the first range.
  padded[50] = 1;
  const CheckCase cases[] = {
      {"areas.txt", "020 020 023\n023 023 020\n", 0, "(a table): 2 area codes, no problems found."},
      {"areas.txt", "020 020\n030 3\n", 1, "areas.txt:2: error: '3' has no leading zero"},
      {"areas.txt", "020 020\n020 020\n", 0, "areas.txt:2: warning: 020 is listed again"},
      {"table.dat", Record(20, {20}) + Record(10, {10}), 0,
       "(a bkzoemer.dat): 2 records, no problems found."},
      {"TABLE.DAT", "", 0, "(a bkzoemer.dat): 0 records, no problems found."},
      {"no_extension", Record(20, {20}), 0, "(a bkzoemer.dat): 1 record, no problems found."},
      {"short.dat", Record(20, {20}) + "12345678", 1, "error: the file ends in a short record of 8 bytes"},
      {"odd.dat", Record(1234, {1234}), 1, "record 1 (byte 0): error: the area code is the number 1234"},
      {"padded.dat", padded, 0, "record 1 (byte 0): warning: bytes 4 to 7 or 44 to 51"},
      {"twice.dat", Record(20, {20}) + Record(20, {20, 23}), 0,
       "record 2 (byte 52): warning: 020 is listed again (first at record 1)"},
  };
  for (const CheckCase& c : cases) {
    // The inner brackets make a std::string first; without them two plain C strings would be
    // added, which does not compile.
    SCOPED_TRACE(c.name + (": " + c.content));
    // A new directory for each case, since areas.txt is used three times.
    test::TempDir dir;
    const test::ProcessResult run = RunDat({"check", dir.Write(c.name, c.content)});
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.out + run.err, HasSubstr(c.expected));
  }
}

TEST(DatTool, AFileThatCannotBeReadIsNamed) {
  test::TempDir dir;
  // File only gives the path here; nothing is written, so the file does not exist.
  const std::string missing = dir.File("missing.txt");
  for (const char* command : {"compile", "list", "check"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> arguments = {command, missing};
    // Compile needs its second name, or it would stop at the usage error with exit code 2 before
    // trying to read.
    if (std::string(command) == "compile") arguments.push_back(dir.File("bkzoemer.dat"));
    const test::ProcessResult run = RunDat(arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("cannot read " + missing + ": " + test::NoSuchFileText()));
  }
}

// In the last case --help comes after two names, and it must still win over compiling them.
TEST(DatTool, HelpAnswersForTheToolAndEveryCommand) {
  const std::vector<std::vector<std::string>> asks = {{"--help"},
                                                      {"compile", "--help"},
                                                      {"list", "--help"},
                                                      {"check", "--help"},
                                                      {"compile", "a", "b", "--help"}};
  for (const auto& ask : asks) {
    SCOPED_TRACE(ask.size() > 1 ? ask[0] : "tool");
    const test::ProcessResult run = RunDat(ask);
    EXPECT_EQ(run.exitCode, 0);
    // A lone --help has no command, so the expected text then ends after the tool's name and a
    // space.
    EXPECT_THAT(run.out, StartsWith("Usage: bkzoemer-dat " + (ask.size() > 1 ? ask[0] : std::string())));
    EXPECT_EQ(run.err, "");
  }
}

TEST(DatTool, UsageErrorsExitWithTwo) {
  // In turn: no command, an unknown one, a name too few, no name, a name too many, and an unknown
  // option.
  const std::vector<std::vector<std::string>> asks = {
      {},       {"frobnicate"},      {"compile", "a.txt"},
      {"list"}, {"check", "a", "b"}, {"compile", "--force", "a", "b"}};
  for (const auto& ask : asks) {
    SCOPED_TRACE(testing::PrintToString(ask));
    const test::ProcessResult run = RunDat(ask);
    EXPECT_EQ(run.exitCode, 2);
    // The quotation mark is left open, because a command may follow the tool's name.
    EXPECT_THAT(run.err, HasSubstr("Try 'bkzoemer-dat"));
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
