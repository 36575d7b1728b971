#include "terminal_codes.h"

#include <cstdio>

namespace bench {
namespace {

// PC colour numbers to the ANSI order (black, red, green, brown, blue, magenta, cyan, grey).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int Digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

void Append(std::string* out, const char* text) {
  if (out != nullptr) *out += text;
}

// CSI n <final>, the count left out when it is 1.
int Counted(int n, char final, std::string* out) {
  if (out != nullptr) {
    char text[16];
    if (n == 1) {
      std::snprintf(text, sizeof text, "\x1b[%c", final);
    } else {
      std::snprintf(text, sizeof text, "\x1b[%d%c", n, final);
    }
    *out += text;
  }
  return n == 1 ? 3 : 3 + Digits(n);
}

int AnsiAbsolute(int col, int row, std::string* out) {
  if (out != nullptr) {
    char text[24];
    if (col == 1 && row == 1) {
      std::snprintf(text, sizeof text, "\x1b[H");
    } else if (col == 1) {
      std::snprintf(text, sizeof text, "\x1b[%dH", row);
    } else {
      std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, col);
    }
    *out += text;
  }
  return col == 1 ? (row == 1 ? 3 : 3 + Digits(row)) : 4 + Digits(row) + Digits(col);
}

// Horizontal part of a relative move, from column `from` to `to` on one row.
int AnsiHorizontal(int from, int to, std::string* out) {
  if (from == to) return 0;
  if (to == 1) {
    Append(out, "\r");
    return 1;
  }
  const int direct = to > from ? Counted(to - from, 'C', nullptr) : Counted(from - to, 'D', nullptr);
  const int viaCr = 1 + Counted(to - 1, 'C', nullptr);
  if (from != 1 && viaCr < direct) {
    Append(out, "\r");
    return 1 + Counted(to - 1, 'C', out);
  }
  return to > from ? Counted(to - from, 'C', out) : Counted(from - to, 'D', out);
}

int AnsiMove(Cursor from, int col, int row, std::string* out) {
  if (from.At(col, row)) return 0;
  const int absolute = AnsiAbsolute(col, row, nullptr);
  if (!from.known()) return AnsiAbsolute(col, row, out);
  // The vertical ways: none, CR LF per row (to column 1), CSI n B, CSI n A.
  const int dr = row - from.row;
  int best = absolute;
  int way = 0;  // 0 absolute, 1 same row, 2 CR LF, 3 down, 4 up
  auto consider = [&](int w, int cost) {
    if (cost < best) {
      best = cost;
      way = w;
    }
  };
  if (dr == 0) consider(1, AnsiHorizontal(from.col, col, nullptr));
  if (dr > 0) consider(2, 2 * dr + AnsiHorizontal(1, col, nullptr));
  if (dr > 0) consider(3, Counted(dr, 'B', nullptr) + AnsiHorizontal(from.col, col, nullptr));
  if (dr < 0) consider(4, Counted(-dr, 'A', nullptr) + AnsiHorizontal(from.col, col, nullptr));
  switch (way) {
    case 0:
      return AnsiAbsolute(col, row, out);
    case 1:
      return AnsiHorizontal(from.col, col, out);
    case 2:
      for (int i = 0; i < dr; ++i) Append(out, "\r\n");
      return 2 * dr + AnsiHorizontal(1, col, out);
    case 3:
      return Counted(dr, 'B', out) + AnsiHorizontal(from.col, col, out);
    default:
      return Counted(-dr, 'A', out) + AnsiHorizontal(from.col, col, out);
  }
}

int AvatarSteps(char step, int n, std::string* out) {
  for (int i = 0; out != nullptr && i < n; ++i) {
    out->push_back('\x16');
    out->push_back(step);
  }
  return 2 * n;
}

int AvatarHorizontal(int from, int to, std::string* out) {
  if (from == to) return 0;
  if (to == 1) {
    Append(out, "\r");
    return 1;
  }
  const int direct = 2 * (to > from ? to - from : from - to);
  if (from != 1 && 1 + 2 * (to - 1) < direct) {
    Append(out, "\r");
    return 1 + AvatarSteps('\x06', to - 1, out);
  }
  return to > from ? AvatarSteps('\x06', to - from, out) : AvatarSteps('\x05', from - to, out);
}

int AvatarAbsolute(int col, int row, std::string* out) {
  if (out != nullptr) {
    *out += "\x16\x08";
    out->push_back(static_cast<char>(row));
    out->push_back(static_cast<char>(col));
  }
  return 4;
}

int AvatarMove(Cursor from, int col, int row, std::string* out) {
  if (from.At(col, row)) return 0;
  if (!from.known()) return AvatarAbsolute(col, row, out);
  const int dr = row - from.row;
  int best = 4;
  int way = 0;  // 0 absolute, 1 same row, 2 CR LF, 3 down, 4 up
  auto consider = [&](int w, int cost) {
    if (cost < best) {
      best = cost;
      way = w;
    }
  };
  if (dr == 0) consider(1, AvatarHorizontal(from.col, col, nullptr));
  if (dr > 0) consider(2, 2 * dr + AvatarHorizontal(1, col, nullptr));
  if (dr > 0) consider(3, 2 * dr + AvatarHorizontal(from.col, col, nullptr));
  if (dr < 0) consider(4, -2 * dr + AvatarHorizontal(from.col, col, nullptr));
  switch (way) {
    case 0:
      return AvatarAbsolute(col, row, out);
    case 1:
      return AvatarHorizontal(from.col, col, out);
    case 2:
      for (int i = 0; i < dr; ++i) Append(out, "\r\n");
      return 2 * dr + AvatarHorizontal(1, col, out);
    case 3:
      return AvatarSteps('\x04', dr, out) + AvatarHorizontal(from.col, col, out);
    default:
      return AvatarSteps('\x03', -dr, out) + AvatarHorizontal(from.col, col, out);
  }
}

// SGR parameters, at most four, joined by ';'.
struct Sgr {
  int values[4] = {};
  int count = 0;
  int length = 0;  // characters of the parameters with their separators
  void Add(int v) {
    length += (count > 0 ? 1 : 0) + Digits(v);
    values[count++] = v;
  }
  int Send(std::string* out) const {
    if (out != nullptr) {
      *out += "\x1b[";
      for (int i = 0; i < count; ++i) {
        if (i > 0) out->push_back(';');
        *out += std::to_string(values[i]);
      }
      out->push_back('m');
    }
    return 3 + length;
  }
};

Sgr AnsiReset(int to) {
  Sgr s;
  s.Add(0);
  if ((to & 0x0F) >= 8) s.Add(1);
  if (kPcToAnsi[to & 7] != 7) s.Add(30 + kPcToAnsi[to & 7]);
  if (((to >> 4) & 7) != 0) s.Add(40 + kPcToAnsi[(to >> 4) & 7]);
  return s;
}

}  // namespace

