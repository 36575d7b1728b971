// The signals that end a session on the real machine.
//
// SIGPIPE is ignored, so that a write to a caller who has gone fails with EPIPE instead of killing the
// door. SIGHUP (the carrier dropped), SIGTERM (the BBS or the system ends the door) and SIGINT are
// caught into a flag; the handler also writes a byte to a pipe of its own, which the waits watch, so
// that a sleeping door wakes at once. The handler does only what is async-signal-safe.
#pragma once

#include <signal.h>

namespace kit {

class SignalCatcher {
 public:
  SignalCatcher() = default;
  SignalCatcher(const SignalCatcher&) = delete;
  SignalCatcher& operator=(const SignalCatcher&) = delete;
  ~SignalCatcher() { Restore(); }

  // Installs the handlers and forgets any signal caught before. False when the pipe cannot be made.
  bool Install();
  // Puts back the dispositions that were in place before Install. Safe to call more than once.
  void Restore();
  // The read end of the wake-up pipe, or -1.
  int WakeFd() const { return wakeRead_; }
  // Empties the wake-up pipe.
  void Drain();

 private:
  bool installed_ = false;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  struct sigaction saved_[4]{};  // SIGHUP, SIGTERM, SIGINT, SIGPIPE as they were before Install
};

// The first of the session-ending signals caught since the last Install, or 0.
int CaughtSignal();

}  // namespace kit
