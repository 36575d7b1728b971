// What kind of terminal the caller has and which character set it reads: the two facts about a
// terminal that the BBS's files state and the renderers act on.
#pragma once

namespace kit {

enum class TerminalType { kPlain, kAnsi, kAvatar };
enum class Charset { kCp437, kUtf8 };

}  // namespace kit
