// The BBS files laid out byte by byte: length-prefixed texts, little-endian numbers, CR LF lines.
#include "bbsfiles/bbs_file_bytes.h"

#include <cstring>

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
  PutWord(record, 0, version);
  PutPascal(record, 1258, std::string_view(systemName).substr(0, 30));
  PutPascal(record, 1374, std::string_view(sysopName).substr(0, 35));
  PutPascal(record, 1410, std::string_view(logPath).substr(0, 60));
  return record;
}

Bytes ExitInfo::Build() const {
  Bytes record(kExitInfoSize, 0);
  PutWord(record, 0, lineSpeed);
  PutPascal(record, 241, std::string_view(userName).substr(0, 35));
  PutPascal(record, 277, std::string_view(location).substr(0, 25));
  PutPascal(record, 628, std::string_view(dataPhone).substr(0, 15));
  record[675] = attribute;
  record[676] = attribute2;
  PutWord(record, 691, securityLevel);
  PutInt32(record, 697, timesCalled);
  PutPascal(record, 1278, std::string_view(loginTime).substr(0, 5));
  PutPascal(record, 1284, std::string_view(loginDate).substr(0, 8));
  PutWord(record, 1293, timeLimit);
  record[2275] = doesAvatar;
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
