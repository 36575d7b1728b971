// Whole sessions from drop files that are empty, cut short, too long, binary, or hold a line of any
// length: the session opens with what the files have (the bill never shows a made-up value) or, where
// no file names a caller, ends with exit code 1 and a message that says what was read and what was
// missing; either way nothing is written into the BBS's files. Also which of several DORINFOx.DEF files
// a session reads, and a --dropfile that names no drop file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/session/kit_view.h"
#include "support/sim_door.h"
#include "support/tool_process.h"

namespace {

std::map<std::string, std::string> Contents(const std::string& directory) {
  std::map<std::string, std::string> files;
  for (const std::string& name : test::DirectoryEntries(directory))
    files[name] = test::ReadFile(directory + "/" + name);
  return files;
}

std::string Field(int col, int row, int length) {
  const std::string text = test::ScreenText(col, row, length);
  return text.substr(0, text.find_last_not_of(" \xDB") + 1);
}

// Lines ending in CR LF, numbered from 1; the lines not given are empty.
std::string Lines(const std::map<int, std::string>& lines, int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += (lines.count(n) ? lines.at(n) : std::string()) + "\r\n";
  return text;
}

class DropFileBadInput : public testing::Test {
 protected:
  void SetUp() override {
    run_.config.reset();
    run_.exitInfo.reset();
    run_.dorinfo.reset();
    run_.script = [](kit::SimPlatform& p) {
      p.CallerSendsAt(p.AtSeconds(1.5), "q");
      p.HangupAt(p.AtSeconds(30));
    };
  }
  void TearDown() override { run_.Reset(); }

  // Runs the door on `files` in the node directory; its exit code. Standard error in `err_`.
  int Run(std::vector<std::pair<std::string, std::string>> files) {
    run_.files = {files.begin(), files.end()};
    run_.WriteFiles();
    before_ = Contents(run_.Node());
    testing::internal::CaptureStderr();
    const int code = run_.Run();
    err_ = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Contents(run_.Node()), before_) << "the BBS's files changed";
    EXPECT_EQ(test::ReadFile(run_.LogPath()), *run_.log);
    EXPECT_TRUE(run_.platform->restored());
    return code;
  }

  test::SimDoor run_{test::TempDir::Place::kMemory};
  std::map<std::string, std::string> before_;
  std::string err_;
};

TEST_F(DropFileBadInput, NoCallerNamedEndsWithWhatWasReadAndWhatWasMissing) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;
  };
  const std::string binary("\x00\x01\xFF\xFE\x1B[2J\x00\x7F", 10);
  const Case cases[] = {
      {"an empty DOOR.SYS", {{"DOOR.SYS", ""}}, "\xFE No caller's name in DOOR.SYS lines 10 and 36"},
      {"a DOOR.SYS cut short before line 10",
       {{"door.sys", "COM1:\r\n38400\r\n"}},
       "\xFE No caller's name in door.sys lines 10 and 36"},
      {"binary bytes", {{"DOOR32.SYS", binary}}, "\xFE No caller's name in DOOR32.SYS lines 6 and 7"},
      {"several files, none with a name",
       {{"CHAIN.TXT", Lines({{15, "1"}}, 30)}, {"DORINFO1.DEF", Lines({{1, "BBS"}}, 13)}},
       "\xFE No caller's name in CHAIN.TXT lines 3 and 2, DORINFO1.DEF lines 7 and 8"},
      {"nothing at all", {}, " \xFE No BBS system detected, halting !"},
      {"EXITINFO.BBS without CONFIG.RA",
       {{"EXITINFO.BBS", std::string(2363, 'x')}},
       " \xFE No BBS system detected, halting !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : test::DirectoryEntries(run_.Node()))
      std::filesystem::remove(run_.Node() + "/" + name);
    EXPECT_EQ(Run(c.files), 1);
    EXPECT_EQ(Field(1, 1, 80), c.message);
    // Standard error: plain ASCII without the square.
    EXPECT_EQ(err_, "bkzoemer: " + c.message.substr(c.message.find('\xFE') + 2) + "\n");
    EXPECT_FALSE(kit::KitView().started);
    run_.Reset();
  }
}