int MoveBytes(Dialect dialect, Cursor from, int col, int row, std::string* out) {
  return dialect == Dialect::kAnsi ? AnsiMove(from, col, row, out) : AvatarMove(from, col, row, out);
}

int AttrBytes(Dialect dialect, int from, int to, std::string* out) {
  to &= 0x7F;
  if (from == to) return 0;
  if (dialect == Dialect::kAvatar) {
    if (out != nullptr) {
      *out += "\x16\x01";
      out->push_back(static_cast<char>(to));
    }
    return 3;
  }
  const Sgr reset = AnsiReset(to);
  if (from == kUnknownAttr) return reset.Send(out);
  const bool fromBold = (from & 0x0F) >= 8;
  const bool toBold = (to & 0x0F) >= 8;
  if (fromBold && !toBold) return reset.Send(out);  // only a reset turns bold off
  Sgr delta;
  if (toBold && !fromBold) delta.Add(1);
  if (kPcToAnsi[to & 7] != kPcToAnsi[from & 7]) delta.Add(30 + kPcToAnsi[to & 7]);
  if (((to >> 4) & 7) != ((from >> 4) & 7)) delta.Add(40 + kPcToAnsi[(to >> 4) & 7]);
  return delta.length < reset.length ? delta.Send(out) : reset.Send(out);
}

int RunBytes(Dialect dialect, std::uint8_t ch, int count, std::string* out) {
  int cost = 0;
  while (count > 0) {
    const int n = count < 255 ? count : 255;
    if (dialect == Dialect::kAvatar && n > 3) {
      if (out != nullptr) {
        out->push_back('\x19');
        out->push_back(static_cast<char>(ch));
        out->push_back(static_cast<char>(n));
      }
      cost += 3;
    } else {
      if (out != nullptr) out->append(static_cast<std::size_t>(n), static_cast<char>(ch));
      cost += n;
    }
    count -= n;
  }
  return cost;
}

int FullMoveBytes(Dialect dialect, int col, int row, std::string* out) {
  if (dialect == Dialect::kAvatar) return AvatarAbsolute(col, row, out);
  char text[24];
  const int n = std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, col);
  Append(out, text);
  return n;
}

int FullAttrBytes(Dialect dialect, int to, std::string* out) {
  to &= 0x7F;
  if (dialect == Dialect::kAvatar) return AttrBytes(dialect, kUnknownAttr, to, out);
  Sgr s;
  s.Add(0);
  if ((to & 0x0F) >= 8) s.Add(1);
  s.Add(30 + kPcToAnsi[to & 7]);
  s.Add(40 + kPcToAnsi[(to >> 4) & 7]);
  return s.Send(out);
}

int ClearBytes(Dialect dialect, std::string* out) {
  if (dialect == Dialect::kAvatar) {
    Append(out, "\x0c");
    return 1;
  }
  Append(out, "\x1b[2J");
  return 4;
}

}  // namespace bench
