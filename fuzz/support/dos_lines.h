// A plain reading of a DOS text file's lines, written apart from the kit's reader to compare with it:
// character 26 ends the file; CR LF, CR and LF each end a line; blanks and tabs around a line are not
// part of it; a last line without a line end still counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

inline std::string Trimmed(const std::string& line) {
  std::size_t first = 0;
  std::size_t last = line.size();
  while (first < last && (line[first] == ' ' || line[first] == '\t')) ++first;
  while (last > first && (line[last - 1] == ' ' || line[last - 1] == '\t')) --last;
  return line.substr(first, last - first);
}

inline std::vector<std::string> PlainDosLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string current;
  bool open = false;  // characters seen since the last line end
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 26) break;
    if (c == '\r' || c == '\n') {
      lines.push_back(Trimmed(current));
      current.clear();
      open = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    current += c;
    open = true;
  }
  if (open) lines.push_back(Trimmed(current));
  return lines;
}

}  // namespace fuzzsupport
