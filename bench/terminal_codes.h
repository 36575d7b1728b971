// The terminal codes that the benchmarks' reference encoder and naive renderer send, written from the
// formats and apart from the kit's encoders, so that the kit is measured against an independent account:
// ANSI as BBS terminals speak it (ECMA-48 forms: CSI row;col H with the defaults left out, CSI n A/B/C/D,
// CR, CR LF, SGR with bold for the bright foregrounds and a reset to turn bold off) and AVATAR/0
// (FidoNet FSC-0025: ^V^H row col, ^V^C..^V^F, ^V^A attr, ^Y c n). Code page 437 only.
//
// Every function returns the cost in bytes and appends the bytes to *out unless out is null.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

enum class Dialect { kAnsi, kAvatar };

// A cursor position from (1, 1), or unknown (col 0).
struct Cursor {
  int col = 0;
  int row = 0;
  bool known() const { return col > 0; }
  bool At(int c, int r) const { return col == c && row == r; }
};

// A PC attribute (foreground in bits 0 to 3, background in bits 4 to 6), or kUnknownAttr.
inline constexpr int kUnknownAttr = 128;

// The cheapest cursor move from `from` to (col, row) by control codes (an unknown `from` allows only an
// absolute move). Characters re-sent to move are the encoder's business, not this one's.
int MoveBytes(Dialect dialect, Cursor from, int col, int row, std::string* out);
// The cheapest change of the attribute in force from `from` (or kUnknownAttr) to `to`.
int AttrBytes(Dialect dialect, int from, int to, std::string* out);
// `count` copies of the byte `ch` at the cursor (AVATAR: ^Y for runs of four or more, at most 255 each).
int RunBytes(Dialect dialect, std::uint8_t ch, int count, std::string* out);

// What a kit that sends every call's own sequence would send: a full absolute move, a full attribute.
int FullMoveBytes(Dialect dialect, int col, int row, std::string* out);
int FullAttrBytes(Dialect dialect, int to, std::string* out);
// The clear screen of each dialect: ANSI CSI 2 J (which blanks in the background in force and, on
// VT100-style terminals, leaves the cursor where it was); AVATAR ^L (attribute 3, cursor home).
int ClearBytes(Dialect dialect, std::string* out);

}  // namespace bench
