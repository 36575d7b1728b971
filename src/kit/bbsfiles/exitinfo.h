// EXITINFO.BBS, RemoteAccess 2.x's session record (2363 bytes; a BBS may write a longer file): the
// fields of the caller's user record that the kit uses. Writing it back is exitinfo_writeback.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/ra_records.h"
#include "kit/terminal/terminal_type.h"

namespace kit {

inline constexpr std::size_t kExitInfoSize = ra::exitinfo::kSize;
inline constexpr std::size_t kTimeLimitOffset = ra::exitinfo::kTimeLimit;

struct ExitInfoFields {
  std::uint16_t lineSpeed = 0;      // offset 0, 0 in a local login
  std::string userName;             // 241, String[35]
  std::string location;             // 277, String[25]
  std::string dataPhone;            // 628, String[15]
  std::uint16_t securityLevel = 0;  // 691
  std::int32_t timesCalled = 0;     // 697
  std::string loginTime;            // 1278, String[5]
  std::uint16_t timeLimit = 0;      // 1293, minutes
  TerminalType terminal = TerminalType::kPlain;
};
// The first kExitInfoSize bytes of `file`, the rest zero.
std::array<std::uint8_t, kExitInfoSize> ExitInfoRecord(std::span<const std::uint8_t> file);
ExitInfoFields ReadExitInfo(const std::array<std::uint8_t, kExitInfoSize>& record);
// Attribute2 (676) bit 1 asks for AVATAR/0; else Attribute (675) bit 3 for ANSI; else plain text.
TerminalType TerminalOf(const std::array<std::uint8_t, kExitInfoSize>& record);

}  // namespace kit
