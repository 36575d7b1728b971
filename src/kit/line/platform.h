// What the door kit needs of the machine it runs on: a clock, the caller's line, the local console, and
// a way to sleep until something happens. The real machine is kit/posix_platform; tests, fuzzers and
// benchmarks run whole sessions on kit/sim_platform without sleeping.
//
// kit/line/ owns the machine under the kit: this interface, its real implementation (posix_*), the
// telnet layer over a socket, and the simulated machine for tests. It may use the DOS services' clock;
// it knows nothing of terminals, the BBS's files or the door's operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/clock.h"

namespace kit {

// Result of CallerLine::Receive and LocalConsole::ReadKeys when the other side has gone.
inline constexpr long kLineGone = -1;

// The signals that end a session, as Platform::PendingSignal gives them: by their POSIX numbers on
// every system (the Windows platform gives its console's events as these).
inline constexpr int kHangupSignal = 1;      // SIGHUP: the caller's line, or the sysop's terminal, has gone
inline constexpr int kInterruptSignal = 2;   // SIGINT
inline constexpr int kTerminateSignal = 15;  // SIGTERM: the BBS or the system ends the door

// The caller's line: raw bytes to and from the caller's terminal.
class CallerLine {
 public:
  virtual ~CallerLine() = default;
  // Takes what has arrived, without waiting: the number of bytes, 0 when nothing is there, or kLineGone
  // when the carrier is lost (end of file, EIO, ECONNRESET, a hang-up).
  virtual long Receive(std::uint8_t* buffer, std::size_t capacity) = 0;
  // Sends all bytes, waiting while the line is full for at most `timeoutMicros` in all. False when the
  // carrier is lost or the line stayed full for that long.
  virtual bool Send(const std::uint8_t* data, std::size_t length, std::int64_t timeoutMicros) = 0;
  // Drops the line (hangs up on the caller); afterwards Receive gives kLineGone and Send false.
  virtual void Hangup() = 0;
};

// The sysop's side: the local terminal (only in a local login, or when the door owns a terminal of its
// own) and its keyboard.
class LocalConsole {
 public:
  virtual ~LocalConsole() = default;
  // Keys typed on the local keyboard, as raw bytes: a count, 0 when none, or kLineGone.
  virtual long ReadKeys(std::uint8_t* buffer, std::size_t capacity) = 0;
  // Bytes for the local terminal (UTF-8 text with ANSI colours and moves). False when the terminal is gone.
  virtual bool Show(const std::uint8_t* data, std::size_t length) = 0;
  // The local terminal's rows, or 0 when it does not say; the kit draws no row beyond them.
  virtual int Rows() { return 0; }
};

// How much telnet the door speaks on a socket it is handed.
enum class TelnetMode {
  kAnswer,  // the default: starts no negotiation (the BBS has negotiated with the caller), takes telnet
            // commands out of the input and refuses once what it does not want; doubles 255 only once
            // the peer has shown that it speaks telnet
  kFull,    // a full telnet end: offers ECHO, SGA and BINARY at start and doubles 255
  kOff,     // a plain byte stream
};

// How the BBS handed the caller over, as DoorStart has worked it out from the drop files and the
// command line.
struct LineRequest {
  bool localLogin = false;  // the drop files say local: no caller, the local screen is the terminal
  // A connected TCP socket of this process to use as the caller's line (--socket, else DOOR32.SYS line 2
  // with comm type 2), already checked with IsTelnetConnection; -1 for none.
  long socketHandle = -1;
  // The socket is only named in DOOR32.SYS (not on the command line): it is the line only where standard
  // input and output are none (closed, /dev/null, a regular file). Where they are a terminal, a pipe or
  // a socket, they are the line and the socket is left alone: a BBS that runs its doors on a pty may
  // leave the caller's socket open in them and name it, while its own relay reads that socket.
  bool socketFromDropFile = false;
  TelnetMode telnet = TelnetMode::kAnswer;  // on socketHandle
  std::string connectTo;  // HOST:PORT: connect to the BBS's door server and use that as a plain stream
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual dos::Clock& Clock() = 0;
  // Opens the caller's line and the local console for the request. False when no usable line exists
  // (neither an inherited socket nor usable standard input and output).
  virtual bool OpenLine(const LineRequest& request) = 0;
  // Why OpenLine failed, when it can say more than that there is no line (a refused connection).
  virtual std::string LineError() const { return {}; }
  // The caller's line, or nullptr in a local login (and before OpenLine).
  virtual CallerLine* Line() = 0;
  // The local console, or nullptr when the local screen is kept in memory only.
  virtual LocalConsole* Console() = 0;
  // Sleeps until the caller's line or the local keyboard has input, a signal has come, or the wall
  // clock reaches `deadlineWallMicros`, whichever is first. May return early.
  virtual void WaitForInput(std::int64_t deadlineWallMicros) = 0;
  // A signal that ends the session: 0 when none has come, else its number (kHangupSignal,
  // kTerminateSignal, kInterruptSignal).
  virtual int PendingSignal() = 0;
  // Puts back what OpenLine changed (terminal modes, blocking flags). Safe to call more than once.
  virtual void Restore() = 0;
  // Whether standard error lands where the door draws: it is the caller's line or the local terminal
  // (the same terminal, pipe or socket), so what is written there shows on that screen.
  virtual bool StandardErrorIsOnScreen() = 0;
  // One line for the system log (syslog, under the program's `identity`), where the sysop finds a
  // failure's whole text.
  virtual void LogToSystem(std::string_view identity, std::string_view text) = 0;
  // Waits, for at most `timeoutMicros`, until the other side of a terminal line has read what the door
  // wrote to it: a BBS may stop reading the moment it sees the door exit, and lose what is still queued.
  // Returns at once on any other line, and when a signal that ends the session has come.
  virtual void WaitUntilLineRead(std::int64_t timeoutMicros) = 0;
  // The name of the system the door runs on, as the door names it to the caller ("Linux", "Windows").
  virtual const char* SystemName() const = 0;
};

}  // namespace kit
