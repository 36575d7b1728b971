// Code page 437, the character set of the PC text screen: each byte's Unicode glyph, and that glyph in
// UTF-8. Bytes 1 to 31 and 127 are the screen's graphic characters (smileys, arrows, the house), not
// control codes: a UTF-8 terminal shows them as the PC screen does. Byte 0 has no glyph (a blank cell)
// and is given as U+0020. Which bytes may go down a line as they are is the encoders' business.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

// The Unicode code point shown for a code page 437 byte.
char32_t Cp437ToUnicode(std::uint8_t ch);

// The UTF-8 form of a code page 437 byte's glyph: 1 to 3 bytes.
struct Utf8Glyph {
  char bytes[4];
  std::uint8_t size;
};
const Utf8Glyph& Cp437ToUtf8(std::uint8_t ch);

// Appends the UTF-8 encoding of a code point (U+0000 to U+10FFFF) to `out`.
void AppendUtf8(char32_t codePoint, std::string& out);

}  // namespace kit
