// Running the built programs (the door, bkzoemer-dat, bkzoemer-node) as processes for the end-to-end
// tests: arguments, extra environment, working directory, limits, and what they printed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test {

struct ProcessOptions {
  std::vector<std::string> environment;  // "NAME=value", added to the test's own environment
  std::string workingDirectory;          // empty: the test's own
  // When the test runs as root: run the program as the user nobody, so that file permissions hold.
  bool unprivileged = false;
  long fileSizeLimit = -1;  // bytes (RLIMIT_FSIZE), -1 for none; SIGXFSZ keeps its default action
  int timeoutSeconds = 10;  // then the program is killed and `timedOut` set
};

struct ProcessResult {
  int exitCode = -1;   // -1 when it ended by a signal
  int termSignal = 0;  // the signal that ended it, else 0
  bool timedOut = false;
  bool couldNotStart = false;  // exec failed (exit code 127 with a message on stderr)
  std::string out;
  std::string err;
};

// Runs `arguments[0]` (a path; a program of the build through the emulator, support/target_emulator.h)
// with standard input from /dev/null. On Windows ("PATH.exe" where PATH names nothing) standard input
// is NUL, the options' limits and user have no counterpart, and the C library's CR LF line ends of the
// program's text output are given as the LF the program wrote.
ProcessResult RunProcess(const std::vector<std::string>& arguments, const ProcessOptions& options = {});

// A program or file of the build directory: BKZOEMER_BUILD_DIR + "/" + name.
std::string BuildFile(std::string_view name);
// Runs the build directory's program `name` (bkzoemer, bkzoemer-dat, bkzoemer-node) with `arguments`.
ProcessResult RunBuilt(std::string_view name, std::vector<std::string> arguments,
                       const ProcessOptions& options = {});
// A file of the source tree: BKZOEMER_SOURCE_DIR + "/" + name.
std::string SourceFile(std::string_view name);

// The names in `directory`, sorted.
std::vector<std::string> DirectoryEntries(const std::string& directory);

}  // namespace test
