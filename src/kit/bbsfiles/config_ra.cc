#include "kit/bbsfiles/config_ra.h"

#include <algorithm>

#include "kit/bbsfiles/record_fields.h"

namespace kit {

ConfigRaFields ReadConfigRa(std::span<const std::uint8_t> file) {
  const std::span<const std::uint8_t> record = file.first(std::min(file.size(), kConfigRaSize));
  ConfigRaFields fields;
  fields.version = Word(record, ra::config::kVersion);
  fields.systemName = PascalText(record, ra::config::kSystemName);
  fields.logPath = PascalText(record, ra::config::kLogPath);
  return fields;
}

}  // namespace kit
