#include "kit/bbsfiles/record_fields.h"

#include <algorithm>

namespace kit {

std::string PascalText(std::span<const std::uint8_t> record, std::size_t offset, std::size_t slot) {
  if (offset >= record.size()) return {};
  std::size_t length = std::min<std::size_t>(record[offset], slot);
  length = std::min(length, record.size() - offset - 1);
  return std::string(reinterpret_cast<const char*>(record.data() + offset + 1), length);
}

std::uint16_t Word(std::span<const std::uint8_t> record, std::size_t offset) {
  if (offset + 2 > record.size()) return 0;
  return static_cast<std::uint16_t>(record[offset] | (record[offset + 1] << 8));
}

std::int32_t Int32(std::span<const std::uint8_t> record, std::size_t offset) {
  if (offset + 4 > record.size()) return 0;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | record[offset + i];
  return static_cast<std::int32_t>(value);
}

}  // namespace kit
