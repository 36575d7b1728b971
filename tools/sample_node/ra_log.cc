// Log lines stamped in the machine's local time, with English month and day names.
#include "sample_node/ra_log.h"

#include <cstdio>

#include "dos/clock.h"

namespace samplenode {
namespace {

// Fixed English names, as the BBS writes them whatever the machine's locale.
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace

std::string LogLine(char mark, std::time_t t, const std::string& text) {
  const std::tm local = dos::LocalCalendarTime(t);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%c %02d %s %02d:%02d:%02d RA   ", mark, local.tm_mday,
                kMonths[local.tm_mon], local.tm_hour, local.tm_min, local.tm_sec);
  return stamp + text + "\r\n";
}

std::string LogHeading(std::time_t t) {
  const std::tm local = dos::LocalCalendarTime(t);
  char heading[64];
  std::snprintf(heading, sizeof heading, "----------  %s %02d %s %04d, RemoteAccess 2.62",
                kDays[local.tm_wday], local.tm_mday, kMonths[local.tm_mon], local.tm_year + 1900);
  return std::string("\r\n") + heading + "\r\n";
}

std::string SampleLog(std::time_t login, const std::string& name, const std::string& location, bool local) {
  // An earlier caller, who was on for 18 minutes and left well before this caller's login minute.
  const std::time_t earlierLogin = login - 1475;
  const std::time_t earlierLogoff = login - 413;
  std::string log = LogHeading(earlierLogin);
  log += LogLine('+', earlierLogin, "Jan Modaal (Utrecht) logged in, node 1");
  log += LogLine(':', earlierLogin, "Calling from 030-2345678, 14400 baud");
  log += LogLine('+', earlierLogoff, "Jan Modaal off-line, 18 minutes online");
  log += LogLine(':', login - 6, local ? "Local logon" : "Connect 38400");
  log += LogLine('+', login, name + " (" + location + ") logged in, node 1");
  return log;
}

}  // namespace samplenode
