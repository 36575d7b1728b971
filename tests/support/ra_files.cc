#include "support/ra_files.h"

#include <cstring>

namespace test {

void PutPascalWithLength(Bytes& record, std::size_t offset, std::uint8_t lengthByte, std::string_view chars) {
  record.at(offset) = lengthByte;
  std::memcpy(&record.at(offset + 1), chars.data(), chars.size());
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
  Bytes record(6331, 0);
  PutWord(record, 0, version);
  PutPascal(record, 1258, systemName.substr(0, 30));
  PutPascal(record, 1410, logPath.substr(0, 60));
  return record;
}

Bytes ExitInfo::Build() const {
  Bytes record(2363, 0);
  PutWord(record, 0, lineSpeed);
  PutPascal(record, 241, userName.substr(0, 35));
  PutPascal(record, 277, location.substr(0, 25));
  PutPascal(record, 628, dataPhone.substr(0, 15));
  record[675] = attribute;
  record[676] = attribute2;
  PutWord(record, 691, securityLevel);
  PutInt32(record, 697, timesCalled);
  PutPascal(record, 1278, loginTime.substr(0, 5));
  PutPascal(record, 1284, loginDate.substr(0, 8));
  PutWord(record, 1293, timeLimit);
  return record;
}

std::string Dorinfo::Build() const {
  const std::string lines[] = {bbsName,  "Sysop",   "Op",     comPort,       baud,
                               "0",      firstName, lastName, location,      std::to_string(graphics),
                               std::to_string(securityLevel), std::to_string(minutesLeft), "-1"};
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::string Door32::Build() const {
  const std::string lines[] = {std::to_string(commType), std::to_string(handle), "38400", "De Zoemer BBS 2.62",
                               "1", "Rir de Zezez", "Rir", "20", std::to_string(minutesLeft),
                               std::to_string(emulation), "1"};
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace test
