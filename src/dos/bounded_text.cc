#include "dos/bounded_text.h"

#include <charconv>

std::string DecimalText(std::int64_t number) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

std::string TwoDigitText(std::int64_t number) {
  std::string text = DecimalText(number).substr(0, 2);
  if (text.size() == 1) text.insert(text.begin(), '0');
  return text;
}
