// Terminal modes and descriptor flags that the door changes while it runs and puts back at every exit,
// and what a terminal tells of the bytes it has not passed on yet.
//
// A pty or serial line that the BBS hands over is in cooked mode: the door makes it raw, so that bytes
// pass both ways exactly as sent, and restores the saved mode when it ends. Descriptors shared with the
// BBS get O_NONBLOCK only while the door runs.
#pragma once

#include <termios.h>

namespace kit {

class RawTerminal {
 public:
  RawTerminal() = default;
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;
  ~RawTerminal() { Restore(); }

  // Saves the mode of `fd` and makes it raw. False when `fd` is not a terminal.
  bool MakeRaw(int fd);
  void Restore();
  bool active() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  termios saved_{};
};

class NonBlockingFlag {
 public:
  NonBlockingFlag() = default;
  NonBlockingFlag(const NonBlockingFlag&) = delete;
  NonBlockingFlag& operator=(const NonBlockingFlag&) = delete;
  ~NonBlockingFlag() { Restore(); }

  // Saves the file status flags of `fd` and sets O_NONBLOCK.
  bool Set(int fd);
  void Restore();

 private:
  int fd_ = -1;
  int savedFlags_ = 0;
};

// The raw mode the door uses, made from `mode`.
termios RawMode(termios mode);

// The bytes written to terminal `fd` that have not gone out yet (TIOCOUTQ); 0 when it cannot say.
int QueuedOutput(int fd);
// Whether `fd` is the slave side of a pseudo-terminal. Linux moves what is written there straight into
// the master's input, so its output queue is always empty and says nothing of what the master has read.
bool IsPseudoTerminal(int fd);

}  // namespace kit
