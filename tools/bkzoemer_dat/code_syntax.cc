// The rules for one written area code, each with the message a sysop gets when it is broken.
#include "bkzoemer_dat/code_syntax.h"

namespace datfile {
namespace {

constexpr std::size_t kLongestQuote = 16;

// The written word as a message shows it: in quotes, cut after a few characters, and bytes that are no
// printable ASCII (a byte-order mark, code page 437 letters) as \xNN.
std::string Quoted(std::string_view written) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string quoted = "'";
  for (std::size_t i = 0; i < written.size() && i < kLongestQuote; ++i) {
    const auto c = static_cast<unsigned char>(written[i]);
    if (c >= 0x20 && c < 0x7F) {
      quoted += static_cast<char>(c);
    } else {
      quoted += "\\x";
      quoted += kHex[c >> 4];
      quoted += kHex[c & 15];
    }
  }
  if (written.size() > kLongestQuote) quoted += "...";
  return quoted + "'";
}

}  // namespace

bool ParseCode(std::string_view written, std::int32_t& number, std::string& problem) {
  const std::string quoted = Quoted(written);
  if (written.empty()) {
    problem = "an area code is missing";
    return false;
  }
  for (char c : written) {
    if (c < '0' || c > '9') {
      problem = quoted + " is not an area code: use only the digits 0 to 9, with spaces between the codes";
      return false;
    }
  }
  // Four characters is all the door keeps of an area code (the caller's, its own and the table's).
  if (written.size() > 4) {
    problem = quoted + " has more than four digits; an area code has at most four, like 0111";
    return false;
  }
  if (written[0] != '0') {
    problem = quoted + " has no leading zero; write area codes as they are dialled, like 020";
    return false;
  }
  if (written.size() < 2) {
    problem = quoted + " is too short; an area code is a zero and one to three more digits, like 020";
    return false;
  }
  // The door writes a number back with one zero in front, so 0020 would be read as 020.
  if (written[1] == '0') {
    problem = quoted + " starts with two zeros; write area codes as they are dialled, like 020";
    return false;
  }
  number = 0;
  for (char c : written.substr(1)) number = number * 10 + (c - '0');
  return true;
}

bool TableCanWrite(std::int32_t number) {
  return number >= 1 && number <= 999;
}

}  // namespace datfile
