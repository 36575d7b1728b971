#include "kit/bbsfiles/drop_file_fields.h"

namespace kit::dropfile {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Two decimal digits at `at`, or -1.
int TwoDigits(std::string_view text, std::size_t at) {
  if (at + 2 > text.size() || !IsDigit(text[at]) || !IsDigit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

std::string_view Line(const std::vector<std::string_view>& lines, std::size_t number) {
  return number >= 1 && number <= lines.size() ? lines[number - 1] : std::string_view();
}

std::optional<std::string> Text(std::string_view line) {
  if (line.empty()) return std::nullopt;
  return std::string(line);
}

std::optional<long> LeadingNumber(std::string_view line, long low, long high) {
  std::size_t i = 0;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  if (i >= line.size() || !IsDigit(line[i])) return std::nullopt;
  long value = 0;
  for (; i < line.size() && IsDigit(line[i]); ++i) {
    if (value > 1'000'000'000L) return std::nullopt;  // far beyond any count a drop file holds
    value = value * 10 + (line[i] - '0');
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<int> Minutes(std::optional<long> minutes) {
  if (!minutes || *minutes < 0 || *minutes > 0xFFFF) return std::nullopt;
  return static_cast<int>(*minutes);
}

bool LooksLikePhoneNumber(std::string_view line) {
  int digits = 0;
  bool nonZero = false;
  for (char c : line) {
    if (IsDigit(c)) {
      ++digits;
      nonZero = nonZero || c != '0';
    } else if (std::string_view(" -()+./").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return digits >= 3 && nonZero;
}

std::optional<bool> LocalFromComPort(std::string_view line) {
  const std::string port = Upper(line);
  std::string_view rest(port);
  if (rest.substr(0, 3) != "COM") return std::nullopt;
  rest.remove_prefix(3);
  if (!rest.empty() && rest.back() == ':') rest.remove_suffix(1);
  if (rest.empty() || rest.size() > 2) return std::nullopt;
  for (char c : rest) {
    if (!IsDigit(c)) return std::nullopt;
  }
  return rest == "0" || rest == "00";
}

std::optional<DropFileClock> ClockOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon != 1 && colon != 2) return std::nullopt;
  int hour = IsDigit(line[0]) ? line[0] - '0' : -1;
  if (colon == 2) hour = TwoDigits(line, 0);
  const int minute = TwoDigits(line, colon + 1);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  DropFileClock clock;
  clock.hour = hour;
  clock.minute = minute;
  clock.mayBeTwelveHour = hour >= 1 && hour <= 12;
  return clock;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace kit::dropfile
