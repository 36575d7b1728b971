#include "support/markdown_pages.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "support/temp_dir.h"
#include "support/tool_process.h"

namespace test {
namespace {

namespace fs = std::filesystem;

bool Blank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

std::vector<MarkdownLine> MarkdownPage::ShellLines() const {
  std::vector<MarkdownLine> shell;
  for (const MarkdownLine& line : lines) {
    const bool shellFence = line.fenced && line.fence == "sh" && !line.text.starts_with("```");
    if (line.code && (shellFence || !line.fenced) && !Blank(line.text)) shell.push_back(line);
  }
  return shell;
}

std::set<std::string> MarkdownPage::Anchors() const {
  std::set<std::string> anchors;
  std::map<std::string, int> seen;  // a heading met again gets -1, -2, ... as on GitHub
  for (const MarkdownLine& line : lines) {
    if (!line.heading) continue;
    const std::string anchor = GithubAnchor(line.section);
    const int times = seen[anchor]++;
    anchors.insert(times == 0 ? anchor : anchor + "-" + std::to_string(times));
  }
  return anchors;
}

MarkdownPage ReadMarkdownPage(const std::string& path) {
  MarkdownPage page;
  page.path = path;
  const std::string text = ReadFile(SourceFile(path));
  std::string section;
  bool fenced = false;
  std::string fence;  // the word after the opening ``` of the block the lines are in
  bool indentedBlock = false;
  bool afterBlank = true;
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    MarkdownLine line;
    line.number = ++number;
    line.text = text.substr(start, end - start);
    start = end + 1;
    const bool blank = Blank(line.text);
    if (line.text.starts_with("```")) {
      if (!fenced) fence = line.text.substr(3);
      line.code = line.fenced = true;
      line.fence = fence;
      fenced = !fenced;
    } else if (fenced) {
      line.code = line.fenced = true;
      line.fence = fence;
    } else if (line.text.starts_with("    ") && (afterBlank || indentedBlock)) {
      indentedBlock = true;
      line.code = true;
      line.text = line.text.substr(4);
    } else if (!blank) {
      indentedBlock = false;
      if (line.text.starts_with("#")) {
        line.heading = true;
        section = line.text.substr(line.text.find_first_not_of('#'));
        section = section.substr(std::min(section.size(), section.find_first_not_of(' ')));
      }
    }
    line.code = line.code || (indentedBlock && blank);
    line.section = section;
    afterBlank = blank;
    page.lines.push_back(std::move(line));
  }
  return page;
}

std::vector<std::string> MarkdownPagePaths() {
  std::vector<std::string> paths = {"README.md"};
  for (const char* folder : {"docs", "bench", "fuzz"}) {
    const fs::path top = SourceFile(folder);
    if (!fs::is_directory(top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
      if (entry.is_regular_file() && entry.path().extension() == ".md") {
        paths.push_back(fs::relative(entry.path(), SourceFile("")).generic_string());
      }
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string GithubAnchor(std::string_view heading) {
  std::string anchor;
  for (const char c : heading) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '_') {
      anchor += c;
    } else if (c >= 'A' && c <= 'Z') {
      anchor += static_cast<char>(c - 'A' + 'a');
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

}  // namespace test
