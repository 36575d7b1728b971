// Connecting on POSIX: a non-blocking connect, waited for with poll.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kit/line/tcp_connect.h"

namespace kit {
namespace {

// A non-blocking connect, waited for with poll so that a server that does not answer cannot hold the
// door; the socket is made blocking again afterwards, as a handed-over one would be.
int ConnectOne(const addrinfo& address, int timeoutMillis, int& error) {
  const int fd =
      socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address.ai_protocol);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  if (connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      error = errno;
      close(fd);
      return -1;
    }
    pollfd pfd{fd, POLLOUT, 0};
    int ready;
    do {
      ready = poll(&pfd, 1, timeoutMillis);
    } while (ready < 0 && errno == EINTR);
    int result = 0;
    socklen_t length = sizeof result;
    if (ready <= 0) {
      result = ready == 0 ? ETIMEDOUT : errno;
    } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &length) != 0) {
      result = errno;
    }
    if (result != 0) {
      error = result;
      close(fd);
      return -1;
    }
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

long ConnectTcp(const std::string& hostAndPort, int timeoutMillis, std::string& error) {
  std::string host, port;
  if (!SplitHostAndPort(hostAndPort, host, port)) {
    error = "not HOST:PORT: " + hostAndPort;
    return -1;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (const int status = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); status != 0) {
    error = hostAndPort + ": " + gai_strerror(status);
    return -1;
  }
  int lastError = ECONNREFUSED;
  int fd = -1;
  for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next)
    fd = ConnectOne(*a, timeoutMillis, lastError);
  freeaddrinfo(found);
  if (fd < 0) error = hostAndPort + ": " + std::strerror(lastError);
  return fd;
}

}  // namespace kit
