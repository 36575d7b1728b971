// Connecting to a BBS's door server (a BBS that runs a door over a TCP connection it listens for,
// rather than handing over a descriptor).
#pragma once

#include <string>

namespace kit {

// Connects a TCP socket to "HOST:PORT" ("[v6address]:PORT" for an IPv6 address), waiting at most
// `timeoutMillis` for each address the name has. The connected socket (close-on-exec; a descriptor on
// POSIX, a SOCKET handle on Windows), or -1 with `error` saying why.
long ConnectTcp(const std::string& hostAndPort, int timeoutMillis, std::string& error);

// "HOST:PORT" (or "[v6address]:PORT") into its host and its port of 1 to 65535; false when it is not
// of that form.
bool SplitHostAndPort(const std::string& text, std::string& host, std::string& port);

}  // namespace kit
