// bkzoemer.ctl and bkzoemer.dat as bytes, built in code for the tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct AreaCodeEntry {
  std::int32_t areaCode = 0;
  std::array<std::int32_t, 9> localCodes{};
};

// The 52-byte records, one after the other; the unused bytes (offsets 4 to 7 and 44 to 51) hold
// `filler`, which the reader must not look at.
std::vector<std::uint8_t> BuildAreaCodeTable(const std::vector<AreaCodeEntry>& entries,
                                             std::uint8_t filler = 0xA5);

// The same records, zero in the unused bytes, as a file's contents; each record an area code and up to
// nine local codes, numbers without their leading zero ({20, {20, 23, 75}}).
struct AreaRecord {
  std::int32_t areaCode;
  std::vector<std::int32_t> localCodes;
};
std::string AreaCodeDat(const std::vector<AreaRecord>& records);

}  // namespace test
