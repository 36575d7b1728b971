// The command line of bkzoemer-node: the node directory and the caller to make up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace samplenode {

enum class Terminal { kAnsi, kAvatar, kPlain };

struct NodeOptions {
  std::string directory;
  bool local = true;
  Terminal terminal = Terminal::kAnsi;
  std::string name = "Rir de Zezez";
  std::string location = "Amsterdam";
  std::string phone = "020-1234567";
  std::string bbsName = "De Zoemer BBS";
  std::string sysop = "Bert Zoemer";
  std::int32_t timesCalled = 7;
  int minutes = 60;
  int security = 20;
  long loginAgo = 0;  // seconds before now
};

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

extern const char kNodeHelp[];

enum class ParseResult { kRun, kHelp, kUsageError };

// Fills `options` from the arguments after the program name; prints a usage error on standard error.
ParseResult ParseNodeOptions(const std::vector<std::string>& arguments, NodeOptions& options);

const char* TerminalName(Terminal terminal);

}  // namespace samplenode
