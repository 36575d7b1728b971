#include "formats/area_code_record.h"

#include "dos/bounded_text.h"

namespace {

constexpr std::size_t kCodeLength = 4;

std::int32_t GetInt32(const std::uint8_t* bytes) {
  const std::uint32_t value =
      static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
      static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return static_cast<std::int32_t>(value);
}

void PutInt32(std::uint8_t* bytes, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

}  // namespace

LocalAreaCodeRecord LocalAreaCodeRecord::Decode(const std::uint8_t* bytes) {
  LocalAreaCodeRecord record;
  record.AreaCode = GetInt32(bytes);
  for (int k = 0; k < 9; ++k) record.LocalCodes[k] = GetInt32(bytes + 8 + 4 * k);
  return record;
}

void LocalAreaCodeRecord::Encode(std::uint8_t* bytes) const {
  for (std::size_t i = 0; i < kSize; ++i) bytes[i] = 0;
  PutInt32(bytes, AreaCode);
  for (int k = 0; k < 9; ++k) PutInt32(bytes + 8 + 4 * k, LocalCodes[k]);
}

std::string CodeText(std::int32_t code) {
  std::string text(1, '0');
  text += DecimalText(code).substr(0, kCodeLength);
  text.resize(kCodeLength < text.size() ? kCodeLength : text.size());
  return text;
}
