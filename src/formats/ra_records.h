// The layout of RemoteAccess 2.x's binary session files, in one place for the kit that reads them, the
// door that reads CONFIG.RA itself, and the tools and tests that write them: byte offsets from 0, texts
// as a length byte and the characters (a Pascal String[n] takes n + 1 bytes), numbers little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ra {

// A text field: where its length byte stands and how many characters the slot holds.
struct TextField {
  std::size_t offset;
  std::size_t slot;
};

// CONFIG.RA: one record of 6331 bytes.
namespace config {
inline constexpr std::size_t kSize = 6331;
inline constexpr std::size_t kVersion = 0;  // word: 0x200 for RemoteAccess 2.00
inline constexpr TextField kSystemName{1258, 30};
inline constexpr TextField kSysopName{1374, 35};
inline constexpr TextField kLogPath{1410, 60};
inline constexpr std::uint16_t kLowestVersion = 0x200;
}  // namespace config

// EXITINFO.BBS: the session record, 2363 bytes (a BBS may write a longer file).
namespace exitinfo {
inline constexpr std::size_t kSize = 2363;
inline constexpr std::size_t kLineSpeed = 0;  // word, 0 in a local login
inline constexpr TextField kUserName{241, 35};
inline constexpr TextField kLocation{277, 25};
inline constexpr TextField kDataPhone{628, 15};
inline constexpr std::size_t kAttribute = 675;      // byte: bit 1 clear screen, 2 more prompt, 3 ANSI
inline constexpr std::size_t kAttribute2 = 676;     // byte: bit 0 hot keys, 1 AVATAR/0
inline constexpr std::size_t kSecurityLevel = 691;  // word
inline constexpr std::size_t kTimesCalled = 697;    // int32
inline constexpr TextField kLoginTime{1278, 5};     // "HH:MM"
inline constexpr TextField kLoginDate{1284, 8};     // "MM-DD-YY"
inline constexpr std::size_t kTimeLimit = 1293;     // word, minutes
inline constexpr std::size_t kDoesAvatar = 2275;    // byte: the session's second AVATAR flag

inline constexpr std::uint8_t kAttrClearScreen = 0x02;
inline constexpr std::uint8_t kAttrMorePrompt = 0x04;
inline constexpr std::uint8_t kAttrAnsi = 0x08;
inline constexpr std::uint8_t kAttr2HotKeys = 0x01;
inline constexpr std::uint8_t kAttr2Avatar = 0x02;
}  // namespace exitinfo

}  // namespace ra
