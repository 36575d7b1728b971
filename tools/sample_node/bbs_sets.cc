// Each BBS's files, line by line. Line numbers count from 1, as the drop-file descriptions do.
#include "sample_node/bbs_sets.h"

#include <algorithm>
#include <cstdio>

#include "common/host_commands.h"
#include "dos/clock.h"
#include "formats/bbs_file_bytes.h"
#include "sample_node/bbs_host.h"

namespace samplenode {
namespace {

std::string Formatted(std::time_t t, const char* format) {
  const std::tm local = dos::LocalCalendarTime(t);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

std::string Joined(const std::vector<std::string>& lines, const char* end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The first word of a name, and the rest.
std::pair<std::string, std::string> SplitName(const std::string& name) {
  const std::size_t space = name.find(' ');
  if (space == std::string::npos) return {name, ""};
  return {name.substr(0, space), name.substr(name.find_first_not_of(' ', space))};
}

bool Ansi(const NodeOptions& o) {
  return o.terminal != Terminal::kPlain;
}

// DOOR.SYS, 52 lines: the values of a line, as its writer sets them.
struct DoorSys {
  std::string comPort = "COM1:";
  std::string baud = "38400";
  std::string node = "1";
  std::string name, location, homePhone, dataPhone;
  std::string password = "";
  std::string security = "20";
  std::string timesCalled = "7";
  std::string lastCallDate = "03-04-98";
  std::string secondsLeft = "3600", minutesLeft = "60";
  std::string graphics = "GR";
  std::string pageLength = "24";
  std::string expires = "12-31-99";
  std::string birthDate = "01-01-70";
  std::string sysop, alias;
  std::string newScanDate = "03-04-98";
  std::string loginTime = "00:00", lastCallTime = "00:00";  // 44, 45
  bool form31 = false;                                      // the 31-line form, followed by blank lines

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines = {comPort,
                                      baud,
                                      "8",
                                      node,
                                      baud,
                                      "Y",
                                      "N",
                                      "Y",
                                      "Y",  // 1-9
                                      name,
                                      location,
                                      homePhone,
                                      dataPhone,
                                      password,
                                      security,
                                      timesCalled,
                                      lastCallDate,  // 10-17
                                      secondsLeft,
                                      minutesLeft,
                                      graphics,
                                      pageLength,
                                      "N",
                                      "1,2",
                                      "1",
                                      expires,
                                      "1",
                                      "Z",  // 18-27
                                      "0",
                                      "0",
                                      "0",
                                      "9999",  // 28-31
                                      birthDate,
                                      ThisHost().dataDirectory,
                                      ThisHost().textDirectory,
                                      sysop,
                                      alias,
                                      "00:00",
                                      "Y",
                                      "N",
                                      "Y",
                                      "7",
                                      "0",  // 32-42
                                      newScanDate,
                                      loginTime,
                                      lastCallTime,
                                      "9999",
                                      "0",
                                      "0",
                                      "0",
                                      "",
                                      "0",
                                      "0"};  // 43-52
    if (form31) std::fill(lines.begin() + 31, lines.end(), std::string());
    return lines;
  }
};

DoorSys DoorSysFor(const NodeOptions& o, std::time_t login) {
  DoorSys d;
  d.node = std::to_string(o.node);
  d.name = o.name;
  d.location = o.location;
  d.homePhone = o.phone;
  d.dataPhone = o.phone;
  d.security = std::to_string(o.security);
  d.timesCalled = std::to_string(o.timesCalled);
  d.secondsLeft = std::to_string(static_cast<long>(o.minutes) * 60);
  d.minutesLeft = std::to_string(o.minutes);
  d.graphics = Ansi(o) ? "GR" : "NG";
  d.sysop = o.sysop;
  d.alias = o.name;
  d.loginTime = Formatted(login, "%H:%M");
  return d;
}

// DOOR32.SYS, 11 lines.
std::vector<std::string> Door32Lines(const std::string& commType, const std::string& handle,
                                     const std::string& software, const NodeOptions& o,
                                     const std::string& minutes, const std::string& emulation) {
  return {commType,
          handle,
          "38400",
          software,
          "1",
          o.name,
          SplitName(o.name).first,
          std::to_string(o.security),
          minutes,
          emulation,
          std::to_string(o.node)};
}

std::string Emulation(const NodeOptions& o) {
  return o.terminal == Terminal::kPlain ? "0" : o.terminal == Terminal::kAvatar ? "2" : "1";
}

// CHAIN.TXT (WWIV's form), 32 lines; Synchronet stops at line 30.
std::vector<std::string> ChainLines(const NodeOptions& o, std::time_t login, long loginSecond,
                                    long secondsOnline, const std::string& secondsLeft) {
  return {"1",
          SplitName(o.name).first,
          o.name,
          "",
          "28",
          "M",
          "0",
          Formatted(login - 86400, "%m/%d/%y"),
          "80",
          o.terminal == Terminal::kPlain ? "24" : "25",
          std::to_string(o.security),
          "0",
          "0",
          Ansi(o) ? "1" : "0",
          o.local ? "0" : "1",
          secondsLeft,
          ThisHost().gfilesDirectory,
          ThisHost().dataDirectory,
          ThisHost().logFile,
          o.local ? "KB" : "38400",
          o.local ? "0" : "1",
          o.bbsName,
          o.sysop,
          std::to_string(loginSecond),
          std::to_string(secondsOnline),
          "0",
          "0",
          "0",
          "0",
          "8N1",
          "38400",
          "0"};
}

long SecondsAfterMidnight(std::time_t t) {
  const std::tm local = dos::LocalCalendarTime(t);
  return local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
}

std::string SecondsLeft(int minutes, long cap) {
  char text[32];
  std::snprintf(text, sizeof text, "%11.2f", static_cast<double>(std::min<long>(minutes * 60L, cap)));
  return text;
}

// DORINFOx.DEF, 13 lines (the 13th left off by some writers).
std::vector<std::string> DorinfoLines(const NodeOptions& o, const std::string& first, const std::string& last,
                                      const std::string& sysopFirst, const std::string& sysopLast,
                                      const std::string& graphics, const std::string& minutes) {
  return {o.bbsName,
          sysopFirst,
          sysopLast,
          o.local ? "COM0" : "COM1",
          o.local ? "0 BAUD,N,8,1" : "38400 BAUD,N,8,1",
          "0",
          first,
          last,
          o.location,
          graphics,
          std::to_string(o.security),
          minutes,
          "-1"};
}

std::string HexNode(int node) {
  char text[8];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(node));
  return text;
}

std::string DropType(const NodeOptions& o) {
  return o.dropType.empty() ? "door.sys" : o.dropType;
}

// Synchronet: one drop file of the type the door is set to, upper-case names, LF line ends for a
// native door (CR LF on Windows, bbs_host.h). DOOR.SYS: COMn: with a colon (COM0: only for a local login), 12
// equal to 13, the real password on 14, two-digit years, times capped at 32767, line 44 the login (24-hour).
// DOOR32.SYS: 0 for a door on standard input and output even for a remote caller, 2 and the socket for a
// socket door. CHAIN.TXT: lines 1 to 6 upper-cased, 16 capped at 32767, 24 and 25 the login second and the
// seconds online (3.22a), ends at line 30. DORINFOx.DEF: x the node in hex, upper-cased, 12 lines, an empty
// line 8 for a one-word name, beside a binary EXITINFO.BBS (QuickBBS's layout; the one here is laid
// out as RemoteAccess's and only stands in for it).
std::vector<NodeFile> Synchronet(const NodeOptions& o, std::time_t login, std::time_t now) {
  const std::string type = DropType(o);
  const char* end = ThisHost().synchronetLineEnd;
  const std::string endName = ThisHost().synchronetLineEndName;
  if (type == "door32.sys") {
    const bool socket = o.socket >= 0;
    return {
        {"DOOR32.SYS",
         Joined(Door32Lines(socket ? "2" : "0", socket ? std::to_string(o.socket) : "-1",
                            ThisHost().synchronetVersion, o, std::to_string(o.minutes), Ansi(o) ? "1" : "0"),
                end),
         "type " + std::string(socket ? "2, socket " + std::to_string(o.socket) : "0 (standard I/O)") + ", " +
             endName + " line ends"}};
  }
  if (type == "chain.txt") {
    std::vector<std::string> lines =
        ChainLines(o, login, SecondsAfterMidnight(login), now - login, SecondsLeft(o.minutes, 32767));
    for (std::size_t i = 1; i < 6; ++i) lines[i] = Upper(lines[i]);
    lines.resize(30);
    return {{"CHAIN.TXT", Joined(lines, end),
             "30 lines, names in capitals, login second on line 24, " + endName}};
  }
  if (type == "dorinfo") {
    const auto [first, last] = SplitName(Upper(o.name));
    const auto [sysopFirst, sysopLast] = SplitName(Upper(o.sysop));
    std::vector<std::string> lines =
        DorinfoLines(o, first, last, sysopFirst, sysopLast, Ansi(o) ? "1" : "0", std::to_string(o.minutes));
    lines[0] = Upper(lines[0]);
    lines[8] = Upper(lines[8]);
    lines.pop_back();
    bbsfiles::ExitInfo exitInfo;
    exitInfo.userName = Upper(o.name);
    exitInfo.location = Upper(o.location);
    exitInfo.dataPhone = o.phone;
    exitInfo.loginTime = Formatted(login, "%H:%M");
    const bbsfiles::Bytes record = exitInfo.Build();
    return {{"DORINFO" + HexNode(o.node) + ".DEF", Joined(lines, end), "12 lines in capitals, " + endName},
            {"EXITINFO.BBS", std::string(record.begin(), record.end()),
             "binary session record beside it (no CONFIG.RA: no RemoteAccess session)"}};
  }
  DoorSys d = DoorSysFor(o, login);
  d.comPort = o.local ? "COM0:" : "COM1:";
  d.password = "GEHEIM";
  d.secondsLeft = std::to_string(std::min<long>(o.minutes * 60L, 32767));
  d.minutesLeft = std::to_string(std::min(o.minutes, 32767));
  d.lastCallDate = Formatted(login - 86400, "%m-%d-%y");
  d.lastCallTime = "21:15";
  return {{"DOOR.SYS", Joined(d.Lines(), end),
           "52 lines, COMn: with a colon, login hh:mm on line 44, " + endName}};
}

// WWIV 5: all of its drop files every time, lower-case names, in the instance's temp directory.
// door.sys: COM0 without a colon whatever the caller, line 13 the real name instead of a phone, line 44
// the time the door started and 45 00:01. door32.sys: 0 on Linux even for a remote caller (2 on
// Windows, bbs_host.h), the live socket on line 2, line 9 in seconds. chain.txt: LF line ends but CR LF
// after line 20 (CR LF throughout on Windows); 15 the remote
// flag, 24 the login second after midnight, 25 the seconds online. dorinfo1.def: CR LF, 12 lines, the
// sysop's full name on line 2 and line 3 blank. (It writes pcboard.sys and callinfo.bbs too; the door
// reads neither.)
std::vector<NodeFile> Wwiv(const NodeOptions& o, std::time_t login, std::time_t now) {
  DoorSys d = DoorSysFor(o, login);
  d.comPort = "COM0";
  d.dataPhone = o.name;
  d.loginTime = Formatted(now, "%H:%M");
  d.lastCallTime = "00:01";
  const std::string socket = std::to_string(o.socket >= 0 ? o.socket : 6);
  const std::vector<std::string> chain =
      ChainLines(o, login, SecondsAfterMidnight(login), now - login, SecondsLeft(o.minutes, 1L << 30));
  std::string chainText;
  const BbsHost& host = ThisHost();
  for (std::size_t i = 0; i < chain.size(); ++i)
    chainText += chain[i] + (i + 1 == 20 ? host.wwivChainLine20End : host.wwivLineEnd);
  const std::string commType = host.wwivDoor32HasTheSocket && !o.local ? "2" : "0";
  const std::string lf = host.wwivLineEnd == std::string("\n") ? "LF" : "CR LF";
  const auto [first, last] = SplitName(o.name);
  std::vector<std::string> dorinfo =
      DorinfoLines(o, first, last, o.sysop, "", Ansi(o) ? "1" : "0", std::to_string(o.minutes));
  dorinfo.pop_back();
  return {
      {"chain.txt", chainText,
       "remote flag on line 15, login second on line 24; " +
           (lf == "LF" ? std::string("LF, CR LF after line 20") : lf)},
      {"door.sys", Joined(d.Lines(), host.wwivLineEnd),
       "COM0 for every caller, real name on line 13, door start on 44; " + lf},
      {"door32.sys",
       Joined(Door32Lines(commType, socket, "WWIV 5.9.0", o, std::to_string(o.minutes * 60L), Emulation(o)),
              host.wwivLineEnd),
       "type " + commType + (host.wwivDoor32HasTheSocket ? "" : " for every caller") + ", socket " + socket +
           ", line 9 in seconds; " + lf},
      {"dorinfo1.def", Joined(dorinfo, "\r\n"), "12 lines, CR LF"},
  };
}

// ENiGMA½: one drop file of the type the door is set to, in drop/node<N>/, CR LF, CP437. DOOR.SYS:
// COM1: for everyone, the placeholder 123-456-7890 on lines 12 and 13 whatever the caller's phone, lines
// 18 and 19 fixed at 15360 and 256, lines 44 and 45 the login in 12-hour hh:mm without am or pm. DOOR32.SYS:
// type 2 with handle -1, line 4 the BBS's own name, line 9 546. DORINFOx.DEF: the user name on both of lines
// 7 and 8 (and the sysop's on 2 and 3), 2 on line 10 for an ANSI caller, 546 minutes.
std::vector<NodeFile> Enigma(const NodeOptions& o, std::time_t login, std::time_t) {
  const std::string type = DropType(o);
  if (type == "door32.sys") {
    return {{"DOOR32.SYS", Joined(Door32Lines("2", "-1", o.bbsName, o, "546", Ansi(o) ? "1" : "0"), "\r\n"),
             "type 2 with handle -1, the BBS's name on line 4, 546 minutes; CR LF"}};
  }
  if (type == "dorinfo") {
    std::vector<std::string> lines =
        DorinfoLines(o, o.name, o.name, o.sysop, o.sysop, Ansi(o) ? "2" : "0", "546");
    lines[3] = "COM1";
    return {{"DORINFO" + std::to_string(o.node) + ".DEF", Joined(lines, "\r\n"),
             "the user name on lines 7 and 8, 2 for ANSI on line 10; CR LF"}};
  }
  DoorSys d = DoorSysFor(o, login);
  d.homePhone = d.dataPhone = "123-456-7890";
  d.secondsLeft = "15360";
  d.minutesLeft = "256";
  d.loginTime = Formatted(login, "%I:%M");
  d.lastCallTime = d.loginTime;
  return {{"DOOR.SYS", Joined(d.Lines(), "\r\n"),
           "COM1: for everyone, phones 123-456-7890, 12-hour login on lines 44 and 45; CR LF"}};
}

// Talisman and Envy (its successor), in temp/<node>/, CR LF: COM1: for everyone, phones 00-0000-0000,
// dates 01-01-1971, DOOR.SYS lines 44 and 45 00:00, Talisman's line 19 999; DOOR32.SYS type 2 (Envy 0)
// while the door talks through a pty. Their CHAIN.TXT has no login time either (0 on lines 24 and 25).
// Envy also writes DORINFO1.DEF, and its log logs/envy.<node>.log has the login line.
std::vector<NodeFile> Talisman(const NodeOptions& o, std::time_t login, bool envy) {
  DoorSys d = DoorSysFor(o, login);
  d.homePhone = d.dataPhone = "00-0000-0000";
  d.lastCallDate = d.expires = d.birthDate = d.newScanDate = "01-01-1971";
  d.loginTime = d.lastCallTime = "00:00";
  if (!envy) d.minutesLeft = "999";
  std::vector<std::string> chain = ChainLines(o, login, 0, 0, SecondsLeft(o.minutes, 1L << 30));
  std::vector<NodeFile> files = {
      {"CHAIN.TXT", Joined(chain, "\r\n"), "remote flag on line 15, no login time; CR LF"},
      {"DOOR32.SYS",
       Joined(Door32Lines(envy ? "0" : "2", "-1", envy ? "Envy" : "Talisman", o, std::to_string(o.minutes),
                          Emulation(o)),
              "\r\n"),
       std::string("type ") + (envy ? "0" : "2") + " while the door is on a pty; CR LF"},
      {"DOOR.SYS", Joined(d.Lines(), "\r\n"),
       std::string("COM1:, phones 00-0000-0000, login 00:00") + (envy ? "" : ", 999 on line 19") + "; CR LF"},
  };
  if (envy) {
    const auto [first, last] = SplitName(o.name);
    const auto [sysopFirst, sysopLast] = SplitName(o.sysop);
    files.push_back({"DORINFO1.DEF",
                     Joined(DorinfoLines(o, first, last, sysopFirst, sysopLast, Ansi(o) ? "1" : "0",
                                         std::to_string(o.minutes)),
                            "\r\n"),
                     "13 lines, CR LF"});
    std::string log = Formatted(login - 1475, "%Y-%m-%d %H:%M:%S") + " [811]  INFO: Jan Modaal logged in!\n";
    log += Formatted(login, "%Y-%m-%d %H:%M:%S") + " [812]  INFO: " + o.name + " logged in!\n";
    files.push_back({"envy." + std::to_string(o.node) + ".log", log,
                     "Envy's log for the node (logs/ in Envy's tree), ending in the caller's login line"});
  }
  return files;
}

// Magicka, in node<N>/, CR LF: COM1: for everyone, phones 00-0000-0000, DOOR.SYS lines 44 and 45
// 00:00; DOOR32.SYS type 2 (with the socket of a socket door).
std::vector<NodeFile> Magicka(const NodeOptions& o, std::time_t login, std::time_t) {
  DoorSys d = DoorSysFor(o, login);
  d.homePhone = d.dataPhone = "00-0000-0000";
  d.loginTime = d.lastCallTime = "00:00";
  const auto [first, last] = SplitName(o.name);
  const auto [sysopFirst, sysopLast] = SplitName(o.sysop);
  const std::string socket = o.socket >= 0 ? std::to_string(o.socket) : "-1";
  return {
      {"DOOR.SYS", Joined(d.Lines(), "\r\n"), "COM1:, phones 00-0000-0000, login 00:00; CR LF"},
      {"DOOR32.SYS",
       Joined(Door32Lines("2", socket, "Magicka", o, std::to_string(o.minutes), Emulation(o)), "\r\n"),
       "type 2, socket " + socket + "; CR LF"},
      {"DORINFO1.DEF",
       Joined(DorinfoLines(o, first, last, sysopFirst, sysopLast, Ansi(o) ? "1" : "0",
                           std::to_string(o.minutes)),
              "\r\n"),
       "13 lines, CR LF"},
  };
}

// MBSE: a 52-line DOOR.SYS with CR LF, here with MM-DD-YYYY dates.
std::vector<NodeFile> Mbse(const NodeOptions& o, std::time_t login, std::time_t) {
  DoorSys d = DoorSysFor(o, login);
  d.comPort = o.local ? "COM0:" : "COM1:";
  d.lastCallDate = d.newScanDate = Formatted(login - 86400, "%m-%d-%Y");
  d.expires = "12-31-2099";
  d.birthDate = "01-01-1970";
  d.lastCallTime = "21:15";
  return {
      {"DOOR.SYS", Joined(d.Lines(), "\r\n"), "52 lines, MM-DD-YYYY dates, login hh:mm on line 44; CR LF"}};
}

}  // namespace

std::vector<NodeFile> BuildBbsFiles(const NodeOptions& options, std::time_t login, std::time_t now) {
  if (options.bbs == "synchronet") return Synchronet(options, login, now);
  if (options.bbs == "wwiv") return Wwiv(options, login, now);
  if (options.bbs == "enigma") return Enigma(options, login, now);
  if (options.bbs == "talisman") return Talisman(options, login, false);
  if (options.bbs == "envy") return Talisman(options, login, true);
  if (options.bbs == "magicka") return Magicka(options, login, now);
  if (options.bbs == "mbse") return Mbse(options, login, now);
  return {};
}

std::string BbsTitle(const std::string& bbs) {
  if (bbs == "synchronet") return "Synchronet";
  if (bbs == "wwiv") return "WWIV";
  if (bbs == "enigma") return "ENiGMA\xC2\xBD";
  if (bbs == "talisman") return "Talisman";
  if (bbs == "envy") return "Envy";
  if (bbs == "magicka") return "Magicka";
  if (bbs == "mbse") return "MBSE";
  return bbs;
}

std::string DoorLineFor(const NodeOptions& options, const std::string& directory, const std::string& door) {
  const std::vector<NodeFile> files = BuildBbsFiles(options, 0, 0);
  const std::string& bbs = options.bbs;
  // Where the BBS names one drop file (Synchronet's %f, ENiGMA½'s {dropFilePath}, MBSE's DOOR.SYS) the
  // door is given that file; the others leave a directory of them.
  if (bbs == "synchronet" || bbs == "enigma" || bbs == "mbse") {
    return door + " --dropfile " + tools::NodeFilePath(directory, files.front().name);
  }
  std::string line = door + " --dropfile " + directory;
  if (bbs == "envy")
    line += " --log " + tools::NodeFilePath(directory, "envy." + std::to_string(options.node) + ".log");
  return line;
}

}  // namespace samplenode
