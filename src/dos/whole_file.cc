#include "dos/whole_file.h"

#include <algorithm>

#include "dos/open_for_reading.h"

namespace dos {
namespace {

// Reads `file` (a regular file) into `out` until its end or `limit` bytes; `overLimit` set when more
// bytes were there. False on a read error.
template <typename Buffer>
bool ReadUpTo(HostHandle file, std::size_t limit, Buffer& out, bool& overLimit) {
  overLimit = false;
  for (;;) {
    char chunk[8192];
    const std::size_t room = limit - out.size();
    const long n =
        ReadHost(file, chunk, std::min(sizeof chunk, room + 1));  // one byte more shows a longer file
    if (n < 0) return false;
    if (n == 0) return true;
    const std::size_t taken = std::min(static_cast<std::size_t>(n), room);
    out.insert(out.end(), chunk, chunk + taken);
    if (static_cast<std::size_t>(n) > room) {
      overLimit = true;
      return true;
    }
  }
}

// Opens a regular file to read it, with its size; kNoHandle when it cannot be opened or is anything
// else.
HostHandle OpenRegularFile(const std::string& hostPath, std::size_t& size) {
  const HostHandle file = OpenForReading(hostPath);
  if (file == kNoHandle) return kNoHandle;
  HostFileStatus status;
  if (!StatusOf(file, status) || status.kind != HostFileKind::kRegular) {
    CloseHost(file);
    return kNoHandle;
  }
  size = static_cast<std::size_t>(status.size);
  return file;
}

}  // namespace

bool ReadWholeFile(const std::string& hostPath, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::size_t size = 0;
  const HostHandle file = OpenRegularFile(hostPath, size);
  if (file == kNoHandle) return false;
  bool overLimit = size > limit;  // refused at once; a file that grows while it is read, at the limit
  const bool ok = !overLimit && ReadUpTo(file, limit, bytes, overLimit) && !overLimit;
  CloseHost(file);
  if (!ok) bytes.clear();
  return ok;
}

bool ReadFileStart(const std::string& hostPath, std::size_t limit, std::string& text) {
  text.clear();
  std::size_t size = 0;
  const HostHandle file = OpenRegularFile(hostPath, size);
  if (file == kNoHandle) return false;
  bool overLimit = false;
  const bool ok = ReadUpTo(file, limit, text, overLimit);
  CloseHost(file);
  if (!ok) text.clear();
  return ok;
}

}  // namespace dos
