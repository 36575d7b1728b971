// The console's events that end a session on Windows, as the POSIX signals do on Linux.
//
// A handler (SetConsoleCtrlHandler) takes each event into a flag, by the number of the POSIX signal it
// stands for, and sets an event object that the waits watch, so that a sleeping door wakes at once:
//
//   Ctrl-C                                   kInterruptSignal (SIGINT)
//   Ctrl-Break, the user's log-off, shut-down  kTerminateSignal (SIGTERM): the system ends the door
//   the console window closed                kHangupSignal (SIGHUP): the door's terminal has gone
//
// Windows ends the process as soon as the handler returns from a close, log-off or shut-down event
// (and after a few seconds in any case), so for those the handler does not return: the door's end of
// the session runs on the main thread, writes EXITINFO.BBS back, and the process ends with the door's
// own exit code while the handler still waits. Ctrl-C and Ctrl-Break are taken and the door goes on to
// its end.
#pragma once

#include <windows.h>

namespace kit {

class ConsoleEventCatcher {
 public:
  ConsoleEventCatcher() = default;
  ConsoleEventCatcher(const ConsoleEventCatcher&) = delete;
  ConsoleEventCatcher& operator=(const ConsoleEventCatcher&) = delete;
  ~ConsoleEventCatcher() { Restore(); }

  // Installs the handler and forgets any event taken before. False when the wake-up event cannot be
  // made.
  bool Install();
  // Removes the handler. Safe to call more than once.
  void Restore();
  // The event object that is set when an event comes, or nullptr.
  HANDLE WakeEvent() const;
  // Clears the wake-up event.
  void Drain();

 private:
  bool installed_ = false;
};

// The first of the session-ending events taken since the last Install, as its signal number, or 0.
int CaughtConsoleEvent();
// What the handler does with `event` (a CTRL_..._EVENT): records it and wakes the waits; whether the
// system should go on to its next handler (never: each is the door's). Called by the handler itself,
// and by tests, which cannot have the console send its events.
bool TakeConsoleEvent(DWORD event);
// From here on the events change nothing (the session is back with the BBS): the door ends with its
// own exit code.
void IgnoreConsoleEvents();

}  // namespace kit