TEST_F(DropFileBadInput, AFileThatNamesTheCallerOpensTheSessionWithWhatItHas) {
  struct Case {
    const char* what;
    std::string file;
    std::string name, location;
  };
  std::string longLine(200'000, 'N');
  std::string tooLong = Lines({{10, "Rir de Zezez"}, {11, "Amsterdam"}}, 80) + std::string(3 << 20, '\n');
  // Lines 1 to 3 of control bytes, 4 to 9 empty, a NUL in the name, CP437 blocks for the location.
  const std::string binary = std::string("\x00\xFF", 2) + "\r\n\x01\r\n\x1B[5m\r\n" +
                             "\r\n\r\n\r\n\r\n\r\n\r\n" + std::string("Rir\x00Zez", 7) + "\r\n\xDB\xB0";
  const Case cases[] = {
      {"cut short after the location", Lines({{10, "Rir de Zezez"}, {11, "Amsterdam"}}, 11), "Rir de Zezez",
       "Amsterdam"},
      {"a name line of 200000 characters", Lines({{10, longLine}, {11, "Amsterdam"}}, 52),
       std::string(35, 'N'), "Amsterdam"},
      {"longer than any drop file, with 3 MiB of empty lines", tooLong, "Rir de Zezez", "Amsterdam"},
      {"binary bytes around the name", binary, "Rir", "\xDB\xB0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run({{"DOOR.SYS", c.file}}), 4);
    EXPECT_EQ(Field(3, 8, 40).substr(0, c.name.size()), c.name);
    EXPECT_EQ(Field(3, 9, 25), c.location);
    EXPECT_EQ(Field(3, 10, 40), "tel.nr.");                    // no phone in the file: none on the bill
    EXPECT_EQ(Field(20, 15, 9), "14:05:37");                   // no login time: the door's start
    EXPECT_EQ(Field(3, 23, 70), "");                           // no number of calls: no calls line
    EXPECT_EQ(kit::KitView().session.minutesAtStart, 0xFFFF);  // no time left: no limit of the door's own
    EXPECT_EQ(kit::KitView().session.terminal, kit::TerminalType::kPlain);
    run_.Reset();
  }
}

TEST_F(DropFileBadInput, TheDorinfoOfTheNodeThatTheOtherFilesName) {
  const std::string door32 =
      Lines({{1, "2"}, {2, "-1"}, {9, "30"}, {10, "1"}, {11, "2"}}, 11);  // node 2, no name
  auto dorinfo = [](const char* name) { return Lines({{7, name}, {9, "Here"}}, 13); };
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* name;
  };
  const Case cases[] = {
      {"node 2 named by DOOR32.SYS",
       {{"door32.sys", door32}, {"DORINFO1.DEF", dorinfo("One")}, {"DORINFO2.DEF", dorinfo("Two")}},
       "Two"},
      {"no node named: DORINFO1.DEF",
       {{"DORINFO2.DEF", dorinfo("Two")}, {"dorinfo1.def", dorinfo("One")}},
       "One"},
      {"no DORINFO1.DEF: the lowest node",
       {{"DORINFOB.DEF", dorinfo("Eleven")}, {"DORINFOA.DEF", dorinfo("Ten")}},
       "Ten"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : test::DirectoryEntries(run_.Node()))
      std::filesystem::remove(run_.Node() + "/" + name);
    EXPECT_EQ(Run(c.files), 4);
    EXPECT_EQ(Field(3, 8, 35), c.name);
    run_.Reset();
  }
}

TEST_F(DropFileBadInput, ADropFileOptionThatNamesNoDropFile) {
  struct Case {
    const char* what;
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {"a name the door does not know", run_.Node() + "/USERINFO.DAT",
       "\xFE USERINFO.DAT is no DOOR.SYS, DOOR32.SYS, CHAIN.TXT or DORINFOx.DEF"},
      {"a file that is not there", run_.Node() + "/CHAIN.TXT", "\xFE Error opening CHAIN.TXT! (READ)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run_.options.dropFile = c.path;
    EXPECT_EQ(Run({{"USERINFO.DAT", Lines({{10, "Rir"}}, 52)}}), 1);
    EXPECT_EQ(Field(1, 1, 80), c.message);
    run_.Reset();
  }
  // A directory in DOOR.SYS's place is all the node holds: it cannot be read.
  run_.options.dropFile.clear();
  run_.files.clear();
  run_.WriteFiles();
  std::filesystem::create_directory(run_.Node() + "/DOOR.SYS");
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_.Run(), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Field(1, 1, 80), "\xFE Error opening DOOR.SYS! (READ)");
}

}  // namespace
