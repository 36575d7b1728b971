// The record of bkzoemer.dat and the text of a code from it: the file format alone, without the kit or
// the program's state, so that the tools that write and check the table share it with the door.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
