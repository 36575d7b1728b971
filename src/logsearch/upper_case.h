// Upper case as the log scans read the BBS's log and the caller's name: only the letters a to z become
// A to Z; every other byte stays as it is. The byte form is what the scans of a mapped log use (it
// allocates nothing); the text form is for the name before a scan.
#pragma once

#include <string>
#include <string_view>

inline unsigned char LogUpper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

inline std::string LogUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(LogUpper(static_cast<unsigned char>(c)));
  return upper;
}
