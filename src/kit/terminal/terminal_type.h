// What kind of terminal the caller has and which character set it reads: the two facts about a
// terminal that the BBS's files state and the renderers act on.
#pragma once

#include <optional>
#include <string_view>

namespace kit {

enum class TerminalType { kPlain, kAnsi, kAvatar };
enum class Charset { kCp437, kUtf8 };

// The character set a name means, in any case: cp437, or utf8 and utf-8; nothing for any other name.
inline std::optional<Charset> CharsetOfName(std::string_view name) {
  auto is = [name](std::string_view wanted) {
    if (name.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
      if (c != wanted[i]) return false;
    }
    return true;
  };
  if (is("cp437")) return Charset::kCp437;
  if (is("utf8") || is("utf-8")) return Charset::kUtf8;
  return std::nullopt;
}

}  // namespace kit
