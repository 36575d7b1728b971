#include "kit/bbsfiles/text_lines.h"

namespace kit {

std::vector<std::string_view> DropFileLineViews(std::string_view text, std::size_t maxLines) {
  if (const std::size_t eof = text.find('\x1A'); eof != std::string_view::npos) text = text.substr(0, eof);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size() && lines.size() < maxLines) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t");
    lines.push_back(first == std::string_view::npos ? std::string_view()
                                                    : line.substr(first, last - first + 1));
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;  // CR LF is one line end
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> DropFileLines(std::string_view text) {
  const std::vector<std::string_view> views = DropFileLineViews(text, text.size());
  return std::vector<std::string>(views.begin(), views.end());
}

}  // namespace kit
