// Where everything stands on the bill, named once: the sheet and its fixed texts, the fields the meter
// keeps current, the right-hand panel with the area-code grid and the menu hints, the price box that
// covers the panel, and the area-code prompt. Positions are (column, row), both from 1, on the 80 by 25
// screen; the program draws on rows 1 to 23 only (rows 24 and 25 hold the kit's local status line).
#pragma once

namespace layout {

struct Place {
  int column;
  int row;
};

// The sheet of paper on the left, columns 1 to 50: a white top band (rows 3 to 6), the light grey
// address band (7 to 10), the separator (11), the green bill body (12 to 19) and a white bottom band (20).
inline constexpr int kSheetLeft = 1;
inline constexpr int kSheetRight = 50;
inline constexpr int kTopBandFirstRow = 3, kTopBandLastRow = 6;
inline constexpr int kAddressFirstRow = 7, kAddressLastRow = 10;
inline constexpr int kSeparatorRow = 11;
inline constexpr int kBodyFirstRow = 12, kBodyLastRow = 19;
inline constexpr int kBottomBandRow = 20;

// The sheet's texts.
inline constexpr Place kTitle{2, 1};        // "Uw rekening van "
inline constexpr Place kSystemName{18, 1};  // the BBS's name
inline constexpr Place kLogo{14, 3};        // three lines, rows 3 to 5
inline constexpr Place kDate{32, 7};        // "datum: " and the date
inline constexpr Place kUserName{3, 8};
inline constexpr Place kLocation{3, 9};
inline constexpr Place kPhone{3, 10};             // "tel.nr." and the data phone
inline constexpr Place kDescriptionLabel{4, 12};  // "omschrijving ... bedrag"
inline constexpr Place kTimeOfDayLabel{12, 14};   // "tijd  :"
inline constexpr Place kStartLabel{12, 15};       // "start :"
inline constexpr Place kOnlineLabel{12, 16};      // "online:"
inline constexpr Place kStartTime{20, 15};        // the login time HH:MM:SS
inline constexpr Place kTicksLabel{4, 18};        // "aantal tikken:       x  0,17"
inline constexpr Place kCallsLine{3, 23};         // "U heeft ... al N keer gebeld"

// The fields the meter keeps current, in the bill's body.
inline constexpr int kTimeOfDayRow = 14;  // HH:MM:SS from column 20
inline constexpr int kOnlineRow = 16;     // HH:MM:SS from column 20
inline constexpr int kHoursColumn = 20, kFirstColonColumn = 22, kMinutesColumn = 23;
inline constexpr int kSecondColonColumn = 25, kSecondsColumn = 26;
inline constexpr Place kTicks{22, 18};  // the count, padded with spaces to column 24
inline constexpr int kTicksWidth = 3;   // the "x" of the label stands in column 25
inline constexpr Place kAmount{42, 18};
inline constexpr int kAmountWidth = 6;

// The right-hand panel, columns 52 to 79: the product texts, the frame around the local area codes
// (rows 11 to 17) and the menu hints (rows 18 to 20).
inline constexpr int kPanelLeft = 52;
inline constexpr int kPanelWidth = 28;  // to column 79
inline constexpr int kPanelTop = 11;
inline constexpr int kAreaFrameBottom = 17;
inline constexpr Place kProductName{55, 3};  // " Belkostenzoemer V4.00"
inline constexpr Place kCredits{55, 5};      // three lines, on rows 5, 7 and 9
inline constexpr int kCreditsRowStep = 2;
inline constexpr Place kAreaCodesTitle{56, 12};  // "  Lokale Netnummers"
inline constexpr int kGridColumns[3] = {59, 64, 69};
inline constexpr int kGridFirstRow = 14;  // rows 14 to 16
inline constexpr int kGridRows = 3;
inline constexpr int kGridBlankColumn = 55;  // the grid's rows are blanked from column 55 to 74
inline constexpr int kGridBlankWidth = 20;
inline constexpr Place kMenuHints{55, 18};  // three lines, rows 18 to 20

// The price box over the panel: its frame on rows 11 to 22, its lines at column 53 of rows 12 to 21.
inline constexpr int kPriceBoxBottom = 22;
inline constexpr Place kPriceLines{53, 12};

// The area-code prompt and its field on row 22, blanked over 37 columns afterwards.
inline constexpr Place kPrompt{7, 22};
inline constexpr int kPromptWidth = 37;

}  // namespace layout
