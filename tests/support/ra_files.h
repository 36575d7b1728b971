// The BBS's files as bytes, built in code for the tests: CONFIG.RA, EXITINFO.BBS, DORINFO1.DEF,
// DOOR32.SYS. Offsets are those of RemoteAccess 2.x; texts are a length byte and the characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test {

using Bytes = std::vector<std::uint8_t>;

// Puts a length-prefixed text at `offset` (the length byte as given, the characters after it).
void PutPascal(Bytes& record, std::size_t offset, std::string_view text);
void PutPascalWithLength(Bytes& record, std::size_t offset, std::uint8_t lengthByte, std::string_view chars);
void PutWord(Bytes& record, std::size_t offset, std::uint16_t value);
void PutInt32(Bytes& record, std::size_t offset, std::int32_t value);

struct ConfigRa {
  std::uint16_t version = 0x0262;
  std::string systemName = "De Zoemer BBS";
  std::string logPath;  // as the BBS stores it (a DOS or host path)
  Bytes Build() const;  // 6331 bytes
};

struct ExitInfo {
  std::uint16_t lineSpeed = 0;  // 0: local
  std::string userName = "Rir de Zezez";
  std::string location = "Amsterdam";
  std::string dataPhone = "020-1234567";
  std::uint8_t attribute = 0x08;   // bit 3: ANSI
  std::uint8_t attribute2 = 0x00;  // bit 1: AVATAR/0
  std::uint16_t securityLevel = 20;
  std::int32_t timesCalled = 7;
  std::string loginTime = "14:05";
  std::string loginDate = "03-05-98";
  std::uint16_t timeLimit = 60;
  Bytes Build() const;  // 2363 bytes
};

struct Dorinfo {
  std::string bbsName = "De Zoemer BBS";
  std::string comPort = "COM1";  // COM0: a local login
  std::string baud = "38400 BAUD,N,8,1";
  std::string firstName = "Rir";
  std::string lastName = "de Zezez";
  std::string location = "Amsterdam";
  int graphics = 1;
  int securityLevel = 20;
  int minutesLeft = 45;
  std::string Build() const;  // 13 lines, CR LF
};

struct Door32 {
  int commType = 2;  // 0 local, 1 serial, 2 telnet
  long handle = 0;
  int emulation = 1;
  int minutesLeft = 45;
  std::string Build() const;  // 11 lines, CR LF
};

}  // namespace test
