// The fields of the BBS's binary records (CONFIG.RA, EXITINFO.BBS): the one place their texts and
// numbers are decoded. A text is a Pascal String[n]: a length byte and the characters; numbers are
// little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/ra_records.h"

namespace kit {

// A Pascal String[slot] at `offset`: the length byte, then that many characters. A length larger than
// the slot is cut to the slot; bytes past the end of `record` count as absent.
std::string PascalText(std::span<const std::uint8_t> record, std::size_t offset, std::size_t slot);
inline std::string PascalText(std::span<const std::uint8_t> record, ra::TextField field) {
  return PascalText(record, field.offset, field.slot);
}
// Little-endian numbers at `offset` (0 where the record ends before them).
std::uint16_t Word(std::span<const std::uint8_t> record, std::size_t offset);
std::int32_t Int32(std::span<const std::uint8_t> record, std::size_t offset);

}  // namespace kit
