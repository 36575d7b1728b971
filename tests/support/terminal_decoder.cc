// The test terminal: a byte-at-a-time state machine over ANSI (ECMA-48 as BBS terminals speak it) and
// AVATAR/0 (FidoNet FSC-0025). Code page 437 glyphs are taken from a text table here, kept apart from
// the kit's own table so that a fault in either shows.
#include "support/terminal_decoder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>

namespace test {
namespace {

using kit::kColumns;
using kit::kRows;

// The glyphs of code page 437 as UTF-8 text: bytes 1 to 31, byte 127, bytes 128 to 255.
constexpr const char* kLowGlyphText = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr const char* kHouseGlyphText = "⌂";
constexpr const char* kHighGlyphText =
    "ÇüéâäàåçêëèïîìÄÅ"        // 80-8F
    "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"        // 90-9F
    "áíóúñÑªº¿⌐¬½¼¡«»"        // A0-AF
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"        // B0-BF
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧"        // C0-CF
    "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"        // D0-DF
    "αßΓπΣσµτΦΘΩδ∞φε∩"        // E0-EF
    "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";  // F0-FF

// Reads one code point from UTF-8 text (well formed: it is our own table).
char32_t NextCodePoint(const char*& p) {
  const auto b = static_cast<unsigned char>(*p++);
  if (b < 0x80) return b;
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  char32_t cp = b & (0x3F >> more);
  while (more-- > 0) cp = (cp << 6) | (static_cast<unsigned char>(*p++) & 0x3F);
  return cp;
}

const std::map<char32_t, std::uint8_t>& UnicodeToCp437() {
  static const std::map<char32_t, std::uint8_t> table = [] {
    std::map<char32_t, std::uint8_t> t;
    for (int ch = 0x20; ch < 0x7F; ++ch) t[static_cast<char32_t>(ch)] = static_cast<std::uint8_t>(ch);
    const char* p = kLowGlyphText;
    for (int ch = 1; ch < 0x20; ++ch) t[NextCodePoint(p)] = static_cast<std::uint8_t>(ch);
    p = kHouseGlyphText;
    t[NextCodePoint(p)] = 0x7F;
    p = kHighGlyphText;
    for (int ch = 0x80; ch < 0x100; ++ch) t[NextCodePoint(p)] = static_cast<std::uint8_t>(ch);
    return t;
  }();
  return table;
}

// ANSI colour numbers in their order, as PC colour numbers.
enum PcColour { kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6, kGrey = 7 };
constexpr int kAnsiToPc[8] = {kBlack, kRed, kGreen, kBrown, kBlue, kMagenta, kCyan, kGrey};
int PcToAnsi(int pc) {
  for (int i = 0; i < 8; ++i) {
    if (kAnsiToPc[i] == pc) return i;
  }
  return 7;
}

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCtrlV = 0x16, kCtrlY = 0x19, kCtrlL = 0x0C;

}  // namespace

TerminalDecoder::TerminalDecoder(kit::TerminalType type, kit::Charset charset, WrapMode wrap)
    : type_(type), charset_(charset), wrap_(wrap) {}

void TerminalDecoder::Feed(std::string_view bytes) {
  for (char c : bytes) Byte(static_cast<std::uint8_t>(c));
}

std::uint8_t TerminalDecoder::attr() const {
  const int fg = kAnsiToPc[fg_] | ((bold_ || brightFg_) ? 8 : 0);
  return kit::MakeAttr(fg, kAnsiToPc[bg_]);
}

void TerminalDecoder::SetAttr(std::uint8_t attr) {
  bold_ = kit::Foreground(attr) >= 8;
  brightFg_ = false;
  blink_ = false;
  fg_ = PcToAnsi(kit::Foreground(attr) & 7);
  bg_ = PcToAnsi(kit::Background(attr));
}

void TerminalDecoder::SetCursor(int col, int row) {
  col_ = std::clamp(col, 1, kColumns);
  row_ = std::clamp(row, 1, kRows);
  pendingWrap_ = false;
}

std::string TerminalDecoder::RowText(int row, int fromCol, int toCol) const {
  std::string text;
  for (int col = std::max(fromCol, 1); col <= std::min(toCol, kColumns); ++col) {
    text.push_back(static_cast<char>(screen_.at(col, row).ch));
  }
  return text;
}

std::string TerminalDecoder::ScreenText() const {
  std::string text;
  for (int row = 1; row <= kRows; ++row) text += RowText(row) + "\n";
  return text;
}

void TerminalDecoder::Byte(std::uint8_t b) {
  switch (state_) {
    case State::kGround:
      break;
    case State::kEscape:
      if (b == '[') {
        params_.clear();
        state_ = State::kCsi;
      } else {
        ++stats_.unknownSequences;  // a two-byte escape this terminal does not take
        state_ = State::kGround;
      }
      return;
    case State::kCsi:
      if (b >= 0x20 && b <= 0x3F) {
        params_.push_back(static_cast<char>(b));
      } else if (b >= 0x40 && b <= 0x7E) {
        state_ = State::kGround;
        CsiDispatch(b);
      } else if (b == kEsc) {
        state_ = State::kEscape;
      } else if (b < 0x20) {
        Control(b);  // ECMA-48: a control inside a control sequence takes effect
      } else {
        ++stats_.unknownSequences;
        state_ = State::kGround;
      }
      return;
    case State::kAvatarCommand:
      command_ = b;
      argCount_ = 0;
      argsWanted_ = b == 0x01 ? 1 : b == 0x08 ? 2 : 0;
      state_ = argsWanted_ > 0 ? State::kAvatarArgs : State::kGround;
      if (argsWanted_ == 0) AvatarDispatch();
      return;
    case State::kAvatarArgs:
      args_[argCount_++] = b;
      if (argCount_ == argsWanted_) {
        state_ = State::kGround;
        AvatarDispatch();
      }
      return;
    case State::kRepeatChar:
      if (DecodeText(b, repeatChar_)) state_ = State::kRepeatCount;
      return;
    case State::kRepeatCount:
      state_ = State::kGround;
      for (int i = 0; i < b; ++i) Print(repeatChar_);
      afterCr_ = false;
      return;
  }
  // Ground.
  if (b < 0x20 || b == 0x7F) {
    if (utf8Left_ > 0) {  // a sequence cut short
      ++stats_.badUtf8;
      utf8Left_ = 0;
    }
    Control(b);
    return;
  }
  std::uint8_t ch;
  if (DecodeText(b, ch)) Print(ch);
  afterCr_ = false;
}

bool TerminalDecoder::DecodeText(std::uint8_t b, std::uint8_t& ch) {
  if (charset_ == kit::Charset::kCp437) {
    ch = b;
    return true;
  }
  if (utf8Left_ > 0) {
    if ((b & 0xC0) == 0x80) {
      utf8Code_ = (utf8Code_ << 6) | (b & 0x3F);
      if (--utf8Left_ > 0) return false;
      const auto& table = UnicodeToCp437();
      const auto it = table.find(utf8Code_);
      if (it == table.end()) {
        ++stats_.badUtf8;
        ch = '?';
      } else {
        ch = it->second;
      }
      return true;
    }
    ++stats_.badUtf8;  // a lead byte where a continuation was due: start over with it
    utf8Left_ = 0;
  }
  if (b < 0x80) {
    ch = b;
    return true;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    utf8Left_ = 1;
    utf8Code_ = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    utf8Left_ = 2;
    utf8Code_ = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    utf8Left_ = 3;
    utf8Code_ = b & 0x07;
  } else {
    ++stats_.badUtf8;
    ch = '?';
    return true;
  }
  return false;
}

void TerminalDecoder::Control(std::uint8_t b) {
  const bool wasAfterCr = afterCr_;
  afterCr_ = false;
  const bool avatar = type_ == kit::TerminalType::kAvatar;
  switch (b) {
    case 0x07:
      ++stats_.bells;
      return;
    case 0x08:
      pendingWrap_ = false;
      if (col_ > 1) --col_;
      return;
    case 0x0A:
      if (!wasAfterCr) ++stats_.loneLineFeeds;
      LineFeed();
      return;
    case 0x0D:
      pendingWrap_ = false;
      col_ = 1;
      afterCr_ = true;
      return;
    case kEsc:
      state_ = State::kEscape;
      return;
    default:
      break;
  }
  if (avatar && b == kCtrlL) {  // clear: attribute 3 (cyan on black), cursor home
    SetAttr(kit::MakeAttr(kCyan, kBlack));
    screen_.Fill(kit::Cell{' ', attr()});
    col_ = row_ = 1;
    pendingWrap_ = false;
    return;
  }
  if (avatar && b == kCtrlY) {
    state_ = State::kRepeatChar;
    return;
  }
  if (avatar && b == kCtrlV) {
    state_ = State::kAvatarCommand;
    return;
  }
  ++stats_.strayControls;
}

void TerminalDecoder::Print(std::uint8_t ch) {
  if (pendingWrap_) {
    pendingWrap_ = false;
    col_ = 1;
    LineFeed();
  }
  screen_.at(col_, row_) = kit::Cell{ch, attr()};
  if (col_ < kColumns) {
    ++col_;
  } else if (!autoWrap_) {
    // stays in column 80; the next character overwrites it
  } else if (wrap_ == WrapMode::kImmediate) {
    col_ = 1;
    LineFeed();
  } else {
    pendingWrap_ = true;
  }
}

void TerminalDecoder::LineFeed() {
  pendingWrap_ = false;
  if (row_ < kRows) {
    ++row_;
  } else {
    ScrollUp();
  }
}

void TerminalDecoder::ScrollUp() {
  ++stats_.scrolls;
  for (int row = 1; row < kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) screen_.at(col, row) = screen_.at(col, row + 1);
  }
  screen_.FillRow(kRows, kit::Cell{' ', attr()});
}

