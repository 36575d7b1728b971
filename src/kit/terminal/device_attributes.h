// The one question the kit puts to a caller's terminal: the primary device-attributes request (DA,
// ESC [ c; ECMA-48 8.3.24). Terminals answer it at once:
//
//   SyncTERM (CTerm)  ESC [ = 67 ; 84 ; 101 ; 114 ; 109 ; MAJOR ; MINOR c  (67 84 101 114 109: "CTerm")
//   xterm, PuTTY ...  ESC [ ? Ps ; ... c
//   some terminals    nothing
//
// The answers are no keys: the key decoder drops them and keeps what they say of the terminal
// (input_decoder.h). Only an ANSI terminal is asked; AVATAR/0 and plain-text terminals may show the
// bytes as text. The request changes no mode of the terminal, which stays the BBS's after the door.
#pragma once

#include <string_view>

#include "kit/terminal/terminal_type.h"

namespace kit {

// The request for a caller's terminal of `type`: empty where it is not to be asked.
inline std::string_view DeviceAttributesRequest(TerminalType type) {
  return type == TerminalType::kAnsi ? std::string_view("\x1b[c") : std::string_view();
}

}  // namespace kit
