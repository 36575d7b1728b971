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

  // --bbs: the drop files that a Linux BBS writes, in place of the RemoteAccess node.
  std::string bbs;       // empty: the RemoteAccess node
  std::string dropType;  // the one drop file a Synchronet or ENiGMA½ door is set to; empty: DOOR.SYS
  int node = 1;
  long socket = -1;  // the caller's socket number that the BBS's files name; -1: the BBS's own default
};

// The BBSes of --bbs, and the drop-file types of --drop-type.
inline constexpr const char* kBbsNames[] = {"synchronet", "wwiv",    "enigma", "talisman",
                                            "envy",       "magicka", "mbse"};
inline constexpr const char* kDropTypes[] = {"door.sys", "door32.sys", "chain.txt", "dorinfo"};

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

extern const char kNodeHelp[];

enum class ParseResult { kRun, kHelp, kUsageError };

// Fills `options` from the arguments after the program name; prints a usage error on standard error.
ParseResult ParseNodeOptions(const std::vector<std::string>& arguments, NodeOptions& options);

const char* TerminalName(Terminal terminal);

}  // namespace samplenode
