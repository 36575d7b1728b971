// An 80 by 25 text screen of cells: a code page 437 character and a PC attribute (foreground in the low
// four bits, background in bits 4 to 6). The kit keeps one for what the program has drawn; the line
// renderers keep one for what the caller's terminal shows.
#pragma once

#include <array>
#include <cstdint>

namespace kit {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

inline constexpr std::uint8_t MakeAttr(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4));
}
inline constexpr int Foreground(std::uint8_t attr) {
  return attr & 0x0F;
}
inline constexpr int Background(std::uint8_t attr) {
  return (attr >> 4) & 0x07;
}

// Code page 437's full block: the whole cell in the foreground colour.
inline constexpr std::uint8_t kFullBlock = 219;

// Two cells look the same on screen: the same character, and the same colours as far as the character
// shows them. A space shows only its background, a full block only its foreground.
inline bool LooksSame(const Cell& a, const Cell& b) {
  if (a.ch != b.ch) return false;
  if (a.ch != kFullBlock && Background(a.attr) != Background(b.attr)) return false;
  return a.ch == ' ' || Foreground(a.attr) == Foreground(b.attr);
}

class ScreenBuffer {
 public:
  // Cells are addressed (column, row), both from 1, as the door kit's calls address them.
  Cell& at(int col, int row) { return cells_[(row - 1) * kColumns + (col - 1)]; }
  const Cell& at(int col, int row) const { return cells_[(row - 1) * kColumns + (col - 1)]; }
  void Fill(Cell cell) { cells_.fill(cell); }
  void FillRow(int row, Cell cell) {
    for (int col = 1; col <= kColumns; ++col) at(col, row) = cell;
  }
  friend bool operator==(const ScreenBuffer&, const ScreenBuffer&) = default;

 private:
  std::array<Cell, kColumns * kRows> cells_{};
};

}  // namespace kit
