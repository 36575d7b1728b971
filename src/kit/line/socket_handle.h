// Whether a number that a BBS hands over (--socket, DOOR32.SYS line 2) names the caller's connection.
#pragma once

namespace kit {

// A connected TCP socket (IPv4 or IPv6) open in this process: what a DOOR32.SYS telnet handle must
// name (a descriptor on POSIX, a SOCKET handle on Windows). A number that names any other descriptor or
// handle here (a listening socket, a local socket such as the system log's, a datagram socket, a file),
// or none at all, is not the caller's connection.
bool IsTelnetConnection(long handle);

}  // namespace kit
