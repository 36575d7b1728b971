#include "kit/line/windows_console_events.h"

#include <atomic>

#include "kit/line/platform.h"

namespace kit {
namespace {

std::atomic<int> gCaughtEvent{0};
std::atomic<bool> gIgnored{false};
HANDLE gWake = nullptr;  // made once, kept for the process

int SignalOf(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return kInterruptSignal;
    case CTRL_CLOSE_EVENT:
      return kHangupSignal;
    default:
      return kTerminateSignal;  // Ctrl-Break, log-off, shut-down
  }
}

bool EndsTheProcessOnReturn(DWORD event) {
  return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  TakeConsoleEvent(event);
  // The main thread ends the session and the process; returning would let Windows end it first.
  if (EndsTheProcessOnReturn(event)) Sleep(INFINITE);
  return TRUE;
}

// After the session: an event changes nothing, and the process still ends with the door's exit code.
BOOL WINAPI HoldAfterTheSession(DWORD event) {
  if (EndsTheProcessOnReturn(event)) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

bool ConsoleEventCatcher::Install() {
  if (installed_) return true;
  if (gWake == nullptr) gWake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (gWake == nullptr) return false;
  gCaughtEvent = 0;
  ResetEvent(gWake);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  installed_ = true;
  return true;
}

void ConsoleEventCatcher::Restore() {
  if (!installed_) return;
  installed_ = false;
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

HANDLE ConsoleEventCatcher::WakeEvent() const {
  return gWake;
}

void ConsoleEventCatcher::Drain() {
  if (gWake != nullptr && gCaughtEvent == 0) ResetEvent(gWake);
}

int CaughtConsoleEvent() {
  return gCaughtEvent;
}

bool TakeConsoleEvent(DWORD event) {
  if (gIgnored) return true;
  int none = 0;
  gCaughtEvent.compare_exchange_strong(none, SignalOf(event));
  if (gWake != nullptr) SetEvent(gWake);
  return true;
}

void IgnoreConsoleEvents() {
  gIgnored = true;
  SetConsoleCtrlHandler(HoldAfterTheSession, TRUE);  // stays when the platform's handler goes
}

}  // namespace kit
