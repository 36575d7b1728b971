#include "support/area_code_files.h"

#include "support/ra_files.h"

namespace test {

std::vector<std::uint8_t> BuildAreaCodeTable(std::initializer_list<AreaCodeEntry> entries,
                                             std::uint8_t filler) {
  std::vector<std::uint8_t> bytes;
  for (const AreaCodeEntry& entry : entries) {
    Bytes record(52, filler);
    PutInt32(record, 0, entry.areaCode);
    for (int k = 0; k < 9; ++k) PutInt32(record, 8 + 4 * k, entry.localCodes[k]);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

}  // namespace test
