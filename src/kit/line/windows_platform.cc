#include "kit/line/windows_platform.h"

#include <windows.h>
#include <winsock2.h>

#include <algorithm>
#include <string>

#include "dos/windows_text.h"
#include "kit/line/system_platform.h"
#include "kit/line/tcp_connect.h"
#include "kit/line/telnet_line.h"
#include "kit/line/wait_deadline.h"
#include "kit/line/windows_console.h"
#include "kit/line/windows_console_events.h"
#include "kit/line/windows_socket_line.h"

namespace kit {
namespace {

constexpr int kConnectTimeoutMillis = 10'000;
// The longest a wait on a socket goes without looking for a console event: select cannot wait for the
// handler's event object as well.
constexpr std::int64_t kSocketWaitSlice = 50'000;

HANDLE HandleOr(void* given, DWORD standard) {
  return given != nullptr ? static_cast<HANDLE>(given) : GetStdHandle(standard);
}

class WindowsPlatform final : public Platform {
 public:
  // The console's events are taken from the start, so that one coming before the line is open still
  // ends the door through its end-of-program handling.
  explicit WindowsPlatform(WindowsHandles handles)
      : input_(HandleOr(handles.input, STD_INPUT_HANDLE)),
        output_(HandleOr(handles.output, STD_OUTPUT_HANDLE)),
        error_(HandleOr(handles.error, STD_ERROR_HANDLE)),
        clock_(handles.clock != nullptr ? *handles.clock : systemClock_) {
    events_.Install();
  }
  ~WindowsPlatform() override {
    Restore();
    events_.Restore();
    line_.reset();
  }

  dos::Clock& Clock() override { return clock_; }
  bool OpenLine(const LineRequest& request) override;
  std::string LineError() const override { return connectError_; }
  CallerLine* Line() override { return line_.get(); }
  LocalConsole* Console() override { return console_.get(); }
  void WaitForInput(std::int64_t deadlineWallMicros) override;
  int PendingSignal() override { return CaughtConsoleEvent(); }
  void Restore() override {
    if (console_) console_->Restore();
  }
  bool StandardErrorIsOnScreen() override;
  void LogToSystem(std::string_view identity, std::string_view text) override;
  // A socket keeps what the door sent and passes it on after the door has gone.
  void WaitUntilLineRead(std::int64_t) override {}
  const char* SystemName() const override { return "Windows"; }

 private:
  HANDLE input_;
  HANDLE output_;
  HANDLE error_;
  dos::SystemClock systemClock_;
  dos::Clock& clock_;
  ConsoleEventCatcher events_;
  std::unique_ptr<CallerLine> line_;
  SocketLine* socket_ = nullptr;  // the socket under line_, which the waits watch
  std::unique_ptr<WindowsConsole> console_;
  std::string connectError_;
};

bool WindowsPlatform::OpenLine(const LineRequest& request) {
  if (request.localLogin) {
    if (WindowsConsole::AreConsole(input_, output_))
      console_ = std::make_unique<WindowsConsole>(input_, output_);
    return true;
  }
  if (!request.connectTo.empty()) {
    std::string error;
    const long connected = ConnectTcp(request.connectTo, kConnectTimeoutMillis, error);
    if (connected < 0) {
      connectError_ = error;
      return false;
    }
    // The BBS speaks telnet with the caller; the connection to its door server is a plain stream.
    auto line = std::make_unique<SocketLine>(connected, true);
    socket_ = line.get();
    line_ = std::move(line);
    return true;
  }
  if (!IsTelnetConnection(request.socketHandle)) return false;
  auto line = std::make_unique<SocketLine>(request.socketHandle, false);
  socket_ = line.get();
  line_ = MakeTelnetLine(std::move(line), request.telnet);
  return true;
}

void WindowsPlatform::WaitForInput(std::int64_t deadlineWallMicros) {
  const WaitDeadline deadline(clock_, deadlineWallMicros);
  for (;;) {
    if (CaughtConsoleEvent() != 0) return;
    const std::int64_t left = deadline.Left();
    if (left <= 0) return;
    if (socket_ != nullptr) {
      if (socket_->gone() || socket_->WaitReadable(std::min(left, kSocketWaitSlice))) return;
      continue;
    }
    HANDLE waits[2];
    DWORD count = 0;
    if (events_.WakeEvent() != nullptr) waits[count++] = events_.WakeEvent();
    if (console_) waits[count++] = console_->input();
    // Whole milliseconds, rounded up, so that a wait never ends before the deadline it was given.
    const DWORD millis = static_cast<DWORD>(std::min<std::int64_t>((left + 999) / 1000, 60'000));
    const DWORD ready =
        count > 0 ? WaitForMultipleObjects(count, waits, FALSE, millis) : (Sleep(millis), WAIT_TIMEOUT);
    if (ready == WAIT_TIMEOUT) continue;  // the loop's top returns unless the wall clock lags
    events_.Drain();
    return;
  }
}

bool WindowsPlatform::StandardErrorIsOnScreen() {
  DWORD mode = 0;
  return console_ != nullptr && error_ != nullptr && error_ != INVALID_HANDLE_VALUE &&
         GetConsoleMode(error_, &mode);
}

void WindowsPlatform::LogToSystem(std::string_view identity, std::string_view text) {
  const std::wstring source = dos::WideText(std::string(identity));
  const HANDLE log = RegisterEventSourceW(nullptr, source.c_str());
  if (log == nullptr) return;
  const std::wstring line = dos::WideText(std::string(text));
  const wchar_t* strings[] = {line.c_str()};
  ReportEventW(log, EVENTLOG_ERROR_TYPE, 0, 1, nullptr, 1, 0, strings, nullptr);
  DeregisterEventSource(log);
}

}  // namespace

std::unique_ptr<Platform> MakeWindowsPlatform() {
  return MakeWindowsPlatform(WindowsHandles{});
}

std::unique_ptr<Platform> MakeWindowsPlatform(WindowsHandles handles) {
  StartWinsock();
  return std::make_unique<WindowsPlatform>(handles);
}

std::unique_ptr<Platform> MakeSystemPlatform() {
  return MakeWindowsPlatform();
}

void HoldSessionEndingSignals() {
  IgnoreConsoleEvents();
}

std::string SystemLogReader(std::string_view identity) {
  return "the Windows event log (Event Viewer, Windows Logs, Application, source " + std::string(identity) +
         ")";
}

}  // namespace kit
