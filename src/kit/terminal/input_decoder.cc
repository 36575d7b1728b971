// The key decoder: ECMA-48 control sequences (CSI, SS3) as terminals send them for their keys, read one
// byte at a time, mapped to PC scan codes through the tables below; and the terminal's answers to the
// device-attributes request, which are no keys but say what its DEL byte is.
#include "kit/terminal/input_decoder.h"

#include <algorithm>
#include <iterator>

namespace kit {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kNul = 0x00;
constexpr std::uint8_t kDel = 0x7F;
constexpr std::uint8_t kBs = 0x08;

// PC scan codes beyond those the door program names.
constexpr std::uint8_t kScanShiftTab = 15;
constexpr std::uint8_t kScanF11 = 133;
constexpr std::uint8_t kScanF12 = 134;
constexpr std::uint8_t kScanAlt1 = 120;  // Alt-1 .. Alt-9 are 120 .. 128, Alt-0 is 129
constexpr std::uint8_t kScanAlt0 = 129;

struct FinalKey {
  std::uint8_t finalByte;
  std::uint8_t scan;
};
struct NumberKey {
  int number;
  std::uint8_t scan;
};

// ESC [ final byte, with no parameter or 1 (plus modifiers).
constexpr FinalKey kCsiKeys[] = {
    {'A', kScanUp},  {'B', kScanDown}, {'C', kScanRight},  {'D', kScanLeft},     {'H', kScanHome},
    {'F', kScanEnd}, {'K', kScanEnd},  {'V', kScanPageUp}, {'U', kScanPageDown}, {'@', kScanInsert},
    {'P', kScanF1},  {'Q', kScanF2},   {'R', kScanF3},     {'S', kScanF4},       {'Z', kScanShiftTab},
};
// ESC O final byte (VT100 application cursor keys and PF1..PF4).
constexpr FinalKey kSs3Keys[] = {
    {'A', kScanUp},  {'B', kScanDown}, {'C', kScanRight}, {'D', kScanLeft}, {'H', kScanHome},
    {'F', kScanEnd}, {'P', kScanF1},   {'Q', kScanF2},    {'R', kScanF3},   {'S', kScanF4},
};
// ESC [ n ~ (VT220 editing keypad and function keys; 1/4 and 7/8 are the two usual Home/End pairs).
constexpr NumberKey kTildeKeys[] = {
    {1, kScanHome},     {2, kScanInsert}, {3, kScanDelete}, {4, kScanEnd},  {5, kScanPageUp},
    {6, kScanPageDown}, {7, kScanHome},   {8, kScanEnd},    {11, kScanF1},  {12, kScanF2},
    {13, kScanF3},      {14, kScanF4},    {15, kScanF5},    {17, kScanF6},  {18, kScanF7},
    {19, kScanF8},      {20, kScanF9},    {21, kScanF10},   {23, kScanF11}, {24, kScanF12},
};
// Alt+letter on the PC keyboard, A to Z: the scan code of the letter's key.
constexpr std::uint8_t kAltLetterScans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

constexpr int kParameterCap = 9999;  // larger numbers name no key; keeps the arithmetic bounded

// The first parameters of SyncTERM's answer to a device-attributes request: "CTerm" in ASCII
// (ESC [ = 67 ; 84 ; 101 ; 114 ; 109 ; MAJOR ; MINOR c).
constexpr int kCtermParameters[] = {'C', 'T', 'e', 'r', 'm'};
constexpr int kCtermLength = static_cast<int>(std::size(kCtermParameters));

template <std::size_t N>
int FindFinal(const FinalKey (&table)[N], std::uint8_t finalByte) {
  for (const FinalKey& k : table) {
    if (k.finalByte == finalByte) return k.scan;
  }
  return -1;
}

int FindNumber(int number) {
  for (const NumberKey& k : kTildeKeys) {
    if (k.number == number) return k.scan;
  }
  return -1;
}

bool IsLetter(std::uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}
bool IsDigit(std::uint8_t b) {
  return b >= '0' && b <= '9';
}
// Bytes that cannot occur inside a sequence: C0 controls, DEL and the high half.
bool IsOutsideSequence(std::uint8_t b) {
  return b < 0x20 || b >= 0x7F;
}
// ECMA-48's private parameter markers < = > ?, which open the reports that terminals send.
bool IsPrivateMarker(std::uint8_t b) {
  return b >= 0x3C && b <= 0x3F;
}

// A full queue drops the key whole.
void Put(KeyQueue& out, Key key) {
  out.Push(key);
}

}  // namespace

