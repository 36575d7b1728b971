// A connected TCP pair on the loopback interface, as a BBS that accepted a telnet caller holds it.
#pragma once

#include <string>

namespace test {

// Both ends close-on-exec: `doorEnd` is the connection as the BBS accepted it (what DOOR32.SYS names),
// `bbsEnd` the caller's side of it. False when the pair could not be made.
bool LoopbackTcpPair(int& bbsEnd, int& doorEnd);

// A listening TCP socket on the loopback interface at a port the system chose (close-on-exec), as a
// BBS's door server listens; -1 when it could not be made.
int LoopbackListener(int& port);

// Accepts a connection on `listener` within `millis`: the connected socket, or -1.
int AcceptWithin(int listener, int millis);

// Appends what arrives on `socket` to `got` until `wanted` is among it (with `wanted` empty: until the
// other end closes), the other end closes or `millis` have gone; true when `wanted` came.
bool ReceiveUntil(int socket, std::string& got, const std::string& wanted, int millis);

// Closes a socket of the test's (close on POSIX, closesocket on Windows).
void CloseSocket(int socket);

}  // namespace test
