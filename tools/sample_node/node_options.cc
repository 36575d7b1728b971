// The options of bkzoemer-node, their checks against the room in the BBS's files, and its --help.
#include "sample_node/node_options.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace samplenode {

const char kNodeHelp[] = R"(Usage: bkzoemer-node DIR [OPTION]...

Writes a sample BBS node into DIR (made when missing) for a caller who logged in
now, so that the door can be tried without a BBS: CONFIG.RA (RemoteAccess 2.62,
the BBS's name and the path of the log), EXITINFO.BBS (the caller's session),
DORINFO1.DEF and RA.LOG (the BBS's log, ending in the caller's login line).
With --bbs it writes instead the drop files that a Linux BBS writes for a door,
with their names, line ends, placeholders (ENiGMA's phones 123-456-7890, those
of Talisman, Envy and Magicka 00-0000-0000, whatever --phone says) and faults.
Files of those names in DIR are replaced. It then prints the command that runs
the door there.

The caller:
  --local             a local login on the sysop's screen, COM0 (the default)
  --remote            a caller on the line, COM1 at 38400 baud
  --ansi              an ANSI terminal (the default)
  --avatar            an AVATAR/0 terminal
  --plain             a terminal without colours or cursor moves
  --name NAME         the caller's name, at most 35 characters ("Rir de Zezez")
  --location TEXT     where the caller lives, at most 25 characters ("Amsterdam")
  --phone NUMBER      the data phone number, at most 15 characters; the door
                      takes the area code from it ("020-1234567")
  --times-called N    the caller's number of calls (7)
  --security N        the caller's security level, 0 to 65535 (20)
  --minutes N         the minutes the caller has left, 0 to 65535 (60)
  --login-ago SECONDS the caller logged in this many seconds ago (0); the time
                      is the machine's local time, so faketime moves it
The BBS:
  --bbs-name TEXT     the BBS's name, at most 30 characters ("De Zoemer BBS")
  --sysop NAME        the sysop's name, at most 35 characters ("Bert Zoemer")
  --bbs NAME          the drop files of a Linux BBS: synchronet (DOOR.SYS),
                      wwiv (chain.txt, door.sys, door32.sys, dorinfo1.def),
                      enigma (DOOR.SYS), talisman (CHAIN.TXT, DOOR32.SYS,
                      DOOR.SYS), envy (those, DORINFO1.DEF and envy.N.log),
                      magicka (DOOR.SYS, DOOR32.SYS, DORINFO1.DEF), mbse
                      (DOOR.SYS); DIR stands for the directory the BBS
                      writes them in
  --drop-type TYPE    with synchronet or enigma: the one drop file the door is
                      set to, door.sys (the default), door32.sys, dorinfo
                      (DORINFOx.DEF), or with synchronet chain.txt
  --node N            the node number, 1 to 255 (1)
  --socket N          the caller's socket number that the BBS's files name

  --help              show this text

Exit codes: 0 written, 1 a file could not be written, 2 a usage error.
)";

namespace {

bool UsageError(const std::string& message) {
  std::fprintf(stderr, "bkzoemer-node: %s\nTry 'bkzoemer-node --help'.\n", message.c_str());
  return false;
}

bool ParseNumber(const std::string& option, const std::string& text, long long low, long long high,
                 long long& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty() || value < low || value > high) {
    return UsageError(option + " wants a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not '" + text + "'");
  }
  return true;
}

template <std::size_t N>
bool OneOf(const std::string& option, const std::string& value, const char* const (&allowed)[N]) {
  std::string list;
  for (const char* name : allowed) {
    if (value == name) return true;
    list += std::string(list.empty() ? "" : ", ") + name;
  }
  return UsageError(option + " wants one of " + list + ", not '" + value + "'");
}

bool CheckLength(const std::string& option, const std::string& value, std::size_t room, const char* where) {
  if (value.size() <= room) return true;
  return UsageError(option + " is " + std::to_string(value.size()) + " characters long; " + where +
                    " has room for " + std::to_string(room));
}

}  // namespace

const char* TerminalName(Terminal terminal) {
  switch (terminal) {
    case Terminal::kAnsi:
      return "ANSI";
    case Terminal::kAvatar:
      return "AVATAR";
    case Terminal::kPlain:
      return "plain";
  }
  return "";
}

