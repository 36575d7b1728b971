// bkzoemer.dat to records and back, through the door's own record coding.
#include "bkzoemer_dat/dat_records.h"

#include <cstdint>

namespace datfile {
namespace {

constexpr std::size_t kUnusedRanges[][2] = {{4, 8}, {44, 52}};

bool UnusedBytesSet(const std::uint8_t* record) {
  for (const auto& range : kUnusedRanges) {
    for (std::size_t i = range[0]; i < range[1]; ++i) {
      if (record[i] != 0) return true;
    }
  }
  return false;
}

}  // namespace

DatContents DecodeDat(std::string_view bytes) {
  DatContents contents;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t whole = bytes.size() / LocalAreaCodeRecord::kSize;
  for (std::size_t k = 0; k < whole; ++k) {
    const std::uint8_t* record = data + k * LocalAreaCodeRecord::kSize;
    contents.records.push_back(LocalAreaCodeRecord::Decode(record));
    contents.unusedBytesSet.push_back(UnusedBytesSet(record));
  }
  contents.trailingBytes = bytes.size() % LocalAreaCodeRecord::kSize;
  return contents;
}

std::string EncodeDat(const std::vector<LocalAreaCodeRecord>& records) {
  std::string bytes(records.size() * LocalAreaCodeRecord::kSize, '\0');
  for (std::size_t k = 0; k < records.size(); ++k) {
    records[k].Encode(reinterpret_cast<std::uint8_t*>(bytes.data() + k * LocalAreaCodeRecord::kSize));
  }
  return bytes;
}

}  // namespace datfile
