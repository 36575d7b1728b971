// Upper case as the log search reads the BBS's log and the caller's name: only the letters a to z become
// A to Z; every other byte stays as it is.
#pragma once

namespace logsearch {

inline unsigned char LogUpper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

}  // namespace logsearch
