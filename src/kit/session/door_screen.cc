// Screen output of the kit: the program's screen model, the cursor and the colours, the status line
// and the kit's notices. What goes down the line is decided later, at the flush, by the renderers.
#include <algorithm>
#include <cstdio>
#include <string>

#include "kit/session/door.h"
#include "kit/session/kit_internal.h"
#include "kit/session/kit_state.h"

using kit::gKit;

namespace kit {
namespace {

constexpr std::uint8_t kStatusAttr = MakeAttr(0, 7);   // black on light grey
constexpr std::uint8_t kNoticeAttr = MakeAttr(14, 0);  // yellow on black
constexpr int kNoticeRow = 24;

int LastProgramRow() {
  return gKit.statusShown ? kRows - kStatusRows : kRows;
}

void MarkDirty() {
  gKit.outputDirty = true;
}

void PutStatusText(int row, int col, std::string_view text) {
  for (unsigned char c : text) {
    if (col > kColumns) break;
    gKit.statusCells[(row - 1) * kColumns + (col - 1)] = Cell{c, kStatusAttr};
    ++col;
  }
}

// Puts `cell` at (col, row) of the program's screen, counting the write.
void PutCell(int col, int row, Cell cell) {
  gKit.screen.at(col, row) = cell;
  gKit.cellWrittenAt[(row - 1) * kColumns + (col - 1)] = ++gKit.cellWrites;
}

// Writes `text` from the cursor on one screen model, wrapping at column 80 and dropping what would fall
// past the last row.
void WriteAtCursor(std::string_view text) {
  const int lastRow = LastProgramRow();
  std::size_t i = 0;
  while (i < text.size()) {
    if (gKit.cursorCol > kColumns) {  // past the end of the last row
      if (gKit.cursorRow >= lastRow) return;
      gKit.cursorCol = 1;
      ++gKit.cursorRow;
    }
    const int col = gKit.cursorCol;
    const int row = gKit.cursorRow;
    const std::size_t room = static_cast<std::size_t>(kColumns - col + 1);
    const std::string_view piece = text.substr(i, room);
    for (std::size_t k = 0; k < piece.size(); ++k) {
      PutCell(col + static_cast<int>(k), row, Cell{static_cast<std::uint8_t>(piece[k]), DoorTextAttr});
    }
    gKit.cursorCol = col + static_cast<int>(piece.size());
    if (gKit.cursorCol > kColumns && row < lastRow) {
      gKit.cursorCol = 1;
      gKit.cursorRow = row + 1;
    }
    i += piece.size();
  }
}

// The kit's notice across a whole row, blanks after its text.
Cell NoticeCell(int col) {
  const bool inText = col <= static_cast<int>(gKit.notice.size());
  return Cell{inText ? static_cast<std::uint8_t>(gKit.notice[col - 1]) : std::uint8_t{' '}, kNoticeAttr};
}

}  // namespace

void SoundBell() {
  ++gKit.bellsSounded;
  MarkDirty();
}

void ShowNotice(std::string_view text) {
  gKit.notice.assign(text.substr(0, kColumns - 1));
  for (int col = 1; col <= kColumns; ++col) PutCell(col, kNoticeRow, NoticeCell(col));
  MarkDirty();
}

void RefreshStatusLine() {
  if (!gKit.statusShown) return;
  gKit.statusCells.fill(Cell{' ', kStatusAttr});
  const SessionInfo& s = gKit.session;
  std::string top = " " + std::string(DoorUserName.view());
  if (!DoorUserLocation.empty()) top += " from " + std::string(DoorUserLocation.view());
  std::string speed = s.localLogin ? "Local" : std::to_string(s.lineSpeed) + " bps";
  PutStatusText(1, 1, top);
  PutStatusText(1, kColumns - static_cast<int>(speed.size()), speed);
  char bottom[96];
  std::snprintf(bottom, sizeof bottom, " Security %d   Time left %d min", s.securityLevel, MinutesLeft());
  PutStatusText(2, 1, bottom);
  std::string_view keys = "Alt-H hang up  Alt-U/D +/-5 min ";
  PutStatusText(2, kColumns + 1 - static_cast<int>(keys.size()), keys);
  MarkDirty();
}

// The local screen as the sysop sees it: the program's rows, the status line over rows 24 and 25 while
// it shows, and the kit's notice on its last row.
void ComposeLocalScreen() {
  gKit.localScreen = gKit.screen;
  if (!gKit.statusShown) return;
  for (int r = 0; r < kStatusRows; ++r) {
    for (int col = 1; col <= kColumns; ++col) {
      gKit.localScreen.at(col, kRows - kStatusRows + 1 + r) = gKit.statusCells[r * kColumns + (col - 1)];
    }
  }
  if (!gKit.notice.empty()) {
    for (int col = 1; col <= kColumns; ++col) gKit.localScreen.at(col, kRows) = NoticeCell(col);
  }
}

}  // namespace kit

void DoorStatusLine(int page) {
  if (gKit.statusShown && DoorStatusFrozen) return;
  // The kit has one page of status, shown for any page asked for.
  (void)page;
  gKit.statusShown = true;
  if (gKit.cursorRow > kit::kRows - kit::kStatusRows) gKit.cursorRow = kit::kRows - kit::kStatusRows;
  kit::RefreshStatusLine();
}

void DoorClrScr() {
  DoorTextAttr = kit::MakeAttr(3, 0);
  gKit.screen.Fill(kit::Cell{' ', DoorTextAttr});
  gKit.cellWrittenAt.fill(++gKit.cellWrites);
  gKit.notice.clear();
  gKit.cursorCol = 1;
  gKit.cursorRow = 1;
  ++gKit.screenClears;
  kit::MarkDirty();
  kit::RunChecks();
}

void DoorGotoXY(int column, int row) {
  gKit.cursorCol = std::clamp(column, 1, kit::kColumns);
  gKit.cursorRow = std::clamp(row, 1, kit::LastProgramRow());
  kit::MarkDirty();
}

void DoorTextColor(int colour) {
  DoorTextAttr = static_cast<std::uint8_t>((DoorTextAttr & 0x70) | (colour & 0x0F));
}

void DoorTextBackground(int colour) {
  DoorTextAttr = static_cast<std::uint8_t>((DoorTextAttr & 0x0F) | ((colour & 0x07) << 4));
}

void DoorOutput(std::string_view text) {
  kit::WriteAtCursor(text);
  kit::MarkDirty();
  kit::RunChecks();
}

void DoorOutput(char character) {
  DoorOutput(std::string_view(&character, 1));
}

void DoorOutput(std::int32_t number) {
  DoorOutput(std::string_view(DecimalText(number)));
}