void TerminalDecoder::MoveTo(int col, int row) {
  col = std::clamp(col, 1, kColumns);
  row = std::clamp(row, 1, kRows);
  if (col == col_ && row == row_ && !pendingWrap_) ++stats_.noOpMoves;
  col_ = col;
  row_ = row;
  pendingWrap_ = false;
}

void TerminalDecoder::ClearCells(int fromCol, int fromRow, int toCol, int toRow) {
  const kit::Cell blank{' ', attr()};
  for (int row = fromRow; row <= toRow; ++row) {
    const int first = row == fromRow ? fromCol : 1;
    const int last = row == toRow ? toCol : kColumns;
    for (int col = first; col <= last; ++col) screen_.at(col, row) = blank;
  }
}

void TerminalDecoder::CsiDispatch(std::uint8_t final) {
  // Parameters: numbers separated by ';', an empty one taking the default; a private marker first.
  char marker = 0;
  std::string_view text = params_;
  if (!text.empty() && (text[0] == '?' || text[0] == '=' || text[0] == '<' || text[0] == '>')) {
    marker = text[0];
    text.remove_prefix(1);
  }
  int values[16];
  int count = 0;
  int value = -1;
  bool bad = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 9999) value = 9999;
    } else if (c == ';') {
      if (count < 16) values[count++] = value;
      value = -1;
    } else {
      bad = true;  // intermediate bytes: no sequence of ours has them
    }
  }
  if (count < 16) values[count++] = value;
  auto param = [&](int i, int byDefault) { return i < count && values[i] > 0 ? values[i] : byDefault; };
  if (bad) {
    ++stats_.unknownSequences;
    return;
  }
  if (marker != 0) {
    if (marker == '?' && (final == 'h' || final == 'l')) {
      for (int i = 0; i < count; ++i) {
        if (values[i] == 7)
          autoWrap_ = final == 'h';  // DECAWM
        else if (values[i] != 25)
          ++stats_.unknownSequences;  // 25: cursor shown or hidden
      }
      if (!autoWrap_) pendingWrap_ = false;
      return;
    }
    ++stats_.unknownSequences;
    return;
  }
  switch (final) {
    case 'H':
    case 'f':
      MoveTo(param(1, 1), param(0, 1));
      return;
    case 'A':
      MoveTo(col_, row_ - param(0, 1));
      return;
    case 'B':
      MoveTo(col_, row_ + param(0, 1));
      return;
    case 'C':
      MoveTo(col_ + param(0, 1), row_);
      return;
    case 'D':
      MoveTo(col_ - param(0, 1), row_);
      return;
    case 'J': {
      const int mode = count > 0 && values[0] >= 0 ? values[0] : 0;
      if (mode == 2) {
        ClearCells(1, 1, kColumns, kRows);
        if (wrap_ == WrapMode::kImmediate) {
          col_ = row_ = 1;
          pendingWrap_ = false;
        }
      } else if (mode == 0) {
        ClearCells(col_, row_, kColumns, kRows);
      } else if (mode == 1) {
        ClearCells(1, 1, col_, row_);
      } else {
        ++stats_.unknownSequences;
      }
      return;
    }
    case 'K': {
      const int mode = count > 0 && values[0] >= 0 ? values[0] : 0;
      if (mode == 0)
        ClearCells(col_, row_, kColumns, row_);
      else if (mode == 1)
        ClearCells(1, row_, col_, row_);
      else if (mode == 2)
        ClearCells(1, row_, kColumns, row_);
      else
        ++stats_.unknownSequences;
      return;
    }
    case 'm': {
      const auto before = Rendition();
      for (int i = 0; i < count; ++i) {
        const int v = values[i] < 0 ? 0 : values[i];
        if (v == 0) {
          bold_ = blink_ = brightFg_ = false;
          fg_ = 7;
          bg_ = 0;
        } else if (v == 1) {
          bold_ = true;
        } else if (v == 22) {
          bold_ = false;
        } else if (v == 5) {
          blink_ = true;
          ++stats_.blink;
        } else if (v == 25) {
          blink_ = false;
        } else if (v >= 30 && v <= 37) {
          fg_ = v - 30;
          brightFg_ = false;
        } else if (v == 39) {
          fg_ = 7;
          brightFg_ = false;
        } else if (v >= 40 && v <= 47) {
          bg_ = v - 40;
        } else if (v == 49) {
          bg_ = 0;
        } else if (v >= 90 && v <= 97) {
          fg_ = v - 90;
          brightFg_ = true;
        } else {
          ++stats_.unknownSequences;
        }
      }
      if (Rendition() == before) ++stats_.noOpAttributes;
      return;
    }
    case 's':
      savedCol_ = col_;
      savedRow_ = row_;
      return;
    case 'u':
      MoveTo(savedCol_, savedRow_);
      return;
    case 'c':  // primary device attributes: the terminal answers on its side of the line
      if (param(0, 0) == 0) {
        ++stats_.queries;
      } else {
        ++stats_.unknownSequences;
      }
      return;
    default:
      ++stats_.unknownSequences;
      return;
  }
}

