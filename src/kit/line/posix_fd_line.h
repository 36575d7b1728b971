// A caller's line over descriptors of the real machine: standard input and output (a pty, a pipe pair
// or a socket) or the caller's own TCP socket, before any telnet layer. Also the local terminal's
// keyboard and screen in a local login.
//
// Receive never blocks: poll with no timeout, then read what is there. Send waits on poll for room, for
// at most the time it is given in all, on descriptors that are non-blocking (sockets are written with
// MSG_DONTWAIT, so their flags stay as they are). The carrier counts as lost at end of file, EIO,
// EPIPE or ECONNRESET, and once SIGHUP has come.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/line/platform.h"
#include "kit/line/socket_handle.h"

namespace kit {

class FdLine final : public CallerLine {
 public:
  // `readFd` and `writeFd` stay open when the line goes; they are the BBS's.
  FdLine(int readFd, int writeFd);

  long Receive(std::uint8_t* buffer, std::size_t capacity) override;
  bool Send(const std::uint8_t* data, std::size_t length, std::int64_t timeoutMicros) override;
  // On a socket shuts the connection down; on a terminal sets the output speed to 0, which drops the
  // modem's DTR line on a serial port (POSIX: B0 hangs up). A pipe can only be left.
  void Hangup() override;

  int readFd() const { return readFd_; }
  int writeFd() const { return writeFd_; }
  bool gone() const;

 private:
  int readFd_;
  int writeFd_;
  bool readIsSocket_;
  bool writeIsSocket_;
  bool gone_ = false;
};

// The local terminal in a local login, on the same descriptors.
class FdConsole final : public LocalConsole {
 public:
  FdConsole(int readFd, int writeFd) : line_(readFd, writeFd) {}
  long ReadKeys(std::uint8_t* buffer, std::size_t capacity) override {
    return line_.Receive(buffer, capacity);
  }
  bool Show(const std::uint8_t* data, std::size_t length) override;
  int Rows() override;
  int readFd() const { return line_.readFd(); }

 private:
  FdLine line_;
};

bool IsSocket(int fd);

}  // namespace kit
