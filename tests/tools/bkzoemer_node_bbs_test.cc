// bkzoemer-node --bbs: each BBS's drop files under their names and with their line ends, only those,
// and the door's command line for them; the options that do not go together are refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tool_process.h"

namespace {

using ::testing::HasSubstr;

// How the lines of `text` end: "LF", "CR LF", "mixed" or "none".
std::string LineEnds(const std::string& text) {
  int crlf = 0, lf = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only LF ends a line here. A CR counts only when it stands directly before one, so a text
    // with lone CRs gives "none".
    if (text[i] != '\n') continue;
    (i > 0 && text[i - 1] == '\r' ? crlf : lf) += 1;
  }
  // One line of each kind is enough: "a\r\nb\n" counts one CR LF and one LF and is "mixed".
  if (crlf > 0 && lf > 0) return "mixed";
  return crlf > 0 ? "CR LF" : lf > 0 ? "LF" : "none";
}

// Counts line ends, not pieces of text: an unfinished last line is left out, so "a\nb" gives 1.
int LineCount(const std::string& text) {
  int count = 0;
  for (char c : text) count += c == '\n';
  return count;
}

// Runs the tool once for each row in a new directory, describes every file it finds there, and
// compares names, line ends and line counts with the row, then the printed door command.
TEST(SampleNodeBbs, EachBbsWritesItsFilesUnderItsNamesWithItsLineEnds) {
  struct File {
    std::string ends;
    int lines;
  };
  struct Case {
    std::vector<std::string> options;
    // The keys are exact names, capitals included: wwiv has chain.txt where talisman has
    // CHAIN.TXT.
    std::map<std::string, File> files;
    std::string doorLine;  // after the door's path; NODE for the directory
  };
  // Node 11 gives DORINFOB.DEF, the number written as one character with B for 11, while envy
  // keeps DORINFO1.DEF on node 2 and puts the number in its log name. The rows for wwiv, talisman,
  // envy and magicka give the door the directory; the others name one file.
  const Case cases[] = {
      {{"--bbs", "synchronet"}, {{"DOOR.SYS", {"LF", 52}}}, " --dropfile NODE/DOOR.SYS"},
      {{"--bbs", "synchronet", "--drop-type", "door32.sys"},
       {{"DOOR32.SYS", {"LF", 11}}},
       " --dropfile NODE/DOOR32.SYS"},
      {{"--bbs", "synchronet", "--drop-type", "chain.txt"},
       {{"CHAIN.TXT", {"LF", 30}}},
       " --dropfile NODE/CHAIN.TXT"},
      {{"--bbs", "synchronet", "--drop-type", "dorinfo", "--node", "11"},
       {{"DORINFOB.DEF", {"LF", 12}}, {"EXITINFO.BBS", {"", 0}}},
       " --dropfile NODE/DORINFOB.DEF"},
      {{"--bbs", "wwiv"},
       {{"chain.txt", {"mixed", 32}},
        {"door.sys", {"LF", 52}},
        {"door32.sys", {"LF", 11}},
        {"dorinfo1.def", {"CR LF", 12}}},
       " --dropfile NODE"},
      {{"--bbs", "enigma", "--node", "3"}, {{"DOOR.SYS", {"CR LF", 52}}}, " --dropfile NODE/DOOR.SYS"},
      {{"--bbs", "enigma", "--drop-type", "dorinfo", "--node", "3"},
       {{"DORINFO3.DEF", {"CR LF", 13}}},
       " --dropfile NODE/DORINFO3.DEF"},
      {{"--bbs", "talisman"},
       {{"CHAIN.TXT", {"CR LF", 32}}, {"DOOR32.SYS", {"CR LF", 11}}, {"DOOR.SYS", {"CR LF", 52}}},
       " --dropfile NODE"},
      {{"--bbs", "envy", "--node", "2"},
       {{"CHAIN.TXT", {"CR LF", 32}},
        {"DOOR32.SYS", {"CR LF", 11}},
        {"DOOR.SYS", {"CR LF", 52}},
        {"DORINFO1.DEF", {"CR LF", 13}},
        {"envy.2.log", {"LF", 2}}},
       " --dropfile NODE --log NODE/envy.2.log"},
      {{"--bbs", "magicka"},
       {{"DOOR.SYS", {"CR LF", 52}}, {"DOOR32.SYS", {"CR LF", 11}}, {"DORINFO1.DEF", {"CR LF", 13}}},
       " --dropfile NODE"},
      {{"--bbs", "mbse"}, {{"DOOR.SYS", {"CR LF", 52}}}, " --dropfile NODE/DOOR.SYS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    test::TempDir dir;
    const std::string node = dir.File("node");
    std::vector<std::string> arguments = {test::BuildFile("bkzoemer-node"), node};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const test::ProcessResult run = test::RunProcess(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::map<std::string, File> written;
    for (const std::string& name : test::DirectoryEntries(node)) {
      const std::string text = test::ReadFile(node + "/" + name);
      // EXITINFO.BBS is binary, where a byte 10 is no line end, so only its presence is compared,
      // through the same blank entry as in the table.
      written[name] = name == "EXITINFO.BBS" ? File{"", 0} : File{LineEnds(text), LineCount(text)};
    }
    for (const auto& [name, file] : c.files) {
      // Must stop the test before the lookups below: operator[] would add an empty entry for a
      // missing name and so spoil the count of files at the end.
      ASSERT_TRUE(written.count(name)) << name;
      EXPECT_EQ(written[name].ends, file.ends) << name;
      EXPECT_EQ(written[name].lines, file.lines) << name;
    }
    // All expected names were found above, so an equal count means that no other file was written.
    EXPECT_EQ(written.size(), c.files.size());
    std::string doorLine = c.doorLine;
    // Each pass replaces the first NODE still left, as envy's line has two. The path put in must
    // not contain NODE itself, or the loop would find it again.
    for (std::size_t at; (at = doorLine.find("NODE")) != std::string::npos;) doorLine.replace(at, 4, node);
    // The line break at the end makes an extra option on the door's command line fail the test.
    EXPECT_THAT(run.out, HasSubstr("bkzoemer" + doorLine + "\n"));
  }
}

TEST(SampleNodeBbs, OptionsThatDoNotGoTogetherAreRefused) {
  // An unknown BBS, drop types that the named BBS does not take, a drop type without a BBS, and a
  // node number below 1.
  const std::vector<std::vector<std::string>> refused = {
      {"--bbs", "telegard"},
      {"--bbs", "wwiv", "--drop-type", "door.sys"},
      {"--bbs", "enigma", "--drop-type", "chain.txt"},
      {"--bbs", "synchronet", "--drop-type", "pcboard.sys"},
      {"--drop-type", "door.sys"},
      {"--bbs", "magicka", "--node", "0"},
  };
  for (const std::vector<std::string>& options : refused) {
    SCOPED_TRACE(testing::PrintToString(options));
    test::TempDir dir;
    std::vector<std::string> arguments = {test::BuildFile("bkzoemer-node"), dir.File("node")};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const test::ProcessResult run = test::RunProcess(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("bkzoemer-node: "));
    // Looks in the parent directory, so even an empty node directory would fail: the options must
    // be checked before anything is made.
    EXPECT_TRUE(test::DirectoryEntries(dir.path()).empty());  // nothing written
  }
}

}  // namespace
