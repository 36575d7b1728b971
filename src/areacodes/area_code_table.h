// The two area-code files (bkzoemer.ctl, bkzoemer.dat), the nine local area codes and the zone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One 52-byte record of bkzoemer.dat.
struct LocalAreaCodeRecord {
  static constexpr std::size_t kSize = 52;
  std::int32_t AreaCode = 0;          // offset 0, without the leading zero
  std::int32_t LocalCodes[9] = {};    // offset 8, 0 means no entry
  static LocalAreaCodeRecord Decode(const std::uint8_t* bytes);
  void Encode(std::uint8_t* bytes) const;  // offsets 4 to 7 and 44 to 51 are written as zeros
};

// The text of a code from the table: the decimal text cut to 4, "0" in front, cut to 4 (20 gives 020).
std::string CodeText(std::int32_t code);

// Reads the own area code from the start of bkzoemer.ctl's first line (at most 4 characters) into
// CallContext. A failed open ends the program with the open's run-time error number.
void ReadOwnAreaCode();

// Finds the caller's record in bkzoemer.dat, fills LocalAreaCodes, blanks the grid rows and sets CallZone.
void LoadLocalAreaCodes();

// Writes the nine LocalAreaCodes at their places in the 3 by 3 grid, in the current colours.
void WriteLocalAreaCodes();
