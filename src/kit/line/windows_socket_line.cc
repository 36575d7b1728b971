#include "kit/line/windows_socket_line.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "dos/clock.h"
#include "kit/line/windows_console_events.h"

namespace kit {
namespace {

// A piece that a socket's send buffer takes whole once select has said there is room.
constexpr std::size_t kSendPiece = 4096;

SOCKET SocketOf(long socket) {
  return static_cast<SOCKET>(socket);
}

std::int64_t MonotonicMicros() {
  static dos::SystemClock clock;
  return clock.MonotonicMicros();
}

// Errors after which nothing more will pass.
bool CarrierLost(int error) {
  return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAENOTCONN ||
         error == WSAESHUTDOWN || error == WSAENOTSOCK || error == WSAETIMEDOUT || error == WSAENETRESET ||
         error == WSAENETDOWN;
}

// Waits for the socket to be readable (or writable), for at most `micros`: 1 ready, 0 not, -1 failed.
int Select(long socket, bool forWriting, std::int64_t micros) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(SocketOf(socket), &set);
  timeval timeout{static_cast<long>(micros / 1'000'000), static_cast<long>(micros % 1'000'000)};
  return select(0, forWriting ? nullptr : &set, forWriting ? &set : nullptr, nullptr, &timeout);
}

// Whether `handle` is a socket that select takes though the rest of Winsock knows it not (an inherited
// one under wine).
bool IsUnknownSocket(long handle) {
  return Select(handle, true, 0) >= 0;
}

}  // namespace

bool StartWinsock() {
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

bool IsTelnetConnection(long handle) {
  if (handle < 0 || !StartWinsock()) return false;
  const SOCKET socket = SocketOf(handle);
  int type = 0;
  int length = sizeof type;
  if (getsockopt(socket, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) != 0) {
    // Winsock knows no socket of that number. Wine's knows only the sockets made in the process itself,
    // not one inherited from the BBS, although the system passed it on and select and recv take it:
    // there such a socket is the caller's (a number that names no socket fails select here as well).
    return WSAGetLastError() == WSAENOTSOCK && IsUnknownSocket(handle);
  }
  if (type != SOCK_STREAM) return false;
  sockaddr_storage address{};
  length = sizeof address;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return false;  // not connected
  return address.ss_family == AF_INET || address.ss_family == AF_INET6;
}

SocketLine::~SocketLine() {
  if (owned_) closesocket(SocketOf(socket_));
}

bool SocketLine::WaitReadable(std::int64_t micros) const {
  return Select(socket_, false, std::max<std::int64_t>(micros, 0)) != 0;
}

long SocketLine::Receive(std::uint8_t* buffer, std::size_t capacity) {
  if (gone_) return kLineGone;
  if (capacity == 0) return 0;
  const int ready = Select(socket_, false, 0);
  if (ready == 0) return 0;
  if (ready < 0) {
    gone_ = true;
    return kLineGone;
  }
  const int n = recv(SocketOf(socket_), reinterpret_cast<char*>(buffer),
                     static_cast<int>(std::min<std::size_t>(capacity, 1 << 30)), 0);
  if (n > 0) return n;
  if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK) return 0;  // a non-blocking socket of the BBS's
  gone_ = true;  // closed, or an error after which nothing will come
  return kLineGone;
}

bool SocketLine::Send(const std::uint8_t* data, std::size_t length, std::int64_t timeoutMicros) {
  const std::int64_t deadline = MonotonicMicros() + timeoutMicros;
  // As on POSIX: an end of the session that comes while a caller who does not read holds the output
  // back ends the wait at once.
  const bool endingBefore = CaughtConsoleEvent() != 0;
  std::size_t done = 0;
  while (done < length) {
    if (gone_ || (!endingBefore && CaughtConsoleEvent() != 0)) return false;
    const std::int64_t left = deadline - MonotonicMicros();
    const int ready = Select(socket_, true, std::max<std::int64_t>(left, 0));
    if (ready < 0) {
      if (CarrierLost(WSAGetLastError())) gone_ = true;
      return false;
    }
    if (ready == 0) {
      if (left <= 0) return false;
      continue;
    }
    const int piece = static_cast<int>(std::min(length - done, kSendPiece));
    const int n = SendPiece(data + done, piece);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    const int error = WSAGetLastError();
    if (n < 0 && error == WSAEWOULDBLOCK) continue;
    if (CarrierLost(error)) gone_ = true;
    return false;
  }
  return true;
}

int SocketLine::SendPiece(const std::uint8_t* data, int length) {
  if (!writeAsFile_) {
    const int n = send(SocketOf(socket_), reinterpret_cast<const char*>(data), length, 0);
    if (n >= 0 || WSAGetLastError() != WSAENOTSOCK) return n;
    // A socket that this process's Winsock does not know (IsTelnetConnection): a socket is a file handle
    // too, and the system writes it as one.
    writeAsFile_ = true;
  }
  DWORD written = 0;
  if (WriteFile(reinterpret_cast<HANDLE>(SocketOf(socket_)), data, static_cast<DWORD>(length), &written,
                nullptr))
    return static_cast<int>(written);
  WSASetLastError(WSAECONNRESET);
  return -1;
}

void SocketLine::Hangup() {
  if (gone_) return;
  gone_ = true;
  shutdown(SocketOf(socket_), SD_BOTH);
}

}  // namespace kit
