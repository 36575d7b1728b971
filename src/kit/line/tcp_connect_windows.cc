// Connecting on Windows: a non-blocking connect on a socket that no child process inherits, waited for
// with select.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "dos/host_file.h"
#include "kit/line/tcp_connect.h"
#include "kit/line/windows_socket_line.h"

namespace kit {
namespace {

// A non-blocking connect, waited for so that a server that does not answer cannot hold the door; the
// socket is made blocking again afterwards, as a handed-over one would be.
long ConnectOne(const addrinfo& address, int timeoutMillis, int& error) {
  const SOCKET s = WSASocketW(address.ai_family, address.ai_socktype, address.ai_protocol, nullptr, 0,
                              WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) {
    error = WSAGetLastError();
    return -1;
  }
  u_long nonBlocking = 1;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  if (connect(s, address.ai_addr, static_cast<int>(address.ai_addrlen)) != 0) {
    if (WSAGetLastError() != WSAEWOULDBLOCK) {
      error = WSAGetLastError();
      closesocket(s);
      return -1;
    }
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    timeval timeout{timeoutMillis / 1000, (timeoutMillis % 1000) * 1000};
    const int ready = select(0, nullptr, &writable, &failed, &timeout);
    int result = 0;
    int length = sizeof result;
    if (ready <= 0) {
      result = ready == 0 ? WSAETIMEDOUT : WSAGetLastError();
    } else if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&result), &length) != 0) {
      result = WSAGetLastError();
    }
    if (result != 0) {
      error = result;
      closesocket(s);
      return -1;
    }
  }
  u_long blocking = 0;
  ioctlsocket(s, FIONBIO, &blocking);
  return static_cast<long>(s);
}

}  // namespace

long ConnectTcp(const std::string& hostAndPort, int timeoutMillis, std::string& error) {
  std::string host, port;
  if (!SplitHostAndPort(hostAndPort, host, port)) {
    error = "not HOST:PORT: " + hostAndPort;
    return -1;
  }
  if (!StartWinsock()) {
    error = hostAndPort + ": Winsock cannot be started";
    return -1;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (const int status = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); status != 0) {
    error = hostAndPort + ": " + dos::SystemErrorText(status);
    return -1;
  }
  int lastError = WSAECONNREFUSED;
  long socket = -1;
  for (const addrinfo* a = found; a != nullptr && socket < 0; a = a->ai_next)
    socket = ConnectOne(*a, timeoutMillis, lastError);
  freeaddrinfo(found);
  if (socket < 0) error = hostAndPort + ": " + dos::SystemErrorText(lastError);
  return socket;
}

}  // namespace kit