bool InputDecoder::Pending() const {
  return state_ != State::kGround && state_ != State::kAfterCr;
}

std::int64_t InputDecoder::ExpiryDeadline() const {
  if (!Pending()) return std::numeric_limits<std::int64_t>::max();
  const bool inReport = state_ == State::kCsi && marker_ != 0;
  return lastByteMicros_ + (inReport ? kReportPauseMicros : kEscapePauseMicros);
}

void InputDecoder::Reset() {
  *this = InputDecoder{delKey_};
}

bool InputDecoder::DelIsDelete() const {
  if (delKey_ == DelKey::kBackspace) return false;
  switch (answer_) {
    case Answer::kCterm:
      return true;
    case Answer::kVt:
      return false;
    case Answer::kNone:
      break;
  }
  return sentBackspaceByte_;
}

void InputDecoder::Feed(const std::uint8_t* data, std::size_t length, std::int64_t nowMicros, KeyQueue& out) {
  // An Escape whose pause passed before these bytes came stands alone, whether or not Expire ran.
  Expire(nowMicros, out);
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t b = data[i];
    switch (state_) {
      case State::kGround:
        GroundByte(b, out);
        break;
      case State::kAfterCr:
        state_ = State::kGround;
        if (b != kLf && b != kNul) GroundByte(b, out);
        break;
      case State::kEscape:
        EscapeByte(b, out);
        break;
      case State::kCsi:
      case State::kSs3:
        SequenceByte(b, out);
        break;
      case State::kLinuxFunction:
        LinuxFunctionByte(b, out);
        break;
      case State::kDiscard:
        DiscardByte(b, out);
        break;
    }
    if (Pending()) lastByteMicros_ = nowMicros;
  }
}

void InputDecoder::Expire(std::int64_t nowMicros, KeyQueue& out) {
  if (!Pending() || nowMicros < ExpiryDeadline()) return;
  if (state_ == State::kEscape) {
    Put(out, CharKey(kEscape));
  } else if (state_ == State::kSs3 && sequenceBytes_ == 1) {
    Put(out, ExtendedKey(kAltLetterScans['O' - 'A']));
  }
  state_ = State::kGround;
}

void InputDecoder::GroundByte(std::uint8_t b, KeyQueue& out) {
  switch (b) {
    case kCr:
      Put(out, CharKey(kEnter));
      state_ = State::kAfterCr;
      return;
    case kLf:
      Put(out, CharKey(kEnter));
      return;
    case kNul:
      return;  // no key is 0: that value introduces an extended key
    case kBs:
      sentBackspaceByte_ = true;
      Put(out, CharKey(kBackspace));
      return;
    case kDel:
      Put(out, DelIsDelete() ? ExtendedKey(kScanDelete) : CharKey(kBackspace));
      return;
    case kEsc:
      state_ = State::kEscape;
      return;
    default:
      Put(out, CharKey(b));
      return;
  }
}

void InputDecoder::EscapeByte(std::uint8_t b, KeyQueue& out) {
  if (b == '[') return StartSequence(State::kCsi);
  if (b == 'O') return StartSequence(State::kSs3);
  if (b == kEsc) {  // Escape pressed twice: the first stands alone, the second may start a sequence
    Put(out, CharKey(kEscape));
    return;
  }
  if (IsOutsideSequence(b)) {  // Escape and then, say, Enter typed quickly
    Put(out, CharKey(kEscape));
    state_ = State::kGround;
    return GroundByte(b, out);
  }
  state_ = State::kGround;
  if (IsLetter(b)) {
    Put(out, ExtendedKey(kAltLetterScans[(b | 0x20) - 'a']));
  } else if (IsDigit(b)) {
    Put(out, ExtendedKey(b == '0' ? kScanAlt0 : static_cast<std::uint8_t>(kScanAlt1 + (b - '1'))));
  }
  // Any other ESC and printable character is a two-byte sequence of no interest to the door: skipped.
}

