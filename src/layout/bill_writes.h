// The writes onto the bill: every text the program puts on the screen goes through one of these, each
// at its place from bill_layout.h, in the colours in force (the caller sets them). The drawing of the
// whole bill and the price box uses WriteAt with the places named there; the parts that keep the bill
// current afterwards (the meter, the online clock, the area codes) use the named writes below.
#pragma once

#include <array>
#include <string_view>

#include "dos/bounded_text.h"
#include "layout/bill_layout.h"

// A cursor move and a write, both through the door kit.
void WriteAt(int column, int row, std::string_view text);
void WriteAt(layout::Place place, std::string_view text);

// The time of day on row 14: whole (HH:MM:SS) or one two-digit field of it.
void WriteTimeOfDay(std::string_view text);
void WriteTimeOfDayHours(std::string_view text);
void WriteTimeOfDayMinutes(std::string_view text);
void WriteTimeOfDaySeconds(std::string_view text);

// The time online on row 16: one two-digit field, or the two colons between them.
void WriteOnlineHours(std::string_view text);
void WriteOnlineMinutes(std::string_view text);
void WriteOnlineSeconds(std::string_view text);
void WriteOnlineColons();

// The tick count and the amount on row 18: the amount field cleared, the count written with spaces up
// to column 24 (which clear what a longer earlier count left), then the amount.
void WriteTicksAndAmount(std::string_view count, std::string_view price);

// The panel's title "  Lokale Netnummers".
void WriteAreaCodesTitle();
// The nine local area codes in their 3 by 3 grid, column by column; an empty entry writes nothing.
void WriteAreaCodeGrid(const std::array<BoundedText<4>, 9>& codes);
// The grid's three rows blanked on background 0, so that the codes are written on empty cells.
void BlankAreaCodeGrid();

// The area-code prompt on row 22, with the cursor left where the field begins; and its row blanked.
void WriteAreaCodePrompt();
void BlankAreaCodePrompt();
