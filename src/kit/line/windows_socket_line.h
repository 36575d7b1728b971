// The caller's line over a Winsock socket: the caller's own connection, inherited from the BBS (its
// handle on the command line or in DOOR32.SYS), or the door's connection to the BBS's door server.
//
// Receive never blocks: select with no timeout, then recv what is there. Send waits with select for
// room, for at most the time it is given in all, and sends in pieces no larger than a socket takes at
// once, so that a caller who stops reading holds the door no longer than that. The socket's own mode
// (blocking or not) is the BBS's and stays as it is. The carrier counts as lost when the connection
// closes (recv gives 0) or fails (a reset, an abort, a time-out).
//
// Under wine, whose Winsock knows only the sockets made in the process itself, a socket inherited from
// the BBS takes select, recv and shutdown but not send: it is written as the file handle that every
// socket also is (WriteFile).
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/line/platform.h"
#include "kit/line/socket_handle.h"

namespace kit {

// Starts Winsock for the process once (WSAStartup 2.2); false when it cannot be had.
bool StartWinsock();

class SocketLine final : public CallerLine {
 public:
  // `socket` (a SOCKET) is closed with the line only when `owned`: an inherited one is the BBS's.
  SocketLine(long socket, bool owned) : socket_(socket), owned_(owned) {}
  ~SocketLine() override;
  SocketLine(const SocketLine&) = delete;
  SocketLine& operator=(const SocketLine&) = delete;

  long Receive(std::uint8_t* buffer, std::size_t capacity) override;
  bool Send(const std::uint8_t* data, std::size_t length, std::int64_t timeoutMicros) override;
  // Shuts the connection down both ways.
  void Hangup() override;

  long socket() const { return socket_; }
  bool gone() const { return gone_; }
  // Waits, for at most `micros`, until the socket has something to read (or has closed).
  bool WaitReadable(std::int64_t micros) const;

 private:
  // Sends one piece: the bytes taken, or -1 with the Winsock error set.
  int SendPiece(const std::uint8_t* data, int length);

  long socket_;
  bool owned_;
  bool gone_ = false;
  bool writeAsFile_ = false;  // send did not know the socket: it is written with WriteFile
};

}  // namespace kit
