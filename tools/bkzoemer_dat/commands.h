// The commands of bkzoemer-dat, each given the arguments after its name; each returns the exit code:
// 0 done (warnings may have been printed), 1 a problem with the files, 2 a usage error.
#pragma once

#include <string>
#include <vector>

namespace datfile {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFileProblem = 1;
inline constexpr int kExitUsage = 2;

using Arguments = std::vector<std::string>;

int RunCompile(const Arguments& arguments);
int RunList(const Arguments& arguments);
int RunCheck(const Arguments& arguments);

// The tool's own --help text.
extern const char kToolHelp[];

// Takes --help and the file names out of `arguments` ("--" ends the options). On a usage error prints
// it with a pointer to `command`'s --help and returns false.
struct CommandLine {
  bool help = false;
  std::vector<std::string> files;
};
bool ParseCommandLine(const Arguments& arguments, const char* command, std::size_t fileCount,
                      CommandLine& line);

}  // namespace datfile
