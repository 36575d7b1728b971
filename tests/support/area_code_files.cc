#include "support/area_code_files.h"

#include "support/ra_files.h"

namespace test {

std::vector<std::uint8_t> BuildAreaCodeTable(const std::vector<AreaCodeEntry>& entries, std::uint8_t filler) {
  std::vector<std::uint8_t> bytes;
  for (const AreaCodeEntry& entry : entries) {
    Bytes record(52, filler);
    PutInt32(record, 0, entry.areaCode);
    for (int k = 0; k < 9; ++k) PutInt32(record, 8 + 4 * k, entry.localCodes[k]);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::string AreaCodeDat(const std::vector<AreaRecord>& records) {
  std::vector<AreaCodeEntry> entries;
  for (const AreaRecord& r : records) {
    AreaCodeEntry entry;
    entry.areaCode = r.areaCode;
    for (std::size_t k = 0; k < r.localCodes.size() && k < 9; ++k) entry.localCodes[k] = r.localCodes[k];
    entries.push_back(entry);
  }
  const std::vector<std::uint8_t> bytes = BuildAreaCodeTable(entries, 0);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace test
