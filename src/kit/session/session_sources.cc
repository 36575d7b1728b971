#include "kit/session/session_sources.h"

#include <initializer_list>

namespace kit {
namespace {

using K = DropFileKind;
using F = DropFileFields;

// The value of the first file in `order` that the session has and that gives it.
template <typename T>
std::optional<T> First(const std::vector<DropFileRead>& files, std::optional<T> F::*value,
                       std::initializer_list<K> order) {
  for (K kind : order) {
    for (const DropFileRead& file : files) {
      if (file.kind == kind && (file.fields.*value).has_value()) return file.fields.*value;
    }
  }
  return std::nullopt;
}

// Local or remote. A remote caller must never be drawn to as the local console, so a local login is
// taken only where the files plainly say so. CHAIN.TXT line 15 decides where it is there: it is the one
// field WWIV writes right (its DOOR.SYS says COM0 for every telnet caller). Else COM0 on DOOR.SYS line
// 1 or DORINFO line 4 means local, unless the other of the two names a port. DOOR32.SYS says nothing of
// it in this session (its commType is not looked at): line 1 is 0 for remote callers too (Synchronet's
// doors on standard input and output, WWIV on Linux).
bool LocalLogin(const std::vector<DropFileRead>& files) {
  if (const auto chain = First(files, &F::localLogin, {K::kChainTxt})) return *chain;
  bool local = false;
  for (const DropFileRead& file : files) {
    if (file.kind != K::kDoorSys && file.kind != K::kDorinfo) continue;
    if (file.fields.localLogin == false) return false;
    if (file.fields.localLogin == true) local = true;
  }
  return local;
}

}  // namespace

SessionChoice ChooseSession(const std::vector<DropFileRead>& files) {
  SessionChoice c;
  // clang-format off
  //                                                  best first                                            lines
  c.userName      = First(files, &F::userName,      {K::kDoorSys, K::kChainTxt, K::kDoor32Sys, K::kDorinfo}).value_or("");  // 10, 3, 6, 7+8
  c.location      = First(files, &F::location,      {K::kDoorSys, K::kDorinfo}).value_or("");                           // 11, 9
  c.dataPhone     = First(files, &F::dataPhone,     {K::kDoorSys}).value_or("");                                        // 13 or 12
  c.timesCalled   = First(files, &F::timesCalled,   {K::kDoorSys});                                                     // 16
  c.systemName    = First(files, &F::systemName,    {K::kDorinfo, K::kChainTxt}).value_or("");                          // 1, 22
  c.terminal      = First(files, &F::terminal,      {K::kDoor32Sys, K::kDoorSys, K::kChainTxt, K::kDorinfo})            // 10, 20, 14, 10
                        .value_or(TerminalType::kPlain);
  c.minutesLeft   = First(files, &F::minutesLeft,   {K::kDoorSys, K::kChainTxt, K::kDorinfo, K::kDoor32Sys});           // 18/19, 16, 12, 9
  c.loginTime     = First(files, &F::loginTime,     {K::kChainTxt, K::kDoorSys});                                       // 24, 44
  c.securityLevel = First(files, &F::securityLevel, {K::kDoorSys, K::kDoor32Sys, K::kChainTxt, K::kDorinfo}).value_or(0); // 15, 8, 11, 11
  c.lineSpeed     = First(files, &F::lineSpeed,     {K::kDoorSys, K::kDoor32Sys, K::kDorinfo, K::kChainTxt}).value_or(0); // 2, 3, 5, 20
  c.socketHandle  = First(files, &F::socketHandle,  {K::kDoor32Sys});                                                   // 2
  c.node          = First(files, &F::node,          {K::kDoor32Sys, K::kDoorSys});                                      // 11, 4
  c.localLogin    = LocalLogin(files);                                                              // CHAIN 15, else DOOR.SYS 1 and DORINFO 4
  // clang-format on
  if (c.localLogin) c.lineSpeed = 0;
  return c;
}

DropFileClock LoginTimeOfDay(const DropFileClock& written, int nowHour, int nowMinute) {
  DropFileClock clock = written;
  clock.mayBeTwelveHour = false;
  if (!written.mayBeTwelveHour) return clock;
  constexpr int kDay = 24 * 60, kHalfDay = 12 * 60;
  const int now = nowHour * 60 + nowMinute;
  const int morning = written.hour % 12 * 60 + written.minute;  // 12:xx is just after midnight
  const int minutesSinceMorning = ((now - morning) % kDay + kDay) % kDay;
  clock.hour = written.hour % 12 + (minutesSinceMorning < kHalfDay ? 0 : 12);
  return clock;
}

}  // namespace kit
