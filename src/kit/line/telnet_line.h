// The telnet protocol (RFC 854, with the options of RFC 855, 856, 857 and 858) over a caller's TCP
// socket, as a CallerLine laid over the raw one.
//
// At start it offers to echo (WILL ECHO) and to suppress go-ahead (WILL SUPPRESS-GO-AHEAD), which puts
// a telnet client into character-at-a-time mode with the door drawing everything; it agrees to BINARY
// in both directions when the client asks, since code page 437 bytes flow both ways. Receive() takes
// the telnet commands out of the input (IAC IAC is a literal 255; subnegotiations are skipped) and
// answers option requests through the raw line; Send() doubles every 255.
//
// Option negotiation follows RFC 1143: a request is answered only when it changes what is agreed, and
// an option the door does not want is refused once, so that a client that repeats a request gets no
// stream of replies. Parse state survives between reads: a command split across two reads is taken
// whole. What the bytes mean as keys is left to the key decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "kit/line/platform.h"

namespace kit {

// Takes over `raw` and sends the opening offer through it.
std::unique_ptr<CallerLine> MakeTelnetLine(std::unique_ptr<CallerLine> raw);

namespace telnet {
inline constexpr std::uint8_t kIac = 255;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kSb = 250;
inline constexpr std::uint8_t kGa = 249;
inline constexpr std::uint8_t kAyt = 246;
inline constexpr std::uint8_t kNop = 241;
inline constexpr std::uint8_t kSe = 240;

inline constexpr std::uint8_t kOptionBinary = 0;           // RFC 856
inline constexpr std::uint8_t kOptionEcho = 1;             // RFC 857
inline constexpr std::uint8_t kOptionSuppressGoAhead = 3;  // RFC 858
inline constexpr std::uint8_t kOptionTerminalType = 24;    // RFC 1091
inline constexpr std::uint8_t kOptionWindowSize = 31;      // RFC 1073

// Longest subnegotiation skipped; beyond it the SB is taken as lost and the input as data again, so a
// missing IAC SE cannot make the door deaf.
inline constexpr std::size_t kMaxSubnegotiationBytes = 1024;
}  // namespace telnet

}  // namespace kit
