// Every door line that the docs give a sysop, read from the pages themselves (the README, the sysop's
// guide and the page of each BBS under docs/bbs/): with the door's path of each way of installing it fits
// the field of its BBS (Synchronet keeps 100 characters of a command line and drops the rest without a
// word; WWIV's Filename takes 79), and the door takes its options. A BBS page without a door line, a
// door line too long for its BBS, or one that names an option the door does not have, fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "door/command_line.h"
#include "support/markdown_pages.h"
#include "support/tool_process.h"

namespace {

// The door as each way of installing puts it: the Debian package, cmake --install, and the portable
// archive through the stable link the sysop's guide has the sysop make.
const std::vector<std::string> kInstalledDoors = {
    "/usr/lib/bkzoemer/bkzoemer", "/usr/local/lib/bkzoemer/bkzoemer", "/bbs/doors/bkzoemer/bkzoemer"};
// The door on Windows, the zip unpacked and its directory renamed where the sysop's guide says. A door
// line is checked with the doors of its own system.
const std::vector<std::string> kWindowsDoors = {"C:\\doors\\bkzoemer\\bkzoemer.exe"};

// The pages that give door lines besides those of the BBSes: the RemoteAccess way is in the guide.
const std::vector<std::string> kGuidePages = {"README.md", "docs/sysop-guide.md"};

// The page of each BBS, and how many door lines it gives at the least: Synchronet's pty and socket
// doors, WWIV's socket and STDIO chains, one for each other BBS; and the Windows door lines of the BBSes
// that run on Windows.
const std::map<std::string, int> kBbsPages = {{"docs/bbs/synchronet.md", 2}, {"docs/bbs/wwiv.md", 2},
                                              {"docs/bbs/enigma.md", 1},     {"docs/bbs/talisman-envy.md", 1},
                                              {"docs/bbs/magicka.md", 1},    {"docs/bbs/mbse.md", 1},
                                              {"docs/bbs/mystic.md", 1},     {"docs/bbs/elebbs.md", 1}};
const std::map<std::string, int> kWindowsBbsPages = {{"docs/bbs/synchronet.md", 1},
                                                     {"docs/bbs/wwiv.md", 1},
                                                     {"docs/bbs/mystic.md", 1},
                                                     {"docs/bbs/elebbs.md", 1}};

// The length of a BBS's field for the door line, by its page. Where it is not known, the shortest known
// one.
constexpr std::size_t kShortestKnownField = 79;
const std::map<std::string, std::size_t> kFieldOfBbs = {{"docs/bbs/synchronet.md", 100},
                                                        {"docs/bbs/wwiv.md", 79}};

// What the BBSes put in place of their placeholders, for the door's command line.
const std::map<std::string, std::string> kPlaceholders = {{"%f", "/bbs/node1/DOOR.SYS"},
                                                          {"%h", "5"},
                                                          {"%H", "6"},
                                                          {"%I", "/bbs/e/1/temp"},
                                                          {"%N", "1"},
                                                          {"$1", "1"},
                                                          {"$2", "5"}};

struct DoorLine {
  std::string page;  // where it stands, from the top of the source tree
  int lineNumber;
  std::string text;  // from the door's path to the end of the line or of its code span
  std::string door;  // the installed path it names
  bool windows;      // one of kWindowsDoors
};

// The door lines of `page`: each place where an installed door's path stands as a command (followed by
// a blank, a backtick or the end of the line, not by ".dat" or "/").
std::vector<DoorLine> DoorLines(const test::MarkdownPage& page) {
  std::vector<DoorLine> lines;
  for (const test::MarkdownLine& markdown : page.lines) {
    const std::string& line = markdown.text;
    for (const bool windows : {false, true}) {
      for (const std::string& door : windows ? kWindowsDoors : kInstalledDoors) {
        for (std::size_t at = line.find(door); at != std::string::npos; at = line.find(door, at + 1)) {
          const std::size_t after = at + door.size();
          if (after < line.size() && line[after] != ' ' && line[after] != '`') continue;
          if (at > 0 && line[at - 1] != ' ' && line[at - 1] != '`' && line[at - 1] != '(') continue;
          std::string text = line.substr(at, line.find('`', after) - at);
          text = text.substr(0, text.find_last_not_of(' ') + 1);
          lines.push_back({page.path, markdown.number, text, door, windows});
        }
      }
    }
  }
  return lines;
}

// The arguments of a door line as a shell reads them (double quotes, no escapes), placeholders filled in.
std::vector<std::string> Arguments(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  for (std::string& w : words) {
    for (const auto& [placeholder, value] : kPlaceholders) {
      for (std::size_t at = w.find(placeholder); at != std::string::npos; at = w.find(placeholder, at))
        w.replace(at, placeholder.size(), value), at += value.size();
    }
  }
  return words;
}

class DocsDoorLines : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> pages = kGuidePages;
    for (const auto& [page, least] : kBbsPages) pages.push_back(page);
    for (const std::string& path : pages) {
      const test::MarkdownPage page = test::ReadMarkdownPage(path);
      for (const test::MarkdownLine& line : page.lines) text_ += line.text + "\n";
      for (const DoorLine& line : DoorLines(page)) lines_.push_back(line);
    }
  }
  std::string text_;  // of every page read
  std::vector<DoorLine> lines_;
};

// Each BBS page gives its door lines (the BBSes of Windows a Windows one too), every page of docs/bbs/
// is one of them, and the pages together name each installed door.
TEST_F(DocsDoorLines, EachBbsPageGivesItsDoorLinesAndTheDocsNameEachInstalledDoor) {
  for (const std::string& door : kInstalledDoors) EXPECT_NE(text_.find(door), std::string::npos) << door;
  for (const std::string& door : kWindowsDoors) EXPECT_NE(text_.find(door), std::string::npos) << door;
  for (const bool windows : {false, true}) {
    for (const auto& [page, least] : windows ? kWindowsBbsPages : kBbsPages) {
      int found = 0;
      for (const DoorLine& line : lines_) found += line.page == page && line.windows == windows;
      EXPECT_GE(found, least) << page << (windows ? " (Windows)" : "");
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(test::SourceFile("docs/bbs"))) {
    const std::string page = "docs/bbs/" + entry.path().filename().string();
    EXPECT_TRUE(kBbsPages.contains(page)) << page << " is not checked: add it to kBbsPages";
  }
}

TEST_F(DocsDoorLines, EveryDoorLineFitsItsBbsWithEachInstalledDoor) {
  ASSERT_FALSE(lines_.empty());
  for (const DoorLine& line : lines_) {
    const auto known = kFieldOfBbs.find(line.page);
    const std::size_t field = known != kFieldOfBbs.end() ? known->second : kShortestKnownField;
    for (const std::string& door : line.windows ? kWindowsDoors : kInstalledDoors) {
      const std::string installed = door + line.text.substr(line.door.size());
      EXPECT_LE(installed.size(), field) << line.page << ":" << line.lineNumber << ": " << installed;
    }
  }
}

TEST_F(DocsDoorLines, TheDoorTakesEveryDoorLinesOptions) {
  for (const DoorLine& line : lines_) {
    const std::vector<std::string> words = Arguments(line.text);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    DoorSessionOptions options;
    const ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
    EXPECT_EQ(parsed.action, CommandLineAction::kRunSession)
        << line.page << ":" << line.lineNumber << ": " << line.text << ": " << parsed.error;
  }
}

}  // namespace
