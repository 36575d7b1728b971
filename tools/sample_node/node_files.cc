// The caller's options and the login time turned into the node's four files.
#include "sample_node/node_files.h"

#include <cstdio>

#include "dos/clock.h"
#include "formats/bbs_file_bytes.h"
#include "sample_node/ra_log.h"

namespace samplenode {
namespace {

constexpr std::uint16_t kRemoteLineSpeed = 38400;

std::string AsText(const bbsfiles::Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// DORINFO1.DEF has the first name on a line of its own and the rest of the name on the next.
void SplitName(const std::string& name, std::string& first, std::string& last) {
  const std::size_t start = name.find_first_not_of(' ');
  if (start == std::string::npos) {
    first.clear();
    last.clear();
    return;
  }
  const std::size_t space = name.find(' ', start);
  first = name.substr(start, space == std::string::npos ? std::string::npos : space - start);
  const std::size_t rest =
      space == std::string::npos ? std::string::npos : name.find_first_not_of(' ', space);
  last = rest == std::string::npos ? std::string() : name.substr(rest);
}

}  // namespace

std::string ClockText(std::time_t t) {
  const std::tm local = dos::LocalCalendarTime(t);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::vector<NodeFile> BuildNodeFiles(const NodeOptions& options, std::time_t login,
                                     const std::string& logPath) {
  const std::tm at = dos::LocalCalendarTime(login);
  char loginTime[32], loginDate[32];
  std::snprintf(loginTime, sizeof loginTime, "%02d:%02d", at.tm_hour, at.tm_min);
  std::snprintf(loginDate, sizeof loginDate, "%02d-%02d-%02d", at.tm_mon + 1, at.tm_mday, at.tm_year % 100);

  bbsfiles::ConfigRa config;
  config.systemName = options.bbsName;
  config.sysopName = options.sysop;
  config.logPath = logPath;

  bbsfiles::ExitInfo exitInfo;
  exitInfo.lineSpeed = options.local ? 0 : kRemoteLineSpeed;
  exitInfo.userName = options.name;
  exitInfo.location = options.location;
  exitInfo.dataPhone = options.phone;
  exitInfo.attribute = bbsfiles::kAttrClearScreen | bbsfiles::kAttrMorePrompt;
  exitInfo.attribute2 = 0;
  if (options.terminal == Terminal::kAnsi) exitInfo.attribute |= bbsfiles::kAttrAnsi;
  // AVATAR alone, without the ANSI bit, so that no reading of the flags can take it for ANSI.
  if (options.terminal == Terminal::kAvatar) {
    exitInfo.attribute2 |= bbsfiles::kAttr2Avatar;
    exitInfo.doesAvatar = 1;
  }
  exitInfo.securityLevel = static_cast<std::uint16_t>(options.security);
  exitInfo.timesCalled = options.timesCalled;
  exitInfo.loginTime = loginTime;
  exitInfo.loginDate = loginDate;
  exitInfo.timeLimit = static_cast<std::uint16_t>(options.minutes);

  bbsfiles::Dorinfo dorinfo;
  dorinfo.bbsName = options.bbsName;
  SplitName(options.sysop.empty() ? std::string("Sysop") : options.sysop, dorinfo.sysopFirstName,
            dorinfo.sysopLastName);
  dorinfo.comPort = options.local ? "COM0" : "COM1";
  dorinfo.baud = options.local ? "0 BAUD,N,8,1" : std::to_string(kRemoteLineSpeed) + " BAUD,N,8,1";
  SplitName(options.name, dorinfo.firstName, dorinfo.lastName);
  dorinfo.location = options.location;
  dorinfo.graphics = options.terminal == Terminal::kPlain ? 0 : 1;
  dorinfo.securityLevel = options.security;
  dorinfo.minutesLeft = options.minutes;

  const std::string caller =
      std::string(options.local ? "a local " : "a remote ") + TerminalName(options.terminal) + " caller";
  return {
      {"CONFIG.RA", AsText(config.Build()),
       "RemoteAccess 2.62 set-up: BBS \"" + options.bbsName + "\", log file " + logPath},
      {"EXITINFO.BBS", AsText(exitInfo.Build()),
       "the session of " + caller + ": " + options.location + ", " + options.phone + ", security " +
           std::to_string(options.security) + ", call " + std::to_string(options.timesCalled) + ", login " +
           loginTime + " on " + loginDate + ", " + std::to_string(options.minutes) + " minutes"},
      {"DORINFO1.DEF", dorinfo.Build(),
       dorinfo.comPort + ", " + (options.local ? "local" : "38400 baud") + ", " +
           std::to_string(options.minutes) + " minutes left"},
      {kLogName, SampleLog(login, options.name, options.location, options.local),
       "the BBS's log, ending in the caller's login line at " + ClockText(login)},
  };
}

}  // namespace samplenode
