#include "result_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {
namespace {

const char* VerdictText(Verdict v) {
  switch (v) {
    case Verdict::kPass:
      return "pass";
    case Verdict::kFallsShort:
      return "FALLS SHORT";
    case Verdict::kInfo:
      return "-";
  }
  return "?";
}

// Display width of UTF-8 text (the table holds a few non-ASCII signs such as the multiplication sign).
std::size_t Width(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

std::string Pad(const std::string& text, std::size_t width) {
  const std::size_t w = Width(text);
  return w >= width ? text : text + std::string(width - w, ' ');
}

}  // namespace

bool ResultTable::AllPass() const {
  return std::none_of(rows_.begin(), rows_.end(),
                      [](const ResultRow& r) { return r.verdict == Verdict::kFallsShort; });
}

std::string ResultTable::Text() const {
  std::vector<std::vector<std::string>> cells{
      {"Figure", "Measured", "Target", "Anchor (same run)", "Result"}};
  for (const ResultRow& r : rows_)
    cells.push_back({r.figure, r.value, r.target, r.anchor, VerdictText(r.verdict)});
  std::vector<std::size_t> widths(5, 0);
  for (const auto& line : cells) {
    for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], Width(line[i]));
  }
  std::string out;
  auto rule = [&] {
    for (std::size_t i = 0; i < widths.size(); ++i) {
      out += '|';
      out.append(widths[i] + 2, '-');
    }
    out += "|\n";
  };
  for (std::size_t n = 0; n < cells.size(); ++n) {
    for (std::size_t i = 0; i < cells[n].size(); ++i) out += "| " + Pad(cells[n][i], widths[i]) + " ";
    out += "|\n";
    if (n == 0) rule();
  }
  if (!notes_.empty()) out += "\n";
  for (const std::string& note : notes_) out += "- " + note + "\n";
  return out;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
  const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
  return values[std::min(index, values.size() - 1)];
}

}  // namespace bench