void TerminalDecoder::AvatarDispatch() {
  switch (command_) {
    case 0x01: {  // ^V^A attr
      if (args_[0] & 0x80) ++stats_.blink;
      const auto before = Rendition();
      SetAttr(args_[0] & 0x7F);
      if (Rendition() == before) ++stats_.noOpAttributes;
      return;
    }
    case 0x02:
      ++stats_.blink;
      return;  // ^V^B blink on
    case 0x03:
      MoveTo(col_, row_ - 1);
      return;  // ^V^C up
    case 0x04:
      MoveTo(col_, row_ + 1);
      return;  // ^V^D down
    case 0x05:
      MoveTo(col_ - 1, row_);
      return;  // ^V^E left
    case 0x06:
      MoveTo(col_ + 1, row_);
      return;  // ^V^F right
    case 0x07:
      ClearCells(col_, row_, kColumns, row_);
      return;  // ^V^G clear to end of line
    case 0x08:
      MoveTo(args_[1], args_[0]);
      return;  // ^V^H row col
    default:
      ++stats_.unknownSequences;
      return;
  }
}

kit::ScreenBuffer CallerView(const kit::ScreenBuffer& model, kit::Charset charset) {
  kit::ScreenBuffer view = model;
  kit::Cell* cell = &view.at(1, 1);  // the cells lie row after row
  for (int i = 0; i < kColumns * kRows; ++i, ++cell) {
    cell->attr &= 0x7F;
    if (cell->ch == 0) {
      cell->ch = ' ';
    } else if (charset == kit::Charset::kCp437 && (cell->ch < 0x20 || cell->ch == 0x7F)) {
      cell->ch = '?';
    }
  }
  return view;
}

