// The BBS files laid out byte by byte: length-prefixed texts, little-endian numbers, CR LF lines.
#include "formats/bbs_file_bytes.h"

#include <cstring>
#include <string_view>

namespace bbsfiles {

void PutPascalWithLength(Bytes& record, std::size_t offset, std::uint8_t lengthByte, std::string_view chars) {
  record.at(offset) = lengthByte;
  if (!chars.empty()) {
    record.at(offset + chars.size());  // throws when the characters would run past the record
    std::memcpy(&record[offset + 1], chars.data(), chars.size());
  }
}

void PutPascal(Bytes& record, std::size_t offset, std::string_view text) {
  PutPascalWithLength(record, offset, static_cast<std::uint8_t>(text.size()), text);
}

namespace {
// A text cut to its slot.
void PutField(Bytes& record, ra::TextField field, std::string_view text) {
  PutPascal(record, field.offset, text.substr(0, field.slot));
}
}  // namespace

void PutWord(Bytes& record, std::size_t offset, std::uint16_t value) {
  record.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
  record.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PutInt32(Bytes& record, std::size_t offset, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) record.at(offset + i) = static_cast<std::uint8_t>(u >> (8 * i));
}

Bytes ConfigRa::Build() const {
  Bytes record(kConfigRaSize, 0);
  PutWord(record, ra::config::kVersion, version);
  PutField(record, ra::config::kSystemName, systemName);
  PutField(record, ra::config::kSysopName, sysopName);
  PutField(record, ra::config::kLogPath, logPath);
  return record;
}

Bytes ExitInfo::Build() const {
  Bytes record(kExitInfoSize, 0);
  using namespace ra::exitinfo;
  PutWord(record, kLineSpeed, lineSpeed);
  PutField(record, kUserName, userName);
  PutField(record, kLocation, location);
  PutField(record, kDataPhone, dataPhone);
  record[kAttribute] = attribute;
  record[kAttribute2] = attribute2;
  PutWord(record, kSecurityLevel, securityLevel);
  PutInt32(record, kTimesCalled, timesCalled);
  PutField(record, kLoginTime, loginTime);
  PutField(record, kLoginDate, loginDate);
  PutWord(record, kTimeLimit, timeLimit);
  record[kDoesAvatar] = doesAvatar;
  return record;
}

namespace {

std::string DosLines(const std::string* lines, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += lines[i] + "\r\n";
  return out;
}

}  // namespace

std::string Dorinfo::Build() const {
  const std::string lines[] = {bbsName,
                               sysopFirstName,
                               sysopLastName,
                               comPort,
                               baud,
                               "0",
                               firstName,
                               lastName,
                               location,
                               std::to_string(graphics),
                               std::to_string(securityLevel),
                               std::to_string(minutesLeft),
                               "-1"};
  return DosLines(lines, std::size(lines));
}

std::string Door32::Build() const {
  const std::string lines[] = {std::to_string(commType),
                               std::to_string(handle),
                               "38400",
                               "De Zoemer BBS 2.62",
                               "1",
                               "Rir de Zezez",
                               "Rir",
                               "20",
                               std::to_string(minutesLeft),
                               std::to_string(emulation),
                               "1"};
  return DosLines(lines, std::size(lines));
}

}  // namespace bbsfiles
