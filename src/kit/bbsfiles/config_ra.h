// CONFIG.RA, RemoteAccess 2.x's configuration record (6331 bytes): the fields the kit and the door use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/ra_records.h"

namespace kit {

inline constexpr std::size_t kConfigRaSize = ra::config::kSize;
inline constexpr std::uint16_t kLowestRaVersion = ra::config::kLowestVersion;

struct ConfigRaFields {
  std::uint16_t version = 0;  // offset 0
  std::string systemName;     // offset 1258, String[30]
  std::string logPath;        // offset 1410, String[60], as the BBS stores it (a DOS path)
};
// The fields of the first record of `file` (a shorter file has the rest absent).
ConfigRaFields ReadConfigRa(std::span<const std::uint8_t> file);

}  // namespace kit
