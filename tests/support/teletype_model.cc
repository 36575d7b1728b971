#include "support/teletype_model.h"

namespace test {

TeletypeModel::TeletypeModel(WrapMode wrap, std::vector<std::string> earlier) : wrap_(wrap) {
  for (std::string& line : earlier) {
    line.resize(kit::kColumns, ' ');
    lines_.push_back(line);
  }
  lines_.emplace_back(kit::kColumns, ' ');
}

void TeletypeModel::Feed(std::string_view bytes) {
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    const bool wasAfterCr = afterCr_;
    afterCr_ = false;
    switch (b) {
      case '\r':
        col_ = 1;
        pendingWrap_ = false;
        afterCr_ = true;
        break;
      case '\n':
        if (!wasAfterCr) ++stats_.loneLineFeeds;
        LineFeed();
        break;
      case '\b':
        pendingWrap_ = false;
        if (col_ > 1) --col_;
        break;
      case '\a':
        ++stats_.bells;
        break;
      default:
        if (b < 0x20 || b == 0x7F) {
          ++stats_.strayControls;
        } else {
          Print(c);
        }
        break;
    }
  }
}

void TeletypeModel::Print(char ch) {
  if (pendingWrap_) {
    pendingWrap_ = false;
    col_ = 1;
    LineFeed();
  }
  lines_.back()[static_cast<std::size_t>(col_ - 1)] = ch;
  if (col_ < kit::kColumns) {
    ++col_;
  } else if (wrap_ == WrapMode::kImmediate) {
    col_ = 1;
    LineFeed();
  } else {
    pendingWrap_ = true;
  }
}

void TeletypeModel::LineFeed() {
  pendingWrap_ = false;
  lines_.emplace_back(kit::kColumns, ' ');
}

std::vector<std::string> TeletypeModel::Lines() const {
  std::vector<std::string> lines;
  for (const std::string& line : lines_) lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  return lines;
}

std::vector<std::string> TeletypeModel::Screen(int rows) const {
  std::vector<std::string> lines = Lines();
  if (static_cast<int>(lines.size()) > rows) lines.erase(lines.begin(), lines.end() - rows);
  return lines;
}

}  // namespace test
