// One area code as a sysop writes it in a table (as dialled: "020", "0111") and the number that
// bkzoemer.dat holds for it (20, 111). The door turns the number back into text by its own code-text
// rule (areacodes/area_code_record.h), so only 1 to 999 come back as they were written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datfile {

// The number for `written`; false with a sysop-readable `problem` when it is no area code as dialled.
bool ParseCode(std::string_view written, std::int32_t& number, std::string& problem);

// True when a table can hold `number`, so that listing and compiling gives back the same number.
bool TableCanWrite(std::int32_t number);

// A table's placeholder for an empty place among the nine local area codes (number 0).
inline constexpr std::string_view kEmptyPlace = "-";

}  // namespace datfile
