// The DOOR32.SYS socket on POSIX: which descriptors count as the caller's telnet connection.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "kit/session/door.h"
#include "support/loopback_tcp.h"
#include "support/ra_files.h"
#include "support/sim_door.h"

namespace {

using test::SimDoor;

TEST(DoorStartTest, Door32SocketHandleCountsOnlyWhenItIsATelnetConnectionHere) {
  int bbsEnd = -1, doorEnd = -1;
  ASSERT_TRUE(test::LoopbackTcpPair(bbsEnd, doorEnd));
  int pair[2];  // a local socket, as the system log's is
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(listen(listening, 1), 0);
  const int datagram = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(datagram, 0);
  const int file = open("/dev/null", O_RDONLY);
  int closed[2];
  ASSERT_EQ(pipe(closed), 0);
  close(closed[0]);
  close(closed[1]);
  struct Case {
    const char* name;
    int commType;
    long handle;
    long expectedHandle;
  };
  const Case cases[] = {
      {"telnet connection of this process", 2, doorEnd, doorEnd},
      {"local socket", 2, pair[1], -1},
      {"listening socket", 2, listening, -1},
      {"datagram socket", 2, datagram, -1},
      {"descriptor that is no socket", 2, file, -1},
      {"closed descriptor", 2, closed[0], -1},
      {"the BBS's own number", 2, 4711, -1},
      {"serial port", 1, doorEnd, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimDoor s;
    s.door32 = test::Door32{};
    s.door32->commType = c.commType;
    s.door32->handle = c.handle;
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    EXPECT_EQ(s.platform->request().socketHandle, c.expectedHandle);
    // Named only in the drop file: the platform takes it only where standard input and output are no line.
    EXPECT_EQ(s.platform->request().socketFromDropFile, c.expectedHandle >= 0);
    EXPECT_FALSE(s.platform->request().localLogin);
  }
  // The command line's socket is the line whatever standard input and output are, over DOOR32.SYS's.
  for (const long named : {-1L, static_cast<long>(doorEnd)}) {
    SCOPED_TRACE(named);
    SimDoor s;
    s.door32 = test::Door32{};
    s.door32->commType = 2;
    s.door32->handle = named;
    s.options.socketHandle = doorEnd;
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    EXPECT_EQ(s.platform->request().socketHandle, doorEnd);
    EXPECT_FALSE(s.platform->request().socketFromDropFile);
  }
  for (int fd : {bbsEnd, doorEnd, pair[0], pair[1], listening, datagram, file}) close(fd);
}

}  // namespace
