// Bytes typed on a terminal (after any telnet layer) to keys. A byte-at-a-time state machine whose
// state survives between reads, so that a sequence split across two reads still decodes.
//
// - Enter arrives as CR, CR LF, CR NUL or a lone LF: each gives one Enter (13), never a stray 10 or 0.
// - Cursor and editing keys (ESC [ A..D, ESC O A..D, ESC [ H / F / K / V / U / @, ESC [ n ~, DEL 127)
//   become extended keys with their PC scan codes; unknown sequences are passed over whole.
// - A lone Escape is delivered as 27 once a short pause has passed with nothing following it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "kit/keys.h"

namespace kit {

class InputDecoder {
 public:
  // How long an Escape waits for the rest of a sequence.
  static constexpr std::int64_t kEscapePauseMicros = 150'000;

  // Decodes `length` bytes that arrived at `nowMicros` (monotonic), appending keys to `out`.
  void Feed(const std::uint8_t* data, std::size_t length, std::int64_t nowMicros, KeyQueue& out);
  // Releases a pending lone Escape (and any unfinished sequence, as the keys it was) once its pause
  // has passed at `nowMicros`.
  void Expire(std::int64_t nowMicros, KeyQueue& out);
  // When Expire must next be called; the maximum value when nothing is pending.
  std::int64_t ExpiryDeadline() const;
  void Reset();

 private:
  // The implementation keeps its state here; see input_decoder.cc.
  enum class State : std::uint8_t { kGround, kAfterCr, kEscape, kCsi, kSs3 };
  State state_ = State::kGround;
  std::uint8_t params_[8] = {};  // bytes of an unfinished sequence
  std::size_t paramCount_ = 0;
  std::int64_t escapeSince_ = 0;
};

}  // namespace kit
