// A start that fails: the message on the local screen, on standard error (for the BBS's log), in the
// BBS's log, and to the caller where a caller's line can be had, who then has three seconds (or until a
// key) to read it before the BBS takes over and clears the screen.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dos/run_time_error.h"
#include "dos/write_all.h"
#include "kit/bbsfiles/drop_files.h"
#include "kit/door/door.h"
#include "kit/door/kit_state.h"
#include "kit/door/session_log.h"
#include "kit/door/session_start.h"
#include "kit/line/posix_fd_line.h"

namespace kit {
namespace {

constexpr int kStartFailedExitCode = 1;
// How long a caller has to read why the door could not start, unless a key comes first.
constexpr std::int64_t kFailureShownMicros = 3'000'000;
constexpr std::int64_t kFailureSendTimeout = 1'000'000;

// The failure texts hold ASCII and the black square only.
std::string FailureTextUtf8(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == 0xFE) {
      out += "\u25A0";
    } else {
      out += c < 0x80 ? static_cast<char>(c) : '?';
    }
  }
  return out;
}

// Whether what the line writes to reaches a person: a terminal, a pipe or a socket. Standard output
// that is a regular file (some BBSes send it to their log) or /dev/null reaches nobody.
bool ReachesACaller(CallerLine& line) {
  const auto* fdLine = dynamic_cast<FdLine*>(&line);
  if (fdLine == nullptr) return true;  // a socket's telnet layer, or a simulated line
  struct stat st {};
  if (fstat(fdLine->writeFd(), &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || (S_ISCHR(st.st_mode) && isatty(fdLine->writeFd()));
}

// The line to the caller for a failure at start-up: the one the session would have had, as far as the
// command line and a DOOR32.SYS in the node directory tell it; never a local login.
LineRequest FailureLineRequest() {
  std::optional<long> door32Socket;
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(DropFilePath(gKit.session.nodeDirectory, "DOOR32.SYS"), bytes)) {
    const Door32Fields door32 =
        ParseDoor32(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (door32.commType == 2) door32Socket = door32.handle;
  }
  LineRequest request;
  request.socketHandle = HandedOverSocket(door32Socket);
  request.telnet = gKit.options.telnet;
  request.connectTo = gKit.options.connectTo;
  return request;
}

// Shows `message` to the caller, in the caller's character set with CR LF, and waits three seconds or
// until a key (or the caller's hang-up, or a signal) so that it can be read before the BBS takes over.
void TellTheCaller(std::string_view message) {
  Platform* platform = gKit.platform;
  if (platform == nullptr) return;
  if (platform->Line() == nullptr && !platform->OpenLine(FailureLineRequest())) return;
  CallerLine* line = platform->Line();
  if (line == nullptr || !ReachesACaller(*line)) return;
  const std::string text =
      (CharsetSetting() == Charset::kUtf8 ? FailureTextUtf8(message) : std::string(message)) + "\r\n";
  if (!line->Send(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), kFailureSendTimeout))
    return;
  dos::Clock& clock = platform->Clock();
  const std::int64_t until = clock.MonotonicMicros() + kFailureShownMicros;
  for (;;) {
    std::uint8_t key[64];
    if (line->Receive(key, sizeof key) != 0) return;  // a key, or the caller has gone
    if (platform->PendingSignal() != 0) return;
    const std::int64_t left = until - clock.MonotonicMicros();
    if (left <= 0) return;
    platform->WaitForInput(clock.WallMicros() + left);
  }
}

}  // namespace

[[noreturn]] void StartFailed(std::string_view message) {
  DoorOutput(message);  // the kit's model of the local screen; the session is not open, so no checks run
  DoorGotoXY(1, gKit.cursorRow + 1);
  const std::string utf8 = FailureTextUtf8(message) + "\n";
  if (gKit.platform != nullptr) {
    if (LocalConsole* console = gKit.platform->Console()) {
      const std::string shown = FailureTextUtf8(message) + "\r\n";
      console->Show(reinterpret_cast<const std::uint8_t*>(shown.data()), shown.size());
    }
  }
  dos::WriteAll(STDERR_FILENO, utf8.data(), utf8.size());
  LogToBbs(kLogError, message.substr(message.find_first_not_of(' ')));
  TellTheCaller(message);
  throw dos::ProgramEnd{kStartFailedExitCode};
}

}  // namespace kit
