// The loopback pair and listener with Winsock. Neither end is inherited by a program the test starts
// unless the test makes it so (windows_process.h), as a BBS does with the caller's socket.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <string>

#include "support/loopback_tcp.h"

namespace test {
namespace {

bool StartWinsock() {
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

SOCKET NewSocket() {
  return WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                    WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

}  // namespace

bool LoopbackTcpPair(int& bbsEnd, int& doorEnd) {
  bbsEnd = doorEnd = -1;
  if (!StartWinsock()) return false;
  const SOCKET listener = NewSocket();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  bool ok = listener != INVALID_SOCKET &&
            bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(listener, 1) == 0 &&
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  const SOCKET bbs = ok ? NewSocket() : INVALID_SOCKET;
  ok =
      ok && bbs != INVALID_SOCKET && connect(bbs, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  const SOCKET door = ok ? accept(listener, nullptr, nullptr) : INVALID_SOCKET;
  if (door != INVALID_SOCKET) SetHandleInformation(reinterpret_cast<HANDLE>(door), HANDLE_FLAG_INHERIT, 0);
  if (listener != INVALID_SOCKET) closesocket(listener);
  if (bbs != INVALID_SOCKET) bbsEnd = static_cast<int>(bbs);
  if (door != INVALID_SOCKET) doorEnd = static_cast<int>(door);
  return ok && door != INVALID_SOCKET;
}

int LoopbackListener(int& port) {
  if (!StartWinsock()) return -1;
  const SOCKET listener = NewSocket();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (listener == INVALID_SOCKET ||
      bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener != INVALID_SOCKET) closesocket(listener);
    return -1;
  }
  port = ntohs(address.sin_port);
  return static_cast<int>(listener);
}

int AcceptWithin(int listener, int millis) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(static_cast<SOCKET>(listener), &set);
  timeval timeout{millis / 1000, (millis % 1000) * 1000};
  if (select(0, &set, nullptr, nullptr, &timeout) <= 0) return -1;
  const SOCKET accepted = accept(static_cast<SOCKET>(listener), nullptr, nullptr);
  if (accepted == INVALID_SOCKET) return -1;
  SetHandleInformation(reinterpret_cast<HANDLE>(accepted), HANDLE_FLAG_INHERIT, 0);
  return static_cast<int>(accepted);
}

bool ReceiveUntil(int socket, std::string& got, const std::string& wanted, int millis) {
  auto came = [&] { return !wanted.empty() && got.find(wanted) != std::string::npos; };
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  while (!came() && std::chrono::steady_clock::now() < end) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(static_cast<SOCKET>(socket), &set);
    timeval slice{0, 20'000};
    if (select(0, &set, nullptr, nullptr, &slice) <= 0) continue;
    char buffer[4096];
    const int n = recv(static_cast<SOCKET>(socket), buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return came();
}

void CloseSocket(int socket) {
  closesocket(static_cast<SOCKET>(socket));
}

}  // namespace test
