// The main block: the command line, then one session run by the kit (its start, the program's part, and
// its end-of-program handling on every way out): the status line, the cleared screen, the call context
// and the meter, which never returns.
#include "door/main_block.h"

#include <cstdio>
#include <string>

#include "door/call_context.h"
#include "door/command_line.h"
#include "door/meter_loop.h"
#include "dos/standard_handles.h"
#include "kit/line/system_platform.h"
#include "kit/session/door.h"

namespace {

constexpr int kUsageError = 64;  // a command line the door does not take

// --help: what the door is, its usage and one line an option; the man page is the reference.
constexpr const char* kHelpHeading =
    "bkzoemer " BKZOEMER_VERSION " - shows a caller what the current telephone call costs.\n\n";
constexpr const char* kHelpText =
    "\n"
    "A BBS door: the BBS runs it for a caller, in the node directory that holds the drop\n"
    "files or with --dropfile. bkzoemer.ctl and bkzoemer.dat are read from the door's own\n"
    "directory.\n"
    "\n"
    "  -d, --dropfile PATH       a drop file, or the directory of the drop files\n"
    "  -s, --socket FD           the caller's socket, whatever standard input and output are\n"
    "  -t, --telnet              speak full telnet on the socket (a raw, unnegotiated one)\n"
    "  -T, --no-telnet           the socket is a plain byte stream\n"
    "  -c, --connect HOST:PORT   connect to the BBS's door server and use that as the line\n"
    "  -e, --charset cp437|utf8  the caller's character set (default cp437)\n"
    "  -b, --bbs-name TEXT       the BBS's name where no drop file gives it\n"
    "  -l, --log PATH            a BBS log to look up the caller's login second in\n"
    "  -h, --help                this summary\n"
    "  -V, --version             the version\n"
    "\n"
    "The options, settings, files and exit codes in full: man bkzoemer (in a clone of\n"
    "the source: man docs/bkzoemer.1). A failure's whole text is in the system log:\n";

// The program's part of a session, once the kit has started it: the status line, the cleared screen,
// the call context and the meter, which never returns.
void RunProgram() {
  DoorStatusLine(1);
  DoorStatusFrozen = true;
  DoorTextColor(0);
  DoorTextBackground(0);
  DoorClrScr();
  GatherCallContext();
  RunMeterLoop();
}

}  // namespace

DoorProgramNames ProgramNames() {
  return {.name = "bkzoemer", .logTag = "BKZM", .charsetVariable = "BKZOEMER_CHARSET"};
}

int RunDoorSession(const DoorSessionOptions& options) {
  DoorSessionOptions session = options;
  session.names = ProgramNames();
  return DoorRunSession(session, RunProgram);
}

int BkzoemerMain(int argc, char** argv) {
  dos::OpenClosedStandardHandles();
  DoorSessionOptions options;
  const ParsedCommandLine command = ParseCommandLine(argc, argv, options);
  switch (command.action) {
    case CommandLineAction::kShowHelp:
      std::fputs(kHelpHeading, stdout);
      std::fputs(UsageLine(), stdout);
      std::fputs(kHelpText, stdout);
      std::fputs((kit::SystemLogReader(ProgramNames().name) + ".\n").c_str(), stdout);
      return 0;
    case CommandLineAction::kShowVersion:
      std::puts("bkzoemer " BKZOEMER_VERSION);
      return 0;
    case CommandLineAction::kUsageError:
      std::fprintf(stderr, "%s\n", command.error.c_str());
      std::fputs(UsageLine(), stderr);
      return kUsageError;
    case CommandLineAction::kRunSession:
      break;
  }
  std::unique_ptr<kit::Platform> platform = kit::MakeSystemPlatform();
  if (!platform) return 1;
  options.platform = platform.get();
  const int exitCode = RunDoorSession(options);
  // The session is back with the BBS: from here a hang-up or a termination changes nothing.
  kit::HoldSessionEndingSignals();
  return exitCode;
}
