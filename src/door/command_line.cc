#include "door/command_line.h"

#include <charconv>
#include <string_view>

#include "kit/line/tcp_connect.h"

namespace {

enum class Option {
  kDropFile,
  kSocket,
  kTelnet,
  kNoTelnet,
  kConnect,
  kCharset,
  kBbsName,
  kLog,
  kHelp,
  kVersion
};

struct OptionName {
  std::string_view longName;
  char shortName;
  Option option;
  bool takesValue;
};

constexpr OptionName kOptions[] = {
    {"--dropfile", 'd', Option::kDropFile, true}, {"--socket", 's', Option::kSocket, true},
    {"--telnet", 't', Option::kTelnet, false},    {"--no-telnet", 'T', Option::kNoTelnet, false},
    {"--connect", 'c', Option::kConnect, true},   {"--charset", 'e', Option::kCharset, true},
    {"--bbs-name", 'b', Option::kBbsName, true},  {"--log", 'l', Option::kLog, true},
    {"--help", 'h', Option::kHelp, false},        {"--version", 'V', Option::kVersion, false},
};

const OptionName* Find(std::string_view argument, std::string_view& inlineValue, bool& hasInlineValue) {
  hasInlineValue = false;
  if (argument.size() == 2 && argument[0] == '-' && argument[1] != '-') {
    for (const OptionName& o : kOptions) {
      if (o.shortName == argument[1]) return &o;
    }
    return nullptr;
  }
  std::string_view name = argument;
  if (const std::size_t equals = argument.find('=');
      argument.starts_with("--") && equals != std::string_view::npos) {
    name = argument.substr(0, equals);
    inlineValue = argument.substr(equals + 1);
    hasInlineValue = true;
  }
  for (const OptionName& o : kOptions) {
    if (o.longName == name) return &o;
  }
  return nullptr;
}

ParsedCommandLine Error(std::string text) {
  return {CommandLineAction::kUsageError, std::move(text)};
}

}  // namespace

const char* UsageLine() {
  return "Usage: bkzoemer [--dropfile PATH] [--socket FD] [--telnet | --no-telnet] [--connect HOST:PORT]\n"
         "                [--charset cp437|utf8] [--bbs-name TEXT] [--log PATH] | --help | --version\n";
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, DoorSessionOptions& options) {
  ParsedCommandLine parsed;
  bool telnetGiven = false;
  std::string standAlone;  // --help or --version, as given
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::string_view value;
    bool hasValue = false;
    const OptionName* option = Find(argument, value, hasValue);
    if (option == nullptr) {
      if (!argument.starts_with("-"))
        return Error("bkzoemer: unexpected argument '" + std::string(argument) + "'");
      return Error("bkzoemer: unknown option '" + std::string(argument) + "'");
    }
    const std::string name(option->longName);
    if (option->takesValue && !hasValue) {
      if (i + 1 >= argc) return Error("bkzoemer: " + name + " needs a value");
      value = argv[++i];
      hasValue = true;
    } else if (!option->takesValue && hasValue) {
      return Error("bkzoemer: " + name + " takes no value");
    }
    switch (option->option) {
      case Option::kDropFile:
        if (value.empty()) return Error("bkzoemer: --dropfile needs a path");
        options.dropFile = std::string(value);
        break;
      case Option::kSocket: {
        int fd = -1;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), fd);
        if (error != std::errc() || end != value.data() + value.size() || fd < 0 || fd > 65535) {
          return Error("bkzoemer: --socket needs a descriptor number, not '" + std::string(value) + "'");
        }
        options.socketHandle = fd;
        break;
      }
      case Option::kTelnet:
      case Option::kNoTelnet: {
        const kit::TelnetMode mode =
            option->option == Option::kTelnet ? kit::TelnetMode::kFull : kit::TelnetMode::kOff;
        if (telnetGiven && options.telnet != mode)
          return Error("bkzoemer: --telnet and --no-telnet together");
        telnetGiven = true;
        options.telnet = mode;
        break;
      }
      case Option::kConnect:
        // The form the door connects to; the host itself is looked up when it does.
        if (std::string host, port; !kit::SplitHostAndPort(std::string(value), host, port)) {
          return Error("bkzoemer: --connect needs HOST:PORT, not '" + std::string(value) + "'");
        }
        options.connectTo = std::string(value);
        break;
      case Option::kCharset:
        options.charset = kit::CharsetOfName(value);
        if (!options.charset)
          return Error("bkzoemer: --charset is cp437 or utf8, not '" + std::string(value) + "'");
        break;
      case Option::kBbsName:
        options.bbsName = std::string(value);
        break;
      case Option::kLog:
        if (value.empty()) return Error("bkzoemer: --log needs a path");
        options.logPath = std::string(value);
        break;
      case Option::kHelp:
      case Option::kVersion:
        if (!standAlone.empty() || argc != 2)
          return Error("bkzoemer: " + std::string(argument) + " stands alone");
        standAlone = argument;
        parsed.action =
            option->option == Option::kHelp ? CommandLineAction::kShowHelp : CommandLineAction::kShowVersion;
        break;
    }
  }
  return parsed;
}
