// A connected TCP pair on the loopback interface, as a BBS that accepted a telnet caller holds it.
#pragma once

namespace test {

// Both ends close-on-exec: `doorEnd` is the connection as the BBS accepted it (what DOOR32.SYS names),
// `bbsEnd` the caller's side of it. False when the pair could not be made.
bool LoopbackTcpPair(int& bbsEnd, int& doorEnd);

// A listening TCP socket on the loopback interface at a port the system chose (close-on-exec), as a
// BBS's door server listens; -1 when it could not be made.
int LoopbackListener(int& port);

// Accepts a connection on `listener` within `millis`: the connected socket, or -1.
int AcceptWithin(int listener, int millis);

// Closes a socket of the test's (close on POSIX, closesocket on Windows).
void CloseSocket(int socket);

}  // namespace test
