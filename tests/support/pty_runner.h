// Runs a program on a pseudo-terminal of its own, as a BBS runs a door: forkpty and exec, the output
// read with poll and short deadlines, keys sent, the terminal mode looked at from outside, the exit
// status collected. A child still running at the end is killed.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

struct PtyProgram {
  std::string path;  // a program of the build starts through the emulator (support/target_emulator.h)
  std::vector<std::string> args;  // after argv[0]
  std::string workingDirectory;
  std::vector<std::pair<std::string, std::string>> setEnv;
  std::vector<std::string> unsetEnv;
  std::vector<int> closedDescriptors;  // closed in the program before it starts (0: no standard input)
  int standardError = -1;              // a descriptor to be the program's standard error (else the pty)
};

// `program` run by `wrapper`, a program of the build machine with its options (faketime -f TIME); the
// wrapper starts the program through the emulator where it needs one (support/target_emulator.h).
PtyProgram Under(const std::vector<std::string>& wrapper, PtyProgram program);

// The door at `doorPath` as a BBS starts it for a node: in the node's directory, with RA naming it,
// and without the test's own setting of the caller's character set.
PtyProgram DoorInNode(const std::string& doorPath, const std::string& nodeDirectory);

class PtyRunner {
 public:
  explicit PtyRunner(const PtyProgram& program);
  ~PtyRunner();
  PtyRunner(const PtyRunner&) = delete;
  PtyRunner& operator=(const PtyRunner&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Reads what the program writes for up to `millis`, returning early once `wanted` has been seen
  // (empty: read for the whole time). True when it was seen.
  bool ReadUntil(std::string_view wanted, int millis);
  const std::string& output() const { return output_; }
  void Send(std::string_view bytes);
  // The mode of the program's terminal, read through the pty's slave side.
  termios TerminalMode() const;
  // Waits up to `millis` until `pred` holds of the terminal mode, reading output meanwhile.
  template <typename Pred>
  bool WaitForMode(Pred pred, int millis) {
    for (int waited = 0; waited < millis; waited += 10) {
      if (pred(TerminalMode())) return true;
      ReadUntil("", 10);
    }
    return pred(TerminalMode());
  }
  // Reads the program's output as a BBS's pump that passes a door's bytes on one at a time does: one
  // byte a turn, `turnMicros` apart, and it stops reading the moment it sees the program has ended, so
  // that what it had not read by then is lost. The exit code as WaitExit gives it, or -1 when the
  // program still runs after `millis`.
  int PumpBytesUntilExit(int turnMicros, int millis);
  // Closes the master side: the program's terminal hangs up.
  void CloseMaster();
  // Waits up to `millis` for the program to end, reading its output meanwhile: its exit code, 128 plus
  // the signal number when a signal ended it, or -1 when it is still running.
  int WaitExit(int millis);

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string slaveName_;
  std::string output_;
  int status_ = -1;  // once collected
};

}  // namespace test
