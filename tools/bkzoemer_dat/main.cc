// bkzoemer-dat: makes, lists and checks bkzoemer.dat, the door's table of local area codes.
#include <cstdio>
#include <cstring>

#include "bkzoemer_dat/commands.h"

namespace datfile {

const char kToolHelp[] = R"(Usage: bkzoemer-dat COMMAND [--help] FILE...

Makes and reads bkzoemer.dat, the door's table of area codes that are local to
each other. The door reads bkzoemer.dat from its own directory.

Commands:
  compile TABLE DAT   turn TABLE, a readable table of area codes, into DAT
  list DAT            print DAT as such a table
  check FILE          look for problems in a table or in a bkzoemer.dat

A table has one area code a line, as it is dialled, followed by up to nine area
codes that are local to it, separated by blanks; "-" holds an empty place in the
door's 3 by 3 grid; "#" starts a comment; blank lines are skipped:

  # Amsterdam and its neighbours
  020   020  023  075  0294

Exit codes: 0 done (warnings may have been printed), 1 a problem with the files,
2 a usage error. 'bkzoemer-dat COMMAND --help' tells more about each command.
)";

}  // namespace datfile

int main(int argc, char** argv) {
  using namespace datfile;
  if (argc < 2) {
    std::fputs("Usage: bkzoemer-dat COMMAND [--help] FILE...\nTry 'bkzoemer-dat --help'.\n", stderr);
    return kExitUsage;
  }
  const std::string command = argv[1];
  const Arguments rest(argv + 2, argv + argc);
  if (command == "--help" || command == "-h") {
    std::fputs(kToolHelp, stdout);
    return kExitDone;
  }
  if (command == "--version") {
    std::puts("bkzoemer-dat " BKZOEMER_VERSION);
    return kExitDone;
  }
  if (command == "compile") return RunCompile(rest);
  if (command == "list") return RunList(rest);
  if (command == "check") return RunCheck(rest);
  std::fprintf(stderr, "bkzoemer-dat: unknown command '%s'\nTry 'bkzoemer-dat --help'.\n", command.c_str());
  return kExitUsage;
}
