// The docs as a reader follows them: every relative link of the README and of the pages under docs/,
// bench/ and fuzz/ leads to a file or directory that is there, and to a heading of that page where it
// names an anchor; every command that the README and the guides give in their code blocks exists (a
// script of the repository that is there and executable, a program the build makes, a CMake option or
// target the build has, or one of the few outside tools they name); and the README's set-up commands
// are those that CI runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/markdown_pages.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"

namespace {

namespace fs = std::filesystem;

// The pages whose code blocks are commands (the pages of the BBSes hold their settings, the packaging
// notes file lists).
const std::vector<std::string> kCommandPages = {"README.md", "docs/sysop-guide.md", "docs/contributing.md"};

// The programs the build makes, beside each other in the build directory.
const std::set<std::string> kBuiltPrograms = {"bkzoemer", "bkzoemer-dat", "bkzoemer-node"};

// The outside tools the pages name, all of them in the packages the README has the reader install (or
// in every Debian system): the build, the package manager, and what unpacks and links the archive.
const std::set<std::string> kOutsideTools = {"cmake", "ctest", "apt-get", "sudo", "tar", "ln", "cd", "man"};

struct Link {
  int lineNumber;
  std::string target;
};

// The text of a page outside its code, code spans blanked out, with the lines kept where they are.
std::string ProseOf(const test::MarkdownPage& page) {
  std::string prose;
  for (const test::MarkdownLine& line : page.lines) prose += (line.code ? "" : line.text) + "\n";
  bool inSpan = false;  // a code span ends with its paragraph at the latest
  for (std::size_t i = 0; i < prose.size(); ++i) {
    char& c = prose[i];
    if (c == '`') inSpan = !inSpan;
    if (c == '\n' && i > 0 && prose[i - 1] == '\n') inSpan = false;
    if (inSpan && c != '\n') c = ' ';
  }
  return prose;
}

// The links of `page`: every [text](target) and ![text](target), whose text may run over lines.
std::vector<Link> LinksOf(const test::MarkdownPage& page) {
  const std::string prose = ProseOf(page);
  std::vector<Link> links;
  for (std::size_t at = prose.find("]("); at != std::string::npos; at = prose.find("](", at + 2)) {
    const std::size_t open = prose.rfind('[', at);
    const std::size_t close = prose.find(')', at);
    if (open == std::string::npos || close == std::string::npos) continue;
    std::string target = prose.substr(at + 2, close - at - 2);
    target = target.substr(0, target.find(' '));  // a title after the target
    const int lineNumber = 1 + static_cast<int>(std::count(prose.begin(), prose.begin() + at, '\n'));
    links.push_back({lineNumber, target});
  }
  return links;
}

bool External(const std::string& target) {
  return target.starts_with("http://") || target.starts_with("https://") || target.starts_with("mailto:");
}

TEST(DocsLinks, TheReadmeAndEveryPageOfTheDocsAreRead) {
  const std::vector<std::string> paths = test::MarkdownPagePaths();
  for (const char* page : {"README.md", "docs/sysop-guide.md", "docs/packaging.md", "docs/contributing.md",
                           "bench/README.md", "fuzz/README.md", "docs/bbs/wwiv.md"}) {
    EXPECT_THAT(paths, testing::Contains(page));
  }
  for (const std::string& path : paths) EXPECT_FALSE(test::ReadMarkdownPage(path).lines.empty()) << path;
}

TEST(DocsLinks, EveryRelativeLinkLeadsToAFileAndAHeadingThatAreThere) {
  int checked = 0;
  for (const std::string& path : test::MarkdownPagePaths()) {
    const test::MarkdownPage page = test::ReadMarkdownPage(path);
    for (const Link& link : LinksOf(page)) {
      if (External(link.target)) continue;
      ++checked;
      SCOPED_TRACE(path + ":" + std::to_string(link.lineNumber) + ": (" + link.target + ")");
      const std::size_t hash = link.target.find('#');
      const std::string file = link.target.substr(0, hash);
      const fs::path relative = fs::path(path).parent_path() / file;
      const fs::path target = fs::path(test::SourceFile("")) / relative;
      EXPECT_FALSE(link.target.empty());
      if (!file.empty()) {
        ASSERT_TRUE(fs::exists(target)) << "no such file";
        EXPECT_FALSE(relative.lexically_normal().string().starts_with("..")) << "outside the repository";
      }
      if (hash == std::string::npos) continue;
      const std::string anchor = link.target.substr(hash + 1);
      const std::string anchorPage = file.empty() ? path : relative.lexically_normal().generic_string();
      ASSERT_EQ(fs::path(anchorPage).extension(), ".md") << "an anchor into a page that is no Markdown";
      EXPECT_TRUE(test::ReadMarkdownPage(anchorPage).Anchors().contains(anchor))
          << "no heading of " << anchorPage << " has the anchor #" << anchor;
    }
  }
  EXPECT_GT(checked, 20) << "the links were not found";
}

TEST(DocsLinks, AnchorsFollowGithubsRule) {
  struct Case {
    const char* heading;
    const char* anchor;
  };
  const Case cases[] = {
      {.heading = "Under a RemoteAccess-compatible BBS", .anchor = "under-a-remoteaccess-compatible-bbs"},
      {.heading = "What the door does for the caller", .anchor = "what-the-door-does-for-the-caller"},
      {.heading = "The sysop's guide", .anchor = "the-sysops-guide"},
      {.heading = "Mystic (unconfirmed)", .anchor = "mystic-unconfirmed"},
      {.heading = "Where does X live", .anchor = "where-does-x-live"},
      {.heading = "DOOR.SYS, DOOR32.SYS and CHAIN.TXT", .anchor = "doorsys-door32sys-and-chaintxt"},
      {.heading = "ENiGMA½", .anchor = "enigma½"},
      {.heading = "build_dir and `cmake`", .anchor = "build_dir-and-cmake"},
  };
  for (const Case& c : cases) EXPECT_EQ(test::GithubAnchor(c.heading), c.anchor) << c.heading;
}

// A command's words, as the shell splits a simple command line (no quotes in these pages), its comment
// left out.
std::vector<std::string> Words(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : command + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      if (word.starts_with("#")) break;
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// The simple commands of a code line: split at &&, ||, ; and |.
std::vector<std::vector<std::string>> Commands(const std::string& line) {
  std::vector<std::vector<std::string>> commands(1);
  for (const std::string& word : Words(line)) {
    if (word == "&&" || word == "||" || word == ";" || word == "|") {
      commands.emplace_back();
    } else {
      commands.back().push_back(word);
    }
  }
  return commands;
}

// The text of the CMake files of the build: the top, cmake/, and the CMakeLists.txt of every folder.
std::string BuildFilesText() {
  std::string text;
  for (const auto& entry : fs::recursive_directory_iterator(test::SourceFile(""))) {
    const fs::path& file = entry.path();
    const std::string relative = fs::relative(file, test::SourceFile("")).generic_string();
    if (relative.starts_with("build") || relative.starts_with(".git")) continue;
    if (file.filename() == "CMakeLists.txt" || file.extension() == ".cmake")
      text += test::ReadFile(file.string()) + "\n";
  }
  return text;
}

bool Executable(const fs::path& file) {
  return fs::is_regular_file(file) &&
         (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// What is wrong with one simple command of the docs, or "" when it is sound.
std::string FaultOf(std::vector<std::string> words, const std::string& buildFiles) {
  while (!words.empty() && (words.front() == "sudo" || words.front().find('=') != std::string::npos)) {
    words.erase(words.begin());  // the environment it is given, and sudo
  }
  if (words.empty()) return "";
  const std::string& program = words.front();
  if (program.find('/') != std::string::npos && !program.starts_with("/")) {
    if (!Executable(test::SourceFile(program))) return program + " is no executable script of the repository";
  } else if (kBuiltPrograms.contains(fs::path(program).filename().string())) {
    if (!Executable(test::BuildFile(fs::path(program).filename().string()))) {
      return program + " is not made by the build";
    }
  } else if (!kOutsideTools.contains(program)) {
    return program + " is neither a script of the repository, a program the build makes nor a known tool";
  }
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A path into the source tree (not a build directory) must be there.
    const std::string top = word.substr(0, word.find('/'));
    if (word.find('/') != std::string::npos && !word.starts_with("/") && !top.starts_with("build") &&
        word.find('*') == std::string::npos && fs::is_directory(test::SourceFile(top)) &&
        !fs::exists(test::SourceFile(word))) {
      return word + " is not in the repository";
    }
    if (program != "cmake") continue;
    // The build's own options are declared in its CMake files; CMAKE_ ones are CMake's.
    if (word.starts_with("-D") && !word.starts_with("-DCMAKE_")) {
      const std::string name = word.substr(2, word.find('=') - 2);
      if (buildFiles.find("option(" + name + " ") == std::string::npos &&
          buildFiles.find("set(" + name + " ") == std::string::npos) {
        return name + " is no option of the build";
      }
    }
    if (word == "--target" && i + 1 < words.size()) {
      const std::string& target = words[i + 1];
      const bool made = target == "package" ? buildFiles.find("include(CPack)") != std::string::npos
                                            : buildFiles.find("(" + target + " ") != std::string::npos;
      if (!made) return "the build has no target " + target;
    }
  }
  return "";
}

TEST(DocsCommands, EveryCommandOfTheReadmeAndTheGuidesExists) {
  const std::string buildFiles = BuildFilesText();
  ASSERT_THAT(buildFiles, testing::HasSubstr("option(BKZOEMER_TESTS "));
  int checked = 0;
  for (const std::string& path : kCommandPages) {
    const test::MarkdownPage page = test::ReadMarkdownPage(path);
    ASSERT_FALSE(page.lines.empty()) << path;
    for (const test::MarkdownLine& line : page.ShellLines()) {
      for (const std::vector<std::string>& command : Commands(line.text)) {
        ++checked;
        EXPECT_EQ(FaultOf(command, buildFiles), "") << path << ":" << line.number << ": " << line.text;
      }
    }
  }
  EXPECT_GT(checked, 15) << "the commands were not found";
}

// The check itself: commands that are not there are named.
TEST(DocsCommands, ACommandThatIsNotThereIsNamed) {
  const std::string buildFiles = BuildFilesText();
  struct Case {
    const char* line;
    const char* fault;  // a part of the fault named, "" for none
  };
  const Case cases[] = {
      {.line = "cmake -S . -B build && cmake --build build -j4 && tools/run-demo build", .fault = ""},
      {.line = "CC=clang cmake -S . -B b -DBKZOEMER_FUZZ=ON", .fault = ""},
      {.line = "sudo apt-get install ./build-package/bkzoemer_*.deb", .fault = ""},
      {.line = "tools/run-dmeo build", .fault = "tools/run-dmeo is no executable script"},
      {.line = "tools/CMakeLists.txt", .fault = "no executable script"},
      {.line = "bkzoemer-data list x.dat", .fault = "bkzoemer-data is neither"},
      {.line = "cmake -S . -B b -DBKZOEMER_PACKAGES=ON", .fault = "BKZOEMER_PACKAGES is no option"},
      {.line = "cmake --build b --target packages", .fault = "no target packages"},
      {.line = "man docs/bkzoemer.8", .fault = "docs/bkzoemer.8 is not in the repository"},
  };
  for (const Case& c : cases) {
    std::string fault;
    for (const std::vector<std::string>& command : Commands(c.line)) {
      if (fault.empty()) fault = FaultOf(command, buildFiles);
    }
    if (*c.fault == '\0') {
      EXPECT_EQ(fault, "") << c.line;
    } else {
      EXPECT_THAT(fault, testing::HasSubstr(c.fault)) << c.line;
    }
  }
}

// CI runs the README's test command and, on a pseudo-terminal, its demo command (.ci/run): each one
// that .ci/run gives stands as a line of a code block in the README.
TEST(DocsCommands, TheReadmesSetUpCommandsAreThoseCiRuns) {
  const std::string run = test::ReadFile(test::SourceFile(".ci/run"));
  std::vector<std::string> ciCommands;
  for (std::size_t start = 0; start < run.size();) {
    std::size_t end = run.find('\n', start);
    if (end == std::string::npos) end = run.size();
    const std::string line = run.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("cmake -S . -B build ")) ciCommands.push_back(line);
    const std::string demo = ".ci/demo-in-pty \"";
    if (line.starts_with(demo)) ciCommands.push_back(line.substr(demo.size(), line.rfind('"') - demo.size()));
  }
  ASSERT_EQ(ciCommands.size(), 2u) << "the test and demo commands of .ci/run were not found";
  std::set<std::string> readme;
  for (const test::MarkdownLine& line : test::ReadMarkdownPage("README.md").ShellLines()) {
    readme.insert(line.text);
  }
  for (const std::string& command : ciCommands) EXPECT_TRUE(readme.contains(command)) << command;
}

}  // namespace
