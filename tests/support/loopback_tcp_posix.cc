#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/loopback_tcp.h"

namespace test {

bool LoopbackTcpPair(int& bbsEnd, int& doorEnd) {
  bbsEnd = doorEnd = -1;
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bool ok = listener >= 0 && bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(listener, 1) == 0 &&
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  bbsEnd = ok ? socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
  ok = ok && bbsEnd >= 0 && connect(bbsEnd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  doorEnd = ok ? accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
  if (listener >= 0) close(listener);
  return ok && doorEnd >= 0;
}

int LoopbackListener(int& port) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener >= 0) close(listener);
    return -1;
  }
  port = ntohs(address.sin_port);
  return listener;
}

int AcceptWithin(int listener, int millis) {
  pollfd pfd{listener, POLLIN, 0};
  if (poll(&pfd, 1, millis) <= 0) return -1;
  return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

bool ReceiveUntil(int socket, std::string& got, const std::string& wanted, int millis) {
  auto came = [&] { return !wanted.empty() && got.find(wanted) != std::string::npos; };
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  while (!came() && std::chrono::steady_clock::now() < end) {
    pollfd pfd{socket, POLLIN, 0};
    if (poll(&pfd, 1, 20) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(socket, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return came();
}

void CloseSocket(int socket) {
  close(socket);
}

}  // namespace test
