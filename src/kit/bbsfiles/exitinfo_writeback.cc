#include "kit/bbsfiles/exitinfo_writeback.h"

#include <algorithm>

#include "kit/bbsfiles/exitinfo.h"
#include "kit/bbsfiles/record_fields.h"

namespace kit {

std::vector<std::uint8_t> ExitInfoForBbs(std::span<const std::uint8_t> original, int extraMinutes) {
  std::vector<std::uint8_t> bytes(original.begin(), original.end());
  if (extraMinutes == 0 || bytes.size() < kTimeLimitOffset + 2) return bytes;
  const int limit = std::clamp(static_cast<int>(Word(bytes, kTimeLimitOffset)) + extraMinutes, 0, 0xFFFF);
  bytes[kTimeLimitOffset] = static_cast<std::uint8_t>(limit & 0xFF);
  bytes[kTimeLimitOffset + 1] = static_cast<std::uint8_t>(limit >> 8);
  return bytes;
}

bool ReplaceFileAtomically(const std::string& hostPath, std::span<const std::uint8_t> bytes,
                           std::string& error, IoFaultCountdown* faults) {
  dos::ReplaceOptions options;
  options.mustExist = true;
  options.removeStaleTemporaries = true;
  options.faults = faults;
  return dos::ReplaceFile(hostPath, bytes, options, error);
}

}  // namespace kit