std::string ScreenDifference(const kit::ScreenBuffer& seen, const kit::ScreenBuffer& expected,
                             bool includeBottomRight) {
  std::string report;
  int differences = 0;
  for (int row = 1; row <= kRows; ++row) {
    const kit::Cell* a = &seen.at(1, row);
    const kit::Cell* b = &expected.at(1, row);
    if (std::memcmp(a, b, sizeof(kit::Cell) * kColumns) == 0) continue;
    for (int col = 1; col <= kColumns; ++col, ++a, ++b) {
      if (!includeBottomRight && row == kRows && col == kColumns) continue;
      if (kit::LooksSame(*a, *b)) continue;
      if (++differences <= 5) {
        char line[96];
        std::snprintf(line, sizeof line, "(%d,%d): seen 0x%02X attr 0x%02X, expected 0x%02X attr 0x%02X\n",
                      col, row, a->ch, a->attr, b->ch, b->attr);
        report += line;
      }
    }
  }
  if (differences > 5) report += std::to_string(differences) + " cells differ in all\n";
  return report;
}

std::string Printable(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0x1B) {
      text += "ESC";
    } else if (b < 0x20) {
      text.push_back('^');
      text.push_back(static_cast<char>('@' + b));
    } else if (b >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      text += hex;
    } else {
      text.push_back(c);
    }
  }
  return text;
}

}  // namespace test
