#include "layout/bill_writes.h"

#include <string>

#include "kit/session/door.h"

using namespace layout;

void WriteAt(int column, int row, std::string_view text) {
  DoorGotoXY(column, row);
  DoorOutput(text);
}

void WriteAt(Place place, std::string_view text) {
  WriteAt(place.column, place.row, text);
}

void WriteTimeOfDay(std::string_view text) {
  WriteAt(kHoursColumn, kTimeOfDayRow, text);
}
void WriteTimeOfDayHours(std::string_view text) {
  WriteAt(kHoursColumn, kTimeOfDayRow, text);
}
void WriteTimeOfDayMinutes(std::string_view text) {
  WriteAt(kMinutesColumn, kTimeOfDayRow, text);
}
void WriteTimeOfDaySeconds(std::string_view text) {
  WriteAt(kSecondsColumn, kTimeOfDayRow, text);
}

void WriteOnlineHours(std::string_view text) {
  WriteAt(kHoursColumn, kOnlineRow, text);
}
void WriteOnlineMinutes(std::string_view text) {
  WriteAt(kMinutesColumn, kOnlineRow, text);
}
void WriteOnlineSeconds(std::string_view text) {
  WriteAt(kSecondsColumn, kOnlineRow, text);
}
void WriteOnlineColons() {
  WriteAt(kFirstColonColumn, kOnlineRow, ":");
  WriteAt(kSecondColonColumn, kOnlineRow, ":");
}

void WriteTicksAndAmount(std::string_view count, std::string_view price) {
  WriteAt(kAmount, std::string(kAmountWidth, ' '));
  WriteAt(kTicks, count);
  if (count.size() < kTicksWidth) DoorOutput(std::string(kTicksWidth - count.size(), ' '));
  WriteAt(kAmount, price);
}

void WriteAreaCodesTitle() {
  WriteAt(kAreaCodesTitle, "  Lokale Netnummers");
}

void WriteAreaCodeGrid(const std::array<BoundedText<4>, 9>& codes) {
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < kGridRows; ++row) {
      const BoundedText<4>& code = codes[row * 3 + column];
      if (code.empty()) continue;  // nothing to write, and no cursor move for it either
      WriteAt(kGridColumns[column], kGridFirstRow + row, code.view());
    }
  }
}

void BlankAreaCodeGrid() {
  DoorTextBackground(0);
  const std::string blank(kGridBlankWidth, ' ');
  for (int row = kGridFirstRow; row < kGridFirstRow + kGridRows; ++row) WriteAt(kGridBlankColumn, row, blank);
}

void WriteAreaCodePrompt() {
  WriteAt(kPrompt, "Wat is het nieuwe netnummer : ");
}

void BlankAreaCodePrompt() {
  WriteAt(kPrompt, std::string(kPromptWidth, ' '));
}
