// The key decoder: bytes in, keys out, with reads split at every awkward place and the Escape pause
// on a clock of the test's own.
#include "kit/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace kit {

void PrintTo(const Key& key, std::ostream* os) {
  if (key.extended()) {
    *os << "Ext(" << int{key.scan} << ")";
  } else {
    *os << "Char(" << int{key.code} << ")";
  }
}

namespace {

constexpr std::int64_t kStart = 5'000'000'000;
constexpr std::int64_t kPause = InputDecoder::kEscapePauseMicros;
constexpr std::int64_t kReportPause = InputDecoder::kReportPauseMicros;
constexpr std::int64_t kMs = 1'000;

Key C(char c) {
  return CharKey(static_cast<std::uint8_t>(c));
}
Key X(std::uint8_t scan) {
  return ExtendedKey(scan);
}
const Key kEnterKey = CharKey(kEnter);
const Key kEscKey = CharKey(kEscape);

struct Read {
  std::string bytes;
  std::int64_t afterMicros = 0;  // after the previous read
};

// Feeds the reads as the kit does (Feed, then Expire at the same moment), taking the keys out as they
// come, and finally lets a long time pass.
std::vector<Key> Decode(InputDecoder& decoder, const std::vector<Read>& reads) {
  std::vector<Key> keys;
  KeyQueue queue;
  auto drain = [&] {
    Key k;
    while (queue.Pop(k)) keys.push_back(k);
  };
  std::int64_t now = kStart;
  for (const Read& r : reads) {
    now += r.afterMicros;
    decoder.Feed(reinterpret_cast<const std::uint8_t*>(r.bytes.data()), r.bytes.size(), now, queue);
    decoder.Expire(now, queue);
    drain();
  }
  decoder.Expire(now + 10 * kPause, queue);
  drain();
  return keys;
}

std::vector<Key> Decode(const std::vector<Read>& reads) {
  InputDecoder decoder;
  return Decode(decoder, reads);
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

std::string S(const char* s, std::size_t n) {
  return std::string(s, n);
}

const std::vector<Case> kOneReadCases = {
    // Cursor keys, both the ANSI and the VT100 application forms.
    {"CsiUp", "\x1b[A", {X(kScanUp)}},
    {"CsiDown", "\x1b[B", {X(kScanDown)}},
    {"CsiRight", "\x1b[C", {X(kScanRight)}},
    {"CsiLeft", "\x1b[D", {X(kScanLeft)}},
    {"Ss3Up", "\x1bOA", {X(kScanUp)}},
    {"Ss3Down", "\x1bOB", {X(kScanDown)}},
    {"Ss3Right", "\x1bOC", {X(kScanRight)}},
    {"Ss3Left", "\x1bOD", {X(kScanLeft)}},
    // Editing keys in their several forms.
    {"HomeH", "\x1b[H", {X(kScanHome)}},
    {"Home1", "\x1b[1~", {X(kScanHome)}},
    {"Home7", "\x1b[7~", {X(kScanHome)}},
    {"EndF", "\x1b[F", {X(kScanEnd)}},
    {"EndK", "\x1b[K", {X(kScanEnd)}},
    {"End4", "\x1b[4~", {X(kScanEnd)}},
    {"End8", "\x1b[8~", {X(kScanEnd)}},
    {"PageUpV", "\x1b[V", {X(kScanPageUp)}},
    {"PageUp5", "\x1b[5~", {X(kScanPageUp)}},
    {"PageDownU", "\x1b[U", {X(kScanPageDown)}},
    {"PageDown6", "\x1b[6~", {X(kScanPageDown)}},
    {"InsertAt", "\x1b[@", {X(kScanInsert)}},
    {"Insert2", "\x1b[2~", {X(kScanInsert)}},
    {"Delete3", "\x1b[3~", {X(kScanDelete)}},
    // The Backspace key of most terminals sends DEL, of some BS: both are Backspace (8).
    {"BackspaceDel", "\x7f", {C('\b')}},
    {"BackspaceBs", "\b", {C('\b')}},
    // Function keys.
    {"Ss3F1", "\x1bOP", {X(kScanF1)}},
    {"Ss3F2", "\x1bOQ", {X(kScanF2)}},
    {"Ss3F3", "\x1bOR", {X(kScanF3)}},
    {"Ss3F4", "\x1bOS", {X(kScanF4)}},
    {"TildeF1", "\x1b[11~", {X(kScanF1)}},
    {"TildeF5", "\x1b[15~", {X(kScanF5)}},
    {"TildeF6", "\x1b[17~", {X(kScanF6)}},
    {"TildeF10", "\x1b[21~", {X(kScanF10)}},
    {"LinuxConsoleF1", "\x1b[[A", {X(kScanF1)}},
    {"LinuxConsoleF5", "\x1b[[E", {X(kScanF5)}},
    // Modifiers are ignored: the plain key.
    {"CtrlRight", "\x1b[1;5C", {X(kScanRight)}},
    {"ShiftUp", "\x1b[1;2A", {X(kScanUp)}},
    {"CtrlDelete", "\x1b[3;5~", {X(kScanDelete)}},
    {"AltPageUp", "\x1b[5;3~", {X(kScanPageUp)}},
    {"ShiftF1", "\x1b[1;2P", {X(kScanF1)}},
    // ESC and a letter or digit at once: Alt with the PC scan code of the key.
    {"AltH", "\x1bh", {X(kScanAltH)}},
    {"AltShiftH", "\x1bH", {X(35)}},
    {"AltU", "\x1bu", {X(22)}},
    {"AltD",
     "\x1b"
     "d",
     {X(32)}},
    {"AltQ", "\x1bq", {X(16)}},
    {"AltA",
     "\x1b"
     "a",
     {X(30)}},
    {"AltZ", "\x1bz", {X(44)}},
    {"AltM", "\x1bm", {X(50)}},
    {"Alt1",
     "\x1b"
     "1",
     {X(120)}},
    {"Alt9",
     "\x1b"
     "9",
     {X(128)}},
    {"Alt0",
     "\x1b"
     "0",
     {X(129)}},
    // Enter in every form, and never a stray LF or NUL.
    {"Cr", "\r", {kEnterKey}},
    {"CrLf", "\r\n", {kEnterKey}},
    {"CrNul", S("\r\0", 2), {kEnterKey}},
    {"LoneLf", "\n", {kEnterKey}},
    {"TwoCrs", "\r\r", {kEnterKey, kEnterKey}},
    {"CrLfThenLf", "\r\n\n", {kEnterKey, kEnterKey}},
    {"CrLfBetweenLetters", "a\r\nb", {C('a'), kEnterKey, C('b')}},
    {"CrNulBetweenLetters", S("a\r\0b", 4), {C('a'), kEnterKey, C('b')}},
    {"LoneNulDropped", S("a\0b", 3), {C('a'), C('b')}},
    // Plain characters, controls and code page 437 bytes as they are.
    {"Printable", "Az 9!", {C('A'), C('z'), C(' '), C('9'), C('!')}},
    {"HighBytes", "\x82\xdb\xff", {C('\x82'), C('\xdb'), C('\xff')}},
    {"BackspaceAndTab", "\b\t", {C('\b'), C('\t')}},
    // Sequences of no key are passed over whole.
    {"UnknownTildeNumber", "\x1b[99~x", {C('x')}},
    {"DeviceAttributesReply", "\x1b[?1;2cx", {C('x')}},
    {"CursorPositionReport", "\x1b[12;34Rx", {C('x')}},
    {"CursorPositionReportAtTheTop", "\x1b[1;1R\x1b[1;5Rx", {C('x')}},
    {"SecondaryDeviceAttributesReply", "\x1b[>0;95;0cx", {C('x')}},
    {"CtermDeviceAttributesReply", "\x1b[=67;84;101;114;109;1;332cx", {C('x')}},
    {"LongVtDeviceAttributesReply", "\x1b[?64;1;2;6;9;15;18;21;22cx", {C('x')}},
    {"ReplyAmongKeys", "5\x1b[=67;84;101;114;109;1;10c7", {C('5'), C('7')}},
    {"ControlByteInsideAReplyIsTyped",
     "\x1b[=67;84\r;101c",
     {kEnterKey, C(';'), C('1'), C('0'), C('1'), C('c')}},
    {"LetterWithCount", "\x1b[2Ax", {C('x')}},
    {"UnknownCsiFinal", "\x1b[Gx", {C('x')}},
    {"UnknownSs3Final", "\x1bOZx", {C('x')}},
    {"IntermediateByte", "\x1b[1 qx", {C('x')}},
    {"EscPunctuation", "\x1b=x", {C('x')}},
    {"UnknownLinuxConsoleKey", "\x1b[[Zx", {C('x')}},
    {"OverLongSequenceSkippedToFinal", "\x1b[111111111111111111111111Ax", {C('x')}},
    {"OverLongSeparators", "\x1b[;;;;;;;;;;;;;;;;;;;;;;;;;;;;Cx", {C('x')}},
    {"NumberPastTheCapNamesNoKey", "\x1b[4294967299~x", {C('x')}},
    // A control byte ends the sequence under way and counts as typed.
    {"CrInsideSequence", "\x1b[1\rx", {kEnterKey, C('x')}},
    {"EscInsideSequenceStartsAnew", "\x1b[1\x1b[A", {X(kScanUp)}},
    {"EscThenCr", "\x1b\r", {kEscKey, kEnterKey}},
    {"EscThenHighByte", "\x1b\x82", {kEscKey, C('\x82')}},
    {"EscEscThenSequence", "\x1b\x1b[B", {kEscKey, X(kScanDown)}},
    {"LoneEscAtTheEnd", "ab\x1b", {C('a'), C('b'), kEscKey}},
    {"Ss3AloneIsAltO", "\x1bO", {X(24)}},
    {"CsiAloneIsDropped", "\x1b[", {}},
    {"UnfinishedSequenceDropped", "\x1b[1;5", {}},
};

class OneRead : public testing::TestWithParam<Case> {};

TEST_P(OneRead, GivesTheKeys) {
  EXPECT_EQ(Decode({{GetParam().bytes}}), GetParam().keys);
}

// The same bytes split at every place, all within the pause, give the same keys.
TEST_P(OneRead, SplitAnywhereWithinThePauseGivesTheSameKeys) {
  const std::string& bytes = GetParam().bytes;
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    EXPECT_EQ(Decode({{bytes.substr(0, cut)}, {bytes.substr(cut), kPause - kMs}}), GetParam().keys)
        << "split after byte " << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OneRead, testing::ValuesIn(kOneReadCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

struct SplitCase {
  const char* name;
  std::vector<Read> reads;
  std::vector<Key> keys;
};
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<SplitCase> kSplitCases = {
    // A CR at the end of one read and its LF or NUL at the start of the next, however late.
    {"CrThenLfLater", {{"\r"}, {"\n", 5'000 * kMs}}, {kEnterKey}},
    {"CrThenNulLater", {{"\r"}, {S("\0", 1), 5'000 * kMs}}, {kEnterKey}},
    {"CrThenLetter", {{"\r"}, {"x", 10 * kMs}}, {kEnterKey, C('x')}},
    // The pause runs from the latest byte of the sequence, not from its ESC.
    {"SlowSequenceWithinEachPause",
     {{"\x1b"}, {"[", 100 * kMs}, {"1", 100 * kMs}, {"~", 100 * kMs}},
     {X(kScanHome)}},
    // A key that comes after the pause is a key of its own.
    {"LetterAfterThePause", {{"\x1b"}, {"h", kPause}}, {kEscKey, C('h')}},
    {"BracketAfterThePause", {{"\x1b"}, {"[A", kPause + kMs}}, {kEscKey, C('['), C('A')}},
    {"PartialSequenceThenPause", {{"\x1b[1"}, {"Ax", kPause}}, {C('A'), C('x')}},
    {"EscAfterCrLf", {{"\r"}, {"\n\x1b"}, {"[B"}}, {kEnterKey, X(kScanDown)}},
    // A report's tail waits longer than a key's: a slow line does not turn it into typed digits.
    {"ReplyTailBeyondTheEscapePause",
     {{"\x1b[=67;84;1"}, {"01;114;109;1;332c", kReportPause - kMs}, {"5", kPause}},
     {C('5')}},
    {"ReplyTailBeyondItsOwnPauseIsTyped", {{"\x1b[?1"}, {";2c", kReportPause}}, {C(';'), C('2'), C('c')}},
    // Before its marker it is a sequence like any other.
    {"ReplyCutBeforeTheMarker", {{"\x1b["}, {"?1c", kPause}}, {C('?'), C('1'), C('c')}},
};

class SplitReads : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitReads, GiveTheKeys) {
  EXPECT_EQ(Decode(GetParam().reads), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitReads, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                           return std::string(info.param.name);
                         });

using DelKey = InputDecoder::DelKey;
using Answer = InputDecoder::Answer;

const std::string kCterm = "\x1b[=67;84;101;114;109;1;332c";
const std::string kVt = "\x1b[?1;2c";

struct DelCase {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
  Answer answer;
  DelKey rule = DelKey::kAsTheTerminalSays;
};
void PrintTo(const DelCase& c, std::ostream* os) {
  *os << c.name;
}

const Key kBs = C('\b');
const Key kDelete = X(kScanDelete);

// Which key DEL is, as the terminal shows what it is by its answer to the device-attributes request
// or by a BS; the last answer counts.
const std::vector<DelCase> kDelCases = {
    {.name = "NothingShownDelIsBackspace", .bytes = "\x7f", .keys = {kBs}, .answer = Answer::kNone},
    {.name = "CtermDelIsDelete",
     .bytes = kCterm + "\x7f\b",
     .keys = {kDelete, kBs},
     .answer = Answer::kCterm},
    {.name = "CtermWithoutVersion",
     .bytes = "\x1b[=67;84;101;114;109c\x7f",
     .keys = {kDelete},
     .answer = Answer::kCterm},
    {.name = "DelBeforeTheAnswerIsBackspace",
     .bytes = "\x7f" + kCterm + "\x7f",
     .keys = {kBs, kDelete},
     .answer = Answer::kCterm},
    {.name = "VtDelIsBackspace", .bytes = kVt + "\x7f\x1b[3~", .keys = {kBs, kDelete}, .answer = Answer::kVt},
    {.name = "BsWithoutAnswerMakesDelDelete",
     .bytes = "\x7f\b\x7f",
     .keys = {kBs, kBs, kDelete},
     .answer = Answer::kNone},
    {.name = "BsInsideASequence", .bytes = "\x1b[1\b\x7f", .keys = {kBs, kDelete}, .answer = Answer::kNone},
    // xterm-likes send BS for Ctrl+Backspace; their answer says DEL stays Backspace.
    {.name = "VtThenBs", .bytes = kVt + "\b\x7f", .keys = {kBs, kBs}, .answer = Answer::kVt},
    {.name = "BsThenVt", .bytes = "\b" + kVt + "\x7f", .keys = {kBs, kBs}, .answer = Answer::kVt},
    {.name = "VtThenCterm", .bytes = kVt + kCterm + "\x7f", .keys = {kDelete}, .answer = Answer::kCterm},
    // Other reports and near misses say nothing of the terminal.
    {.name = "SecondaryAttributesAreNoAnswer",
     .bytes = "\x1b[>0;95;0c\x7f",
     .keys = {kBs},
     .answer = Answer::kNone},
    {.name = "NotQuiteCterm",
     .bytes = "\x1b[=67;84;101;114;108;1;1c\x7f",
     .keys = {kBs},
     .answer = Answer::kNone},
    {.name = "CtermShort", .bytes = "\x1b[=67;84;101;114c\x7f", .keys = {kBs}, .answer = Answer::kNone},
    {.name = "CtermNumbersInAnotherReport",
     .bytes = "\x1b[=67;84;101;114;109;1;1n\x7f",
     .keys = {kBs},
     .answer = Answer::kNone},
    {.name = "CtermNumbersWithoutTheMarker",
     .bytes = "\x1b[67;84;101;114;109;1;1c\x7f",
     .keys = {kBs},
     .answer = Answer::kNone},
    {.name = "VtMarkerOnACursorReport",
     .bytes = "\x1b[?1;2R\b\x7f",
     .keys = {kBs, kDelete},
     .answer = Answer::kNone},
    // The local keyboard's DEL is Backspace whatever comes.
    {.name = "LocalKeyboardAfterCterm",
     .bytes = kCterm + "\b\x7f",
     .keys = {kBs, kBs},
     .answer = Answer::kCterm,
     .rule = DelKey::kBackspace},
};

class DelTable : public testing::TestWithParam<DelCase> {};

TEST_P(DelTable, GivesTheKeysAndTheAnswer) {
  const DelCase& c = GetParam();
  InputDecoder decoder(c.rule);
  EXPECT_EQ(Decode(decoder, {{c.bytes}}), c.keys);
  EXPECT_EQ(decoder.answer(), c.answer);
  for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
    InputDecoder split(c.rule);
    EXPECT_EQ(Decode(split, {{c.bytes.substr(0, cut)}, {c.bytes.substr(cut), kPause - kMs}}), c.keys)
        << "split after byte " << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DelTable, testing::ValuesIn(kDelCases),
                         [](const testing::TestParamInfo<DelCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DelRule, ResetForgetsTheTerminalButKeepsTheRule) {
  InputDecoder decoder(DelKey::kAsTheTerminalSays);
  EXPECT_EQ(Decode(decoder, {{kCterm + "\x7f"}}), std::vector<Key>{kDelete});
  decoder.Reset();
  EXPECT_EQ(decoder.answer(), Answer::kNone);
  EXPECT_EQ(Decode(decoder, {{"\x7f\b\x7f"}}), (std::vector<Key>{kBs, kBs, kDelete}));
}

TEST(EscapePause, AReportWaitsItsOwnPauseOnceItsMarkerHasCome) {
  InputDecoder decoder;
  KeyQueue queue;
  const std::string opening = "\x1b[";
  decoder.Feed(reinterpret_cast<const std::uint8_t*>(opening.data()), opening.size(), kStart, queue);
  EXPECT_EQ(decoder.ExpiryDeadline(), kStart + kPause);
  const std::uint8_t marker = '=';
  decoder.Feed(&marker, 1, kStart + kMs, queue);
  EXPECT_EQ(decoder.ExpiryDeadline(), kStart + kMs + kReportPause);
  const std::uint8_t final = 'c';
  decoder.Feed(&final, 1, kStart + 2 * kMs, queue);
  EXPECT_EQ(decoder.ExpiryDeadline(), std::numeric_limits<std::int64_t>::max());
  const std::uint8_t esc = 0x1B;  // an Escape after a report waits the Escape's pause
  decoder.Feed(&esc, 1, kStart + 3 * kMs, queue);
  EXPECT_EQ(decoder.ExpiryDeadline(), kStart + 3 * kMs + kPause);
  EXPECT_TRUE(queue.empty());
}

TEST(EscapePause, ALoneEscapeIsReleasedAtThePauseAndNotBefore) {
  InputDecoder decoder;
  KeyQueue queue;
  EXPECT_EQ(decoder.ExpiryDeadline(), std::numeric_limits<std::int64_t>::max());
  const std::uint8_t esc = 0x1B;
  decoder.Feed(&esc, 1, kStart, queue);
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(decoder.ExpiryDeadline(), kStart + kPause);

  decoder.Expire(kStart + kPause - 1, queue);
  EXPECT_TRUE(queue.empty());
  decoder.Feed(nullptr, 0, kStart + kPause - 1, queue);  // an empty read changes nothing either
  EXPECT_TRUE(queue.empty());

  decoder.Expire(kStart + kPause, queue);
  Key key;
  ASSERT_TRUE(queue.Pop(key));
  EXPECT_EQ(key, kEscKey);
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(decoder.ExpiryDeadline(), std::numeric_limits<std::int64_t>::max());
}

TEST(EscapePause, ACrWaitingForItsLfSetsNoDeadline) {
  InputDecoder decoder;
  KeyQueue queue;
  const std::uint8_t cr = '\r';
  decoder.Feed(&cr, 1, kStart, queue);
  EXPECT_EQ(queue.size(), 1u);
  EXPECT_EQ(decoder.ExpiryDeadline(), std::numeric_limits<std::int64_t>::max());
}

TEST(EscapePause, ResetForgetsAPendingSequence) {
  InputDecoder decoder;
  KeyQueue queue;
  const std::string bytes = "\x1b[";
  decoder.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kStart, queue);
  decoder.Reset();
  EXPECT_EQ(Decode(decoder, {{"A"}}), std::vector<Key>{C('A')});
}

TEST(Flood, RandomBytesKeepTheQueueBoundedAndGiveNoJunkKeys) {
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> byte(0, 255);
  InputDecoder decoder;
  KeyQueue undrained;  // never emptied: a flood must not grow anything
  KeyQueue drained;
  std::int64_t now = kStart;
  std::size_t keys = 0;
  std::vector<std::uint8_t> chunk(4096);
  InputDecoder second;
  for (int read = 0; read < 256; ++read) {  // 1 MiB
    for (auto& b : chunk) b = static_cast<std::uint8_t>(byte(random));
    now += kMs;
    decoder.Feed(chunk.data(), chunk.size(), now, undrained);
    ASSERT_LE(undrained.size(), KeyQueue::kCapacity);
    for (const std::uint8_t b : chunk) {  // byte by byte, taking every key out
      second.Feed(&b, 1, now, drained);
      Key k;
      while (drained.Pop(k)) {
        ++keys;
        ASSERT_FALSE(k.extended() && k.scan == 0) << "an extended key without a scan code";
        ASSERT_NE(k.code, 0x0A) << "a stray LF";
      }
    }
  }
  EXPECT_GT(keys, 100'000u);  // random bytes are mostly typed characters, not swallowed
  // Whatever state the flood left, the decoder is back to normal once the pause has passed.
  undrained.Clear();
  EXPECT_EQ(Decode(decoder, {{"", 10 * kPause}, {"\x1b[A\r\n"}}), (std::vector<Key>{X(kScanUp), kEnterKey}));
}

TEST(Flood, AFullQueueDropsKeysWholeAndDecodingGoesOn) {
  InputDecoder decoder;
  KeyQueue queue;
  const std::string bytes = std::string(KeyQueue::kCapacity - 1, 'a') + "\x1b[A\x1b[B" + "zz";
  decoder.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kStart, queue);
  ASSERT_EQ(queue.size(), KeyQueue::kCapacity);
  Key k;
  for (std::size_t i = 0; i + 1 < KeyQueue::kCapacity; ++i) queue.Pop(k);
  ASSERT_TRUE(queue.Pop(k));
  EXPECT_EQ(k, X(kScanUp));
  const std::string more = "q";
  decoder.Feed(reinterpret_cast<const std::uint8_t*>(more.data()), more.size(), kStart, queue);
  ASSERT_TRUE(queue.Pop(k));
  EXPECT_EQ(k, C('q'));  // the dropped keys left no half sequence behind
}

}  // namespace
}  // namespace kit