ParseResult ParseNodeOptions(const std::vector<std::string>& arguments, NodeOptions& options) {
  std::vector<std::string> directories;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    if (optionsEnded || option.empty() || option[0] != '-' || option == "-") {
      directories.push_back(option);
      continue;
    }
    if (option == "--") {
      optionsEnded = true;
      continue;
    }
    // --name=VALUE as well as --name VALUE.
    std::string value;
    bool hasValue = false;
    if (const std::size_t equals = option.find('='); equals != std::string::npos) {
      value = option.substr(equals + 1);
      option = option.substr(0, equals);
      hasValue = true;
    }
    auto takeValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= arguments.size()) return UsageError(option + " wants a value");
      value = arguments[++i];
      return true;
    };
    auto flag = [&]() -> bool { return !hasValue || UsageError(option + " takes no value"); };
    long long number = 0;
    bool good = true;
    if (option == "--help" || option == "-h") return ParseResult::kHelp;
    if (option == "--local" || option == "--remote") {
      good = flag();
      options.local = option == "--local";
    } else if (option == "--ansi" || option == "--avatar" || option == "--plain") {
      good = flag();
      options.terminal = option == "--ansi"     ? Terminal::kAnsi
                         : option == "--avatar" ? Terminal::kAvatar
                                                : Terminal::kPlain;
    } else if (option == "--name") {
      good = takeValue() && CheckLength(option, value, 35, "EXITINFO.BBS");
      if (good && value.find_first_not_of(' ') == std::string::npos) good = UsageError("--name wants a name");
      options.name = value;
    } else if (option == "--location") {
      good = takeValue() && CheckLength(option, value, 25, "EXITINFO.BBS");
      options.location = value;
    } else if (option == "--phone") {
      good = takeValue() && CheckLength(option, value, 15, "EXITINFO.BBS");
      options.phone = value;
    } else if (option == "--bbs-name") {
      good = takeValue() && CheckLength(option, value, 30, "CONFIG.RA");
      options.bbsName = value;
    } else if (option == "--sysop") {
      good = takeValue() && CheckLength(option, value, 35, "CONFIG.RA");
      options.sysop = value;
    } else if (option == "--times-called") {
      good = takeValue() && ParseNumber(option, value, 0, std::numeric_limits<std::int32_t>::max(), number);
      options.timesCalled = static_cast<std::int32_t>(number);
    } else if (option == "--security") {
      good = takeValue() && ParseNumber(option, value, 0, 65535, number);
      options.security = static_cast<int>(number);
    } else if (option == "--minutes") {
      good = takeValue() && ParseNumber(option, value, 0, 65535, number);
      options.minutes = static_cast<int>(number);
    } else if (option == "--bbs") {
      good = takeValue() && OneOf(option, value, kBbsNames);
      options.bbs = value;
    } else if (option == "--drop-type") {
      good = takeValue() && OneOf(option, value, kDropTypes);
      options.dropType = value;
    } else if (option == "--node") {
      good = takeValue() && ParseNumber(option, value, 1, 255, number);
      options.node = static_cast<int>(number);
    } else if (option == "--socket") {
      good = takeValue() && ParseNumber(option, value, 0, 65535, number);
      options.socket = static_cast<long>(number);
    } else if (option == "--login-ago") {
      // Up to a week back: the log and EXITINFO.BBS hold the login's own date.
      good = takeValue() && ParseNumber(option, value, 0, 7 * 24 * 3600, number);
      options.loginAgo = static_cast<long>(number);
    } else {
      good = UsageError("unknown option " + option);
    }
    if (!good) return ParseResult::kUsageError;
  }
  if (directories.size() != 1) {
    UsageError(directories.empty() ? "name the directory for the node" : "name one directory only");
    return ParseResult::kUsageError;
  }
  options.directory = directories[0];
  if (!options.dropType.empty()) {
    const bool synchronet = options.bbs == "synchronet";
    if (!synchronet && options.bbs != "enigma") {
      UsageError("--drop-type goes with --bbs synchronet or --bbs enigma");
      return ParseResult::kUsageError;
    }
    if (!synchronet && options.dropType == "chain.txt") {
      UsageError("ENiGMA½ writes no CHAIN.TXT");
      return ParseResult::kUsageError;
    }
  }
  return ParseResult::kRun;
}

}  // namespace samplenode
