#include "kit/bbsfiles/drop_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "dos/dos_path.h"
#include "kit/bbsfiles/door32_sys.h"
#include "kit/bbsfiles/dorinfo_def.h"
#include "kit/bbsfiles/drop_file_fields.h"

namespace kit {
namespace {

constexpr std::size_t kMaxDropFileBytes = 16 * 1024 * 1024;  // far beyond any real drop file

using dropfile::Line;

// The leading number of a line within [low, high], or -1.
long NumberOr(std::string_view line, long low, long high) {
  return dropfile::LeadingNumber(line, low, high).value_or(-1);
}

int MinutesFrom(std::string_view line) {
  return dropfile::Minutes(dropfile::LeadingNumber(line, 0, std::numeric_limits<long>::max())).value_or(-1);
}

}  // namespace

std::string PascalText(std::span<const std::uint8_t> record, std::size_t offset, std::size_t slot) {
  if (offset >= record.size()) return {};
  std::size_t length = std::min<std::size_t>(record[offset], slot);
  length = std::min(length, record.size() - offset - 1);
  return std::string(reinterpret_cast<const char*>(record.data() + offset + 1), length);
}

std::uint16_t Word(std::span<const std::uint8_t> record, std::size_t offset) {
  if (offset + 2 > record.size()) return 0;
  return static_cast<std::uint16_t>(record[offset] | (record[offset + 1] << 8));
}

std::int32_t Int32(std::span<const std::uint8_t> record, std::size_t offset) {
  if (offset + 4 > record.size()) return 0;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | record[offset + i];
  return static_cast<std::int32_t>(value);
}

ConfigRaFields ParseConfigRa(std::span<const std::uint8_t> file) {
  const std::span<const std::uint8_t> record = file.first(std::min(file.size(), kConfigRaSize));
  ConfigRaFields fields;
  fields.version = Word(record, ra::config::kVersion);
  fields.systemName = PascalText(record, ra::config::kSystemName);
  fields.logPath = PascalText(record, ra::config::kLogPath);
  return fields;
}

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

ExitInfoFields ParseExitInfo(const std::array<std::uint8_t, kExitInfoSize>& record) {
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

std::vector<std::string_view> DropFileLineViews(std::string_view text, std::size_t maxLines) {
  if (const std::size_t eof = text.find('\x1A'); eof != std::string_view::npos) text = text.substr(0, eof);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size() && lines.size() < maxLines) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t");
    lines.push_back(first == std::string_view::npos ? std::string_view()
                                                    : line.substr(first, last - first + 1));
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;  // CR LF is one line end
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> DropFileLines(std::string_view text) {
  const std::vector<std::string_view> views = DropFileLineViews(text, text.size());
  return std::vector<std::string>(views.begin(), views.end());
}

bool DorinfoFields::LocalLogin() const {
  return dropfile::Upper(comPort) == "COM0";
}

DorinfoFields ParseDorinfo(std::string_view text) {
  const std::vector<std::string_view> lines = DropFileLineViews(text, kDorinfoLines);
  DorinfoFields fields;
  fields.comPort = std::string(Line(lines, 4));
  fields.baud = NumberOr(Line(lines, 5), 0, dropfile::kMaxLineSpeed);
  fields.securityLevel = static_cast<int>(NumberOr(Line(lines, 11), 0, 0xFFFF));
  fields.minutesLeft = MinutesFrom(Line(lines, 12));
  return fields;
}

Door32Fields ParseDoor32(std::string_view text) {
  const std::vector<std::string_view> lines = DropFileLineViews(text, kDoor32SysLines);
  Door32Fields fields;
  fields.commType = static_cast<int>(NumberOr(Line(lines, 1), 0, 2));
  // Any number: whether it names the caller's socket is the line's question (IsTelnetConnection).
  fields.handle =
      NumberOr(Line(lines, 2), std::numeric_limits<long>::min(), std::numeric_limits<long>::max());
  fields.baud = NumberOr(Line(lines, 3), 0, dropfile::kMaxLineSpeed);
  fields.minutesLeft = MinutesFrom(Line(lines, 9));
  return fields;
}

std::string DropFilePath(const std::string& directory, std::string_view name) {
  std::string dir = directory.empty() ? std::string(".") : directory;
  if (dir.back() != '/') dir += '/';
  return dos::HostPath(dir + std::string(name));
}

bool ReadWholeFile(const std::string& hostPath, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // O_NONBLOCK so that a FIFO in the file's place cannot hang the door; it is refused below.
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok =
      fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= kMaxDropFileBytes;
  while (ok) {
    std::uint8_t chunk[8192];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (bytes.size() > kMaxDropFileBytes) ok = false;
  }
  close(fd);
  if (!ok) bytes.clear();
  return ok;
}

bool ReadTextDropFile(const std::string& hostPath, std::string& text) {
  text.clear();
  // O_NONBLOCK so that a FIFO in the file's place cannot hang the door; it is refused below.
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  while (ok && text.size() < kMaxTextDropFile) {
    char chunk[8192];
    const ssize_t n = read(fd, chunk, std::min(sizeof chunk, kMaxTextDropFile - text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  close(fd);
  if (!ok) text.clear();
  return ok;
}

}  // namespace kit
