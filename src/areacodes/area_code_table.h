// The two area-code files beside the program and what is decided from them: bkzoemer.ctl (the BBS's own
// area code, first line) and bkzoemer.dat (52-byte records, each an area code and the nine area codes
// local to it); the nine LocalAreaCodes of the caller's area, their grid on the screen, and CallZone.
// The caller's area code is set by others (start-up, the area-code change); the tariff reads the zone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One 52-byte record of bkzoemer.dat; integers little-endian.
struct LocalAreaCodeRecord {
  static constexpr std::size_t kSize = 52;
  std::int32_t AreaCode = 0;        // offset 0, without the leading zero (20 for 020)
  std::int32_t LocalCodes[9] = {};  // offset 8 + 4 * (k - 1) for entry k, 0 means no entry
  static LocalAreaCodeRecord Decode(const std::uint8_t* bytes);  // reads kSize bytes
  void Encode(std::uint8_t* bytes) const;  // writes kSize bytes; offsets 4 to 7 and 44 to 51 as zeros
};

// The text of a code from the table: the decimal text cut to 4, "0" in front, cut to 4 (20 gives 020,
// 111 gives 0111, 0 gives 00, 1234 gives 0123).
std::string CodeText(std::int32_t code);

// Reads the own area code from the start of bkzoemer.ctl's first line in DoorProgramDir (at most 4
// characters) into CallContext. A failed open ends the program with the open's run-time error number.
void ReadOwnAreaCode();

// Finds the caller's record in bkzoemer.dat, fills LocalAreaCodes, blanks the grid rows (background 0)
// and sets CallZone. Missing file: run-time error 103; short last record: 100.
void LoadLocalAreaCodes();

// Writes the nine LocalAreaCodes at their places in the 3 by 3 grid (columns 59, 64, 69 of rows 14 to
// 16), column by column, in the current colours.
void WriteLocalAreaCodes();
