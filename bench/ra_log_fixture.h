// A large BBS log for the log scan's benchmark: RemoteAccess-style lines ("+ 05 Mar 14:05:37 RA   ..."
// with the day's heading lines between the days) from many callers over a few years, of varied
// length, written to a file of an exact size and line count. The caller's login line of this call
// stands near the end; the same caller's earlier calls, some at the same minute, stand before it.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct RaLogShape {
  std::int64_t lines = 20'000'000;
  std::int64_t bytes = std::int64_t{1} << 30;
  std::string caller = "Rir de Zezez";
  std::string loginTime = "14:05";  // this call's login, HH:MM
  std::string loginSeconds = "37";
  int linesAfterLogin = 120;  // the lines the BBS wrote after the login line
};

// Writes the log to `path` (replacing it) and flushes it to the disk, so that no write-back runs while
// it is timed. Throws on a failed write.
void WriteRaLog(const std::string& path, const RaLogShape& shape);

}  // namespace bench
