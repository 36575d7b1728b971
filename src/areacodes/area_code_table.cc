// Placeholder.
#include "areacodes/area_code_table.h"
LocalAreaCodeRecord LocalAreaCodeRecord::Decode(const std::uint8_t*) { return {}; }
void LocalAreaCodeRecord::Encode(std::uint8_t*) const {}
std::string CodeText(std::int32_t) { return {}; }
void ReadOwnAreaCode() {}
void LoadLocalAreaCodes() {}
void WriteLocalAreaCodes() {}