void InputDecoder::StartSequence(State state) {
  state_ = state;
  sequenceBytes_ = 1;
  firstParameter_ = 0;
  hasParameter_ = false;
  inFirstParameter_ = true;
  oddSequence_ = false;
  marker_ = 0;
  parameter_ = 0;
  ctermParameters_ = 0;
  ctermBroken_ = false;
}

// Keeps whether the parameters so far spell "CTerm".
void InputDecoder::EndParameter() {
  if (!ctermBroken_ && ctermParameters_ < kCtermLength) {
    if (parameter_ == kCtermParameters[ctermParameters_]) {
      ++ctermParameters_;
    } else {
      ctermBroken_ = true;
    }
  }
  parameter_ = 0;
}

void InputDecoder::Interrupt(std::uint8_t b, KeyQueue& out) {
  state_ = State::kGround;
  GroundByte(b, out);
}

void InputDecoder::SequenceByte(std::uint8_t b, KeyQueue& out) {
  if (IsOutsideSequence(b)) return Interrupt(b, out);
  if (sequenceBytes_ <= kMaxSequenceBytes) ++sequenceBytes_;
  if (state_ == State::kCsi && sequenceBytes_ == 2 && IsPrivateMarker(b)) marker_ = b;  // ESC [ ?
  if (sequenceBytes_ > kMaxSequenceBytes && marker_ == 0) {
    state_ = State::kDiscard;
    return DiscardByte(b, out);
  }
  if (IsDigit(b)) {
    parameter_ = std::min(parameter_ * 10 + (b - '0'), kParameterCap);
    if (inFirstParameter_) {
      firstParameter_ = parameter_;
      hasParameter_ = true;
    }
  } else if (b == ';' || b == ':') {
    inFirstParameter_ = false;  // what follows are modifiers (xterm: 2 Shift, 3 Alt, 5 Ctrl ...)
    EndParameter();
  } else if (IsPrivateMarker(b)) {
    oddSequence_ = true;
  } else if (b >= 0x20 && b <= 0x2F) {
    oddSequence_ = true;  // intermediate bytes
  } else {
    FinishSequence(b, out);  // 0x40 .. 0x7E: the final byte
  }
}

void InputDecoder::FinishSequence(std::uint8_t finalByte, KeyQueue& out) {
  const State kind = state_;
  state_ = State::kGround;
  if (marker_ != 0) return FinishReport(finalByte);
  if (oddSequence_) return;
  int scan = -1;
  if (kind == State::kSs3) {
    scan = FindFinal(kSs3Keys, finalByte);
  } else if (finalByte == '~') {
    if (hasParameter_) scan = FindNumber(firstParameter_);
  } else if (finalByte == '[' && !hasParameter_ && inFirstParameter_) {
    state_ = State::kLinuxFunction;
    return;
  } else if (finalByte == 'R' && !inFirstParameter_) {
    // A cursor position report (ESC [ row ; col R), which terminals send in answer to a query, at
    // times long after it: no key, though a row of 1 reads like a modified F3.
  } else if (!hasParameter_ || firstParameter_ == 1) {
    scan = FindFinal(kCsiKeys, finalByte);
  }
  if (scan >= 0) Put(out, ExtendedKey(static_cast<std::uint8_t>(scan)));
}

// A report is no key; an answer to the device-attributes request says what the terminal is.
void InputDecoder::FinishReport(std::uint8_t finalByte) {
  EndParameter();
  if (finalByte != 'c') return;
  if (marker_ == '=' && ctermParameters_ == kCtermLength) {
    answer_ = Answer::kCterm;
  } else if (marker_ == '?') {
    answer_ = Answer::kVt;
  }
}

void InputDecoder::LinuxFunctionByte(std::uint8_t b, KeyQueue& out) {
  if (IsOutsideSequence(b)) return Interrupt(b, out);
  state_ = State::kGround;
  if (b >= 'A' && b <= 'E') Put(out, ExtendedKey(static_cast<std::uint8_t>(kScanF1 + (b - 'A'))));
}

void InputDecoder::DiscardByte(std::uint8_t b, KeyQueue& out) {
  if (IsOutsideSequence(b)) return Interrupt(b, out);
  if (b >= 0x40) state_ = State::kGround;  // the final byte ends what is skipped
}

}  // namespace kit
