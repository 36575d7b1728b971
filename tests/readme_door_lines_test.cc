// Every door line that the README gives a sysop, read from the README itself: with the door's path of
// each way of installing it fits the field of its BBS (Synchronet keeps 100 characters of a command line
// and drops the rest without a word; WWIV's Filename takes 79), and the door takes its options. A door
// line added to the README that is too long for its BBS, or that names an option the door does not
// have, fails here.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "door/command_line.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"

namespace {

// The door as each way of installing puts it: the Debian package, cmake --install, and the portable
// archive through the stable link the README has the sysop make.
const std::vector<std::string> kInstalledDoors = {
    "/usr/lib/bkzoemer/bkzoemer", "/usr/local/lib/bkzoemer/bkzoemer", "/bbs/doors/bkzoemer/bkzoemer"};

// The length of a BBS's field for the door line, by the README's section. Where it is not known, the
// shortest known one.
constexpr std::size_t kShortestKnownField = 79;
const std::map<std::string, std::size_t> kFieldOfBbs = {{"Synchronet", 100}, {"WWIV", 79}};

// What the BBSes put in place of their placeholders, for the door's command line.
const std::map<std::string, std::string> kPlaceholders = {{"%f", "/bbs/node1/DOOR.SYS"},
                                                          {"%h", "5"},
                                                          {"%H", "6"},
                                                          {"%I", "/bbs/e/1/temp"},
                                                          {"%N", "1"},
                                                          {"$1", "1"},
                                                          {"$2", "5"}};

struct DoorLine {
  std::string section;  // the heading above it, without the #s
  int lineNumber;
  std::string text;  // from the door's path to the end of the line or of its code span
  std::string door;  // the installed path it names
};

// The door lines of `readme`: each place where an installed door's path stands as a command (followed by
// a blank, a backtick or the end of the line, not by ".dat" or "/").
std::vector<DoorLine> DoorLines(const std::string& readme) {
  std::vector<DoorLine> lines;
  std::string section;
  bool fenced = false;  // in a ``` block, where # starts no heading
  int number = 0;
  std::size_t start = 0;
  while (start < readme.size()) {
    std::size_t end = readme.find('\n', start);
    if (end == std::string::npos) end = readme.size();
    const std::string line = readme.substr(start, end - start);
    start = end + 1;
    ++number;
    if (line.starts_with("```")) fenced = !fenced;
    if (!fenced && line.starts_with("#")) {
      section = line.substr(line.find_first_not_of('#'));
      section = section.substr(section.find_first_not_of(' '));
      continue;
    }
    for (const std::string& door : kInstalledDoors) {
      for (std::size_t at = line.find(door); at != std::string::npos; at = line.find(door, at + 1)) {
        const std::size_t after = at + door.size();
        if (after < line.size() && line[after] != ' ' && line[after] != '`') continue;
        if (at > 0 && line[at - 1] != ' ' && line[at - 1] != '`' && line[at - 1] != '(') continue;
        std::string text = line.substr(at, line.find('`', after) - at);
        text = text.substr(0, text.find_last_not_of(' ') + 1);
        lines.push_back({section, number, text, door});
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

class ReadmeDoorLines : public testing::Test {
 protected:
  void SetUp() override {
    readme_ = test::ReadFile(test::SourceFile("README.md"));
    lines_ = DoorLines(readme_);
  }
  std::string readme_;
  std::vector<DoorLine> lines_;
};

TEST_F(ReadmeDoorLines, EachBbsSectionGivesADoorLineAndTheReadmeNamesEachInstalledDoor) {
  for (const std::string& door : kInstalledDoors) EXPECT_NE(readme_.find(door), std::string::npos) << door;
  for (const char* bbs :
       {"Synchronet", "WWIV", "ENiGMA½", "Talisman and Envy", "Magicka", "MBSE", "EleBBS"}) {
    int found = 0;
    for (const DoorLine& line : lines_) found += line.section == bbs;
    EXPECT_GE(found, 1) << bbs;
  }
  // Synchronet's pty and socket doors, WWIV's socket and STDIO chains.
  for (const char* bbs : {"Synchronet", "WWIV"}) {
    int found = 0;
    for (const DoorLine& line : lines_) found += line.section == bbs;
    EXPECT_GE(found, 2) << bbs;
  }
}

TEST_F(ReadmeDoorLines, EveryDoorLineFitsItsBbsWithEachInstalledDoor) {
  ASSERT_FALSE(lines_.empty());
  for (const DoorLine& line : lines_) {
    const auto known = kFieldOfBbs.find(line.section);
    const std::size_t field = known != kFieldOfBbs.end() ? known->second : kShortestKnownField;
    for (const std::string& door : kInstalledDoors) {
      const std::string installed = door + line.text.substr(line.door.size());
      EXPECT_LE(installed.size(), field)
          << "README.md:" << line.lineNumber << " (" << line.section << "): " << installed;
    }
  }
}

TEST_F(ReadmeDoorLines, TheDoorTakesEveryDoorLinesOptions) {
  for (const DoorLine& line : lines_) {
    const std::vector<std::string> words = Arguments(line.text);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    DoorSessionOptions options;
    const ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
    EXPECT_EQ(parsed.action, CommandLineAction::kRunSession)
        << "README.md:" << line.lineNumber << ": " << line.text << ": " << parsed.error;
  }
}

}  // namespace
