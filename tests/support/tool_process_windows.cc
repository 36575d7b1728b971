// Running a program on Windows: CreateProcessW with pipes for the output and a deadline
// (windows_process.h). The limits of POSIX (a file size limit, another user) have no counterpart here;
// the tests that need them are POSIX's own.
#include "support/target_emulator.h"
#include "support/tool_process.h"
#include "support/windows_process.h"

namespace test {
namespace {

// What the program printed, as it wrote it: the C library writes each line end of a text stream as
// CR LF on Windows.
std::string AsWritten(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& arguments, const ProcessOptions& options) {
  ChildProcess child(StartCommand(arguments), options);
  ProcessResult result;
  if (!child.started()) {
    result.exitCode = 127;
    result.couldNotStart = true;
    result.err = child.error() + "\n";
    return result;
  }
  result.exitCode = child.Wait(options.timeoutSeconds * 1000);
  if (result.exitCode < 0) {
    result.timedOut = true;
    child.Kill();
    child.Wait(-1);
  }
  result.out = AsWritten(child.out());
  result.err = AsWritten(child.err());
  return result;
}

}  // namespace test
