// The main block: the kit's start, the session, the status line, the cleared screen, the call context,
// and the meter, which never returns; every end of the program comes back here as a ProgramEnd and
// goes through the kit's end-of-program handling.
#include "door/main_block.h"

#include <csignal>
#include <cstdio>
#include <new>

#include "door/call_context.h"
#include "door/command_line.h"
#include "door/meter_loop.h"
#include "dos/run_time_error.h"
#include "kit/door/kit_internal.h"
#include "kit/line/posix_platform.h"
#include "kit/line/standard_descriptors.h"

namespace {

constexpr int kHeapOverflow = 203;   // the DOS run-time's number for memory that ran out
constexpr int kInternalError = 217;  // the DOS run-time's number for a failure it did not expect
constexpr int kUsageError = 64;      // a command line the door does not take

// Records a run-time error for the end-of-program handling and gives its number as the exit code.
int RecordRunTimeError(int number, const char* place) {
  try {
    dos::RunTimeError(number, place);
  } catch (const dos::ProgramEnd& end) {
    return end.exitCode;
  }
  return number;
}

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
    "the source: man docs/bkzoemer.1). A failure's whole text is in the system log:\n"
    "journalctl -t bkzoemer.\n";

}  // namespace

int RunDoorSession(const DoorSessionOptions& options) {
  int exitCode = 0;
  try {
    DoorInit(options);
    DoorStart();
    DoorStatusLine(1);
    DoorStatusFrozen = true;
    DoorTextColor(0);
    DoorTextBackground(0);
    DoorClrScr();
    GatherCallContext();
    RunMeterLoop();
  } catch (const dos::ProgramEnd& end) {
    exitCode = end.exitCode;
  } catch (const std::bad_alloc&) {
    exitCode = RecordRunTimeError(kHeapOverflow, "memory allocation");
  } catch (const std::exception& e) {
    exitCode = RecordRunTimeError(kInternalError, e.what());
  } catch (...) {
    exitCode = RecordRunTimeError(kInternalError, "an unknown failure");
  }
  return kit::EndOfProgram(exitCode);
}

int BkzoemerMain(int argc, char** argv) {
  kit::OpenClosedStandardDescriptors();
  DoorSessionOptions options;
  const ParsedCommandLine command = ParseCommandLine(argc, argv, options);
  switch (command.action) {
    case CommandLineAction::kShowHelp:
      std::fputs(kHelpHeading, stdout);
      std::fputs(UsageLine(), stdout);
      std::fputs(kHelpText, stdout);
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
  std::unique_ptr<kit::Platform> platform = kit::MakePosixPlatform();
  if (!platform) return 1;
  options.platform = platform.get();
  const int exitCode = RunDoorSession(options);
  // The session is back with the BBS: from here a hang-up or a termination changes nothing, and the
  // door ends with its own exit code even as the platform puts the signals' default actions back.
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : {SIGHUP, SIGTERM, SIGINT}) sigaddset(&ending, signal);
  sigprocmask(SIG_BLOCK, &ending, nullptr);
  return exitCode;
}
