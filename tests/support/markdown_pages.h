// The project's Markdown pages as the docs tests read them: which pages there are, each page's lines
// with what they are (code or text, and the heading they stand under), and the anchors GitHub gives
// its headings.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace test {

struct MarkdownLine {
  int number = 0;  // from 1
  std::string text;
  bool heading = false;
  // In a code block: between ``` fences (the fences too), or indented four spaces after a blank line.
  bool code = false;
  bool fenced = false;  // in a ``` block, the fences too
  std::string fence;    // the word after the block's opening ``` ("sh", "text"), which may be empty
  std::string section;  // the text of the nearest heading above, without its #s
};

struct MarkdownPage {
  std::string path;  // from the top of the source tree: "README.md", "docs/bbs/wwiv.md"
  std::vector<MarkdownLine> lines;
  // The lines of its shell blocks, as a shell would read them: the indented code blocks (without the
  // indent) and the blocks fenced as ```sh; blank lines left out.
  std::vector<MarkdownLine> ShellLines() const;
  // The anchors of its headings.
  std::set<std::string> Anchors() const;
};

// The page at `path`, from the top of the source tree; a page that cannot be read has no lines.
MarkdownPage ReadMarkdownPage(const std::string& path);

// The README and every page below docs/, bench/ and fuzz/, sorted.
std::vector<std::string> MarkdownPagePaths();

// The anchor GitHub gives a heading: lower case, each space a hyphen, the punctuation dropped (letters,
// digits, hyphens, underscores and non-ASCII characters stay).
std::string GithubAnchor(std::string_view heading);

}  // namespace test
