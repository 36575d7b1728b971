// The BBS's session files as bytes, for whoever has to write them: the sample-node generator and the
// tests. Offsets are those of RemoteAccess 2.x (CONFIG.RA 6331 bytes, EXITINFO.BBS 2363 bytes); texts
// are a length byte and the characters, numbers little-endian. Reading them is the door kit's business.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ra_records.h"

namespace bbsfiles {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kConfigRaSize = ra::config::kSize;
inline constexpr std::size_t kExitInfoSize = ra::exitinfo::kSize;

// EXITINFO.BBS Attribute and Attribute2 bits.
using ra::exitinfo::kAttr2Avatar;
using ra::exitinfo::kAttr2HotKeys;
using ra::exitinfo::kAttrAnsi;
using ra::exitinfo::kAttrClearScreen;
using ra::exitinfo::kAttrMorePrompt;

// Puts a length-prefixed text at `offset` (the length byte as given, the characters after it).
void PutPascal(Bytes& record, std::size_t offset, std::string_view text);
void PutPascalWithLength(Bytes& record, std::size_t offset, std::uint8_t lengthByte, std::string_view chars);
void PutWord(Bytes& record, std::size_t offset, std::uint16_t value);
void PutInt32(Bytes& record, std::size_t offset, std::int32_t value);

struct ConfigRa {
  std::uint16_t version = 0x0262;
  std::string systemName = "De Zoemer BBS";  // offset 1258, String[30]
  std::string sysopName;                     // offset 1374, String[35]
  std::string logPath;  // offset 1410, String[60]: as the BBS stores it (a DOS or host path)
  Bytes Build() const;  // 6331 bytes
};

struct ExitInfo {
  std::uint16_t lineSpeed = 0;  // 0: local
  std::string userName = "Rir de Zezez";
  std::string location = "Amsterdam";
  std::string dataPhone = "020-1234567";
  std::uint8_t attribute = kAttrAnsi;
  std::uint8_t attribute2 = 0x00;
  std::uint16_t securityLevel = 20;
  std::int32_t timesCalled = 7;
  std::string loginTime = "14:05";     // HH:MM
  std::string loginDate = "03-05-98";  // MM-DD-YY
  std::uint16_t timeLimit = 60;        // minutes
  std::uint8_t doesAvatar = 0;         // offset 2275: the session's second AVATAR flag
  Bytes Build() const;                 // 2363 bytes
};

struct Dorinfo {
  std::string bbsName = "De Zoemer BBS";
  std::string sysopFirstName = "Sysop";
  std::string sysopLastName = "Op";
  std::string comPort = "COM1";  // COM0: a local login
  std::string baud = "38400 BAUD,N,8,1";
  std::string firstName = "Rir";
  std::string lastName = "de Zezez";
  std::string location = "Amsterdam";
  int graphics = 1;  // 1 ANSI, 0 none
  int securityLevel = 20;
  int minutesLeft = 45;
  std::string Build() const;  // 13 lines, CR LF
};

struct Door32 {
  int commType = 2;  // 0 local, 1 serial, 2 telnet
  long handle = 0;
  int emulation = 1;  // 0 ASCII, 1 ANSI, 2 AVATAR
  int minutesLeft = 45;
  std::string Build() const;  // 11 lines, CR LF
};

}  // namespace bbsfiles
