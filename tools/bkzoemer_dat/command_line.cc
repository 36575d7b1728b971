// The arguments of one command: --help, "--", and a fixed number of file names.
#include <cstdio>

#include "bkzoemer_dat/commands.h"

namespace datfile {

bool ParseCommandLine(const Arguments& arguments, const char* command, std::size_t fileCount,
                      CommandLine& line) {
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
      line.help = true;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      std::fprintf(stderr, "bkzoemer-dat %s: unknown option %s\nTry 'bkzoemer-dat %s --help'.\n", command,
                   argument.c_str(), command);
      return false;
    } else {
      line.files.push_back(argument);
    }
  }
  if (line.help) return true;
  if (line.files.size() != fileCount) {
    std::fprintf(stderr,
                 "bkzoemer-dat %s: expected %zu file name%s, got %zu\nTry 'bkzoemer-dat %s --help'.\n",
                 command, fileCount, fileCount == 1 ? "" : "s", line.files.size(), command);
    return false;
  }
  return true;
}

}  // namespace datfile
