// The telnet protocol (RFC 854, with the options of RFC 855, 856, 857 and 858) over a caller's line,
// as a CallerLine laid over the raw one. Receive() always takes the telnet commands out of the input
// (IAC IAC is a literal 255; subnegotiations are skipped). How much more the door speaks depends on who
// is at the other end:
//
// - TelnetMode::kFull, a socket on which nothing was negotiated: the door is a full telnet end. At
//   start it offers to echo (WILL ECHO) and to suppress go-ahead (WILL SUPPRESS-GO-AHEAD), which puts a
//   client into character-at-a-time mode with the door drawing everything, and BINARY in both
//   directions (WILL BINARY, DO BINARY, RFC 856), so that code page 437 bytes and a bare CR pass a
//   strict client unchanged. Until the client has agreed to the door's BINARY, the door's output keeps
//   the NVT rule that a CR is followed by LF or NUL (RFC 854): a bare CR goes out as CR NUL. Every 255
//   is doubled.
// - TelnetMode::kAnswer, a socket handed over by a BBS that has negotiated with the caller already: the
//   door starts nothing (what it sent could land on the caller's screen), answers what it is asked
//   (agreeing to ECHO, SUPPRESS-GO-AHEAD and BINARY, refusing the rest), and doubles 255 only once the
//   peer has shown that it speaks telnet by sending a command.
// - The input filter, for standard input and output: some BBSes write their own telnet replies into
//   a door's pty (IAC WILL BINARY and the like). They are taken out of the input and never answered,
//   and the output is left as it is.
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

// Takes over `raw`; in TelnetMode::kFull sends the opening offer through it. kOff gives `raw` back.
std::unique_ptr<CallerLine> MakeTelnetLine(std::unique_ptr<CallerLine> raw, TelnetMode mode);
// Takes over `raw` as a line on which telnet commands are taken out of the input and nothing else.
std::unique_ptr<CallerLine> MakeTelnetInputFilter(std::unique_ptr<CallerLine> raw);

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
