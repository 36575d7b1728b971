// Large BBS logs for the log scan's benchmark, each written to a file of an exact size and line count.
// The RemoteAccess log: RemoteAccess-style lines ("+ 05 Mar 14:05:37 RA   ..." with the day's heading
// lines between the days) from many callers over a few years, of varied length; the caller's login
// line of this call stands near the end, the same caller's earlier calls, some at the same minute,
// before it. The busy log: lines as a Linux BBS writes them ("2021-01-04 14:05:37 [471]  INFO: ...",
// LF line ends), every one of them stamped in one minute and naming a caller, so that every line holds
// the login time where the scan's rule looks for it.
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

struct BusyLogShape {
  std::int64_t lines = 20'000'000;
  std::int64_t bytes = std::int64_t{1} << 30;
  std::string minute = "14:05";  // every line's HH:MM
};

// The busy log; its callers are the RemoteAccess log's callers, so its lines never name "Rir de
// Zezez" nor "Piet Puk" (but "Piet Bakker" and "Piet Dekker" often). Flushed to the disk; throws on a
// failed write.
void WriteBusyLog(const std::string& path, const BusyLogShape& shape);

}  // namespace bench
