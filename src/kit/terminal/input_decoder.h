// Bytes typed on a terminal (after any telnet layer) to keys. A byte-at-a-time state machine whose
// state survives between reads, so that a sequence split across two reads still decodes.
//
// - Enter arrives as CR, CR LF, CR NUL or a lone LF: each gives one Enter (13), never a stray 10 or 0,
//   also when the CR and what follows it come in different reads. Other NUL bytes are dropped.
// - Cursor, editing and function keys (ESC [ A..D, ESC O A..D, ESC [ H / F / K / V / U / @, ESC [ n ~,
//   ESC O P..S) become extended keys with their PC scan codes, looked up in tables in the .cc file.
//   Modifier parameters (ESC [ 1 ; 5 C) are ignored: the plain key is given.
// - BS (8) is Backspace. DEL (127) is Backspace too, as the Backspace key of most terminals sends it
//   (their Delete key sends ESC [ 3 ~), except on a terminal whose Backspace key sends BS and whose
//   Delete key sends DEL (SyncTERM's default). A decoder made with DelKey::kAsTheTerminalSays (the
//   caller's) takes DEL as Delete once the terminal has answered the device-attributes request as
//   CTerm or, when it has not answered, once it has sent a BS. A terminal that answered as a VT
//   terminal (ESC [ ? ... c) keeps DEL as Backspace whatever it sends: xterm and its kin send BS for
//   Ctrl+Backspace. The latest answer counts.
// - A terminal's reports (cursor position ESC [ row ; col R, device attributes ESC [ ? ... c,
//   ESC [ = ... c and ESC [ > ... c) are no keys and are dropped. A report, which starts with a
//   private marker (< = > ?), is never abandoned for its length, and waits kReportPauseMicros for its
//   final byte: its tail, cut off by a slow line, would otherwise come out as typed digits.
// - ESC and a letter or digit in quick succession is Alt+that key (a local terminal's Meta prefix).
// - Unknown and malformed sequences are passed over whole; a sequence that runs on for more than a few
//   bytes is abandoned and the rest of it skipped. A control byte inside a sequence ends it and counts
//   as typed.
// - A lone Escape is delivered as 27 once kEscapePauseMicros have passed with nothing following it. An
//   unfinished sequence whose pause passes is dropped (ESC O alone is Alt-O, by the rule above).
//
// It knows nothing of where the bytes come from, nor of the telnet protocol; the queue it fills is
// bounded, and keys that find it full are dropped whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "kit/terminal/keys.h"

namespace kit {

class InputDecoder {
 public:
  // How long an Escape waits for the rest of a sequence.
  static constexpr std::int64_t kEscapePauseMicros = 150'000;
  // How long a terminal's report, once its private marker has come, waits for the rest of it.
  static constexpr std::int64_t kReportPauseMicros = 1'000'000;
  // Bytes after the ESC beyond which a sequence (not a report) is abandoned.
  static constexpr int kMaxSequenceBytes = 12;

  // Which key a DEL byte is.
  enum class DelKey : std::uint8_t {
    kBackspace,          // always Backspace: the local keyboard (the Linux console, xterm)
    kAsTheTerminalSays,  // Delete on a terminal known to send BS for Backspace (see above)
  };
  // What the terminal has said of itself in answer to a device-attributes request.
  enum class Answer : std::uint8_t { kNone, kCterm, kVt };

  InputDecoder() = default;
  explicit InputDecoder(DelKey delKey) : delKey_(delKey) {}

  // Decodes `length` bytes that arrived at `nowMicros` (monotonic), appending keys to `out`.
  void Feed(const std::uint8_t* data, std::size_t length, std::int64_t nowMicros, KeyQueue& out);
  // Releases a pending lone Escape (and ends any unfinished sequence) once its pause has passed at
  // `nowMicros`.
  void Expire(std::int64_t nowMicros, KeyQueue& out);
  // When Expire must next be called; the maximum value when nothing is pending.
  std::int64_t ExpiryDeadline() const;
  // Forgets everything but the DEL rule: a sequence under way and what the terminal has shown.
  void Reset();

  Answer answer() const { return answer_; }
  // Whether a DEL byte is now the Delete key (else Backspace).
  bool DelIsDelete() const;

 private:
  enum class State : std::uint8_t {
    kGround,
    kAfterCr,        // a CR was taken as Enter; a LF or NUL right after it belongs to it
    kEscape,         // ESC seen
    kCsi,            // ESC [ and perhaps parameters
    kSs3,            // ESC O and perhaps parameters
    kLinuxFunction,  // ESC [ [ (the Linux console's F1..F5)
    kDiscard,        // an over-long sequence: skipped up to its finalByte byte
  };

  bool Pending() const;
  void GroundByte(std::uint8_t byte, KeyQueue& out);
  void EscapeByte(std::uint8_t byte, KeyQueue& out);
  void SequenceByte(std::uint8_t byte, KeyQueue& out);
  void LinuxFunctionByte(std::uint8_t byte, KeyQueue& out);
  void DiscardByte(std::uint8_t byte, KeyQueue& out);
  void StartSequence(State state);
  void EndParameter();
  void FinishSequence(std::uint8_t finalByte, KeyQueue& out);
  void FinishReport(std::uint8_t finalByte);
  // A byte that cannot be part of the sequence under way: the sequence is dropped and the byte is
  // taken as typed.
  void Interrupt(std::uint8_t byte, KeyQueue& out);

  DelKey delKey_ = DelKey::kBackspace;
  State state_ = State::kGround;
  std::int64_t lastByteMicros_ = 0;  // arrival of the sequence's latest byte, for the pause
  // The sequence under way: only what the key tables and the answers need is kept, so its length
  // costs nothing.
  int sequenceBytes_ = 0;      // bytes after the ESC, counted up to one past kMaxSequenceBytes
  int firstParameter_ = 0;     // the number before the first ';', capped
  bool hasParameter_ = false;  // digits seen in the first parameter
  bool inFirstParameter_ = true;
  bool oddSequence_ = false;  // private markers or intermediates: no key of ours
  std::uint8_t marker_ = 0;   // the private marker that opened a report (ESC [ ? ...), else 0
  int parameter_ = 0;         // the parameter being read, capped
  int ctermParameters_ = 0;   // parameters ended so far that, from the first, spell "CTerm"
  bool ctermBroken_ = false;  // a parameter that does not spell it has come
  // What the terminal has shown of itself.
  Answer answer_ = Answer::kNone;
  bool sentBackspaceByte_ = false;
};

}  // namespace kit
