#include "door/command_line.h"

#include <charconv>
#include <string_view>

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

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// HOST:PORT with a port of 1 to 65535; the host is looked up when the door connects.
bool LooksLikeHostAndPort(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view port = text.substr(colon + 1);
  int number = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  return error == std::errc() && end == port.data() + port.size() && number >= 1 && number <= 65535;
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
        if (!LooksLikeHostAndPort(value)) {
          return Error("bkzoemer: --connect needs HOST:PORT, not '" + std::string(value) + "'");
        }
        options.connectTo = std::string(value);
        break;
      case Option::kCharset: {
        const std::string charset = Lower(value);
        if (charset == "cp437") {
          options.charset = kit::Charset::kCp437;
        } else if (charset == "utf8" || charset == "utf-8") {
          options.charset = kit::Charset::kUtf8;
        } else {
          return Error("bkzoemer: --charset is cp437 or utf8, not '" + std::string(value) + "'");
        }
        break;
      }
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
