#include "kit/bbsfiles/exitinfo.h"

#include <algorithm>

#include "kit/bbsfiles/record_fields.h"

namespace kit {

std::array<std::uint8_t, kExitInfoSize> ExitInfoRecord(std::span<const std::uint8_t> file) {
  std::array<std::uint8_t, kExitInfoSize> record{};
  std::copy_n(file.begin(), std::min(file.size(), kExitInfoSize), record.begin());
  return record;
}

TerminalType TerminalOf(const std::array<std::uint8_t, kExitInfoSize>& record) {
  if (record[ra::exitinfo::kAttribute2] & ra::exitinfo::kAttr2Avatar) return TerminalType::kAvatar;
  if (record[ra::exitinfo::kAttribute] & ra::exitinfo::kAttrAnsi) return TerminalType::kAnsi;
  return TerminalType::kPlain;
}

ExitInfoFields ReadExitInfo(const std::array<std::uint8_t, kExitInfoSize>& record) {
  ExitInfoFields fields;
  using namespace ra::exitinfo;
  fields.lineSpeed = Word(record, kLineSpeed);
  fields.userName = PascalText(record, kUserName);
  fields.location = PascalText(record, kLocation);
  fields.dataPhone = PascalText(record, kDataPhone);
  fields.securityLevel = Word(record, kSecurityLevel);
  fields.timesCalled = Int32(record, kTimesCalled);
  fields.loginTime = PascalText(record, kLoginTime);
  fields.timeLimit = Word(record, kTimeLimitOffset);
  fields.terminal = TerminalOf(record);
  return fields;
}

}  // namespace kit
