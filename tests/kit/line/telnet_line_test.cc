// The telnet layer over a scripted raw line: what the door reads, what it answers, what it sends.
#include "kit/line/telnet_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kit {
namespace {

// A raw socket that hands out scripted reads and records what is sent.
class ScriptedLine final : public CallerLine {
 public:
  struct Shared {
    std::deque<std::string> reads;
    std::string sent;
    bool gone = false;  // once the reads run out
    bool sendFails = false;
    bool hungUp = false;
  };
  explicit ScriptedLine(Shared& shared) : s_(shared) {}

  long Receive(std::uint8_t* buffer, std::size_t capacity) override {
    if (s_.reads.empty()) return s_.gone ? kLineGone : 0;
    std::string& next = s_.reads.front();
    const std::size_t n = std::min(capacity, next.size());
    std::memcpy(buffer, next.data(), n);
    next.erase(0, n);
    if (next.empty()) s_.reads.pop_front();
    return static_cast<long>(n);
  }
  bool Send(const std::uint8_t* data, std::size_t length, std::int64_t) override {
    if (s_.sendFails) return false;
    s_.sent.append(reinterpret_cast<const char*>(data), length);
    return true;
  }
  void Hangup() override { s_.hungUp = true; }

 private:
  Shared& s_;
};

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

constexpr int IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, GA = 249, AYT = 246,
              NOP = 241, SE = 240;
constexpr int BINARY = 0, ECHO = 1, SGA = 3, STATUS = 5, TTYPE = 24, NAWS = 31;

// The full telnet end's opening: echo, suppress go-ahead and binary in both directions.
const std::string kOffer = B({IAC, WILL, ECHO, IAC, WILL, SGA, IAC, WILL, BINARY, IAC, DO, BINARY});

// The line as a BBS hands it over after negotiating with the caller: the door starts nothing.
class TelnetLineTest : public testing::Test {
 protected:
  void SetUp() override { line_ = MakeTelnetLine(std::make_unique<ScriptedLine>(raw_), TelnetMode::kAnswer); }

  // Reads until the script is used up; returns the data the door sees.
  std::string ReadAll(std::size_t capacity = 4096) {
    std::string data;
    std::vector<std::uint8_t> buffer(capacity);
    for (int guard = 0; guard < 10'000; ++guard) {
      const long n = line_->Receive(buffer.data(), buffer.size());
      if (n <= 0 && raw_.reads.empty()) break;
      if (n > 0) data.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(n));
    }
    return data;
  }
  // What the door sent as the raw line saw it.
  std::string Replies() const { return raw_.sent; }
  bool Send(const std::string& bytes) {
    return line_->Send(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 1'000'000);
  }

  ScriptedLine::Shared raw_;
  std::unique_ptr<CallerLine> line_;
};

TEST_F(TelnetLineTest, StartsNoNegotiation) {
  EXPECT_EQ(ReadAll(), "");
  EXPECT_EQ(raw_.sent, "");
}

struct InputCase {
  const char* name;
  std::vector<std::string> reads;
  std::string data;     // what the door reads
  std::string replies;  // what the door answers
};
void PrintTo(const InputCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<InputCase> kInputCases = {
    {"PlainDataPassesThrough", {"abc\r\n\x82\xdb"}, "abc\r\n\x82\xdb", ""},
    {"DoubledIacIsA255",
     {"ab" + B({IAC, IAC}) + "cd"},
     "ab\xff"
     "cd",
     ""},
    {"CommandsWithoutOptionRemoved",
     {"a" + B({IAC, NOP}) + "b" + B({IAC, GA}) + "c" + B({IAC, AYT}) + "d" + B({IAC, SE}) + "e"},
     "abcde",
     ""},
    {"WindowSizeSubnegotiationSkipped", {"a" + B({IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE}) + "b"}, "ab", ""},
    {"SubnegotiationWithDoubledIac",
     {"a" + B({IAC, SB, TTYPE, 0, IAC, IAC}) + "ansi" + B({IAC, SE}) + "b"},
     "ab",
     ""},
    {"SubnegotiationWhoseSeWasLost", {"a" + B({IAC, SB, NAWS, 0, 80, IAC, NOP}) + "b"}, "ab", ""},
    // Split at awkward places.
    {"IacIacSplit",
     {"a" + B({IAC}), B({IAC}) + "b"},
     "a\xff"
     "b",
     ""},
    {"OptionSplit", {B({IAC}), B({DO}), B({TTYPE}) + "x"}, "x", B({IAC, WONT, TTYPE})},
    {"SubnegotiationSplit", {"x" + B({IAC, SB, NAWS, 0}), B({80, 0, 25, IAC}), B({SE}) + "y"}, "xy", ""},
    // Options the door agrees to.
    {"ClientAsksForEchoAndSuppressGoAhead",
     {B({IAC, DO, ECHO, IAC, DO, SGA})},
     "",
     B({IAC, WILL, ECHO, IAC, WILL, SGA})},
    {"ClientRefusesEchoNeverAgreed", {B({IAC, DONT, ECHO})}, "", ""},
    {"ClientWillSuppressGoAhead", {B({IAC, WILL, SGA})}, "", B({IAC, DO, SGA})},
    {"ClientWillBinary", {B({IAC, WILL, BINARY})}, "", B({IAC, DO, BINARY})},
    {"ClientAsksForBinary", {B({IAC, DO, BINARY})}, "", B({IAC, WILL, BINARY})},
    // Options the door refuses.
    {"ClientWillEcho", {B({IAC, WILL, ECHO})}, "", B({IAC, DONT, ECHO})},
    {"ClientWillWindowSize", {B({IAC, WILL, NAWS})}, "", B({IAC, DONT, NAWS})},
    {"ClientWillTerminalType", {B({IAC, WILL, TTYPE})}, "", B({IAC, DONT, TTYPE})},
    {"ClientAsksForStatus", {B({IAC, DO, STATUS})}, "", B({IAC, WONT, STATUS})},
    {"ClientAsksForWindowSize", {B({IAC, DO, NAWS})}, "", B({IAC, WONT, NAWS})},
    // A disable of an agreed option is acknowledged once; of one never agreed, not at all.
    {"EchoAgreedThenTurnedOff",
     {B({IAC, DO, ECHO, IAC, DONT, ECHO, IAC, DONT, ECHO})},
     "",
     B({IAC, WILL, ECHO, IAC, WONT, ECHO})},
    {"BinaryAgreedThenTurnedOff",
     {B({IAC, WILL, BINARY, IAC, WONT, BINARY, IAC, WONT, BINARY})},
     "",
     B({IAC, DO, BINARY, IAC, DONT, BINARY})},
    {"WontForAnOptionNeverAgreed", {B({IAC, WONT, NAWS, IAC, DONT, STATUS})}, "", ""},
    // Repeated requests: at most one answer each.
    {"RepeatedRefusedRequestAnsweredOnce",
     {B({IAC, DO, NAWS, IAC, DO, NAWS}), B({IAC, DO, NAWS}), B({IAC, WILL, TTYPE}), B({IAC, WILL, TTYPE})},
     "",
     B({IAC, WONT, NAWS, IAC, DONT, TTYPE})},
    {"RepeatedAcceptedRequestAnsweredOnce",
     {B({IAC, WILL, SGA, IAC, WILL, SGA}), B({IAC, WILL, SGA, IAC, DO, ECHO, IAC, DO, ECHO})},
     "",
     B({IAC, DO, SGA, IAC, WILL, ECHO})},
    {"DataAroundNegotiation", {"ab" + B({IAC, DO, NAWS}) + "cd"}, "abcd", B({IAC, WONT, NAWS})},
};

class TelnetInput : public TelnetLineTest, public testing::WithParamInterface<InputCase> {};

TEST_P(TelnetInput, DataAndReplies) {
  for (const std::string& r : GetParam().reads) raw_.reads.push_back(r);
  EXPECT_EQ(ReadAll(), GetParam().data);
  EXPECT_EQ(Replies(), GetParam().replies);
}

// The same input through a buffer of one byte: the parse state lives between every read.
TEST_P(TelnetInput, ByteByByteGivesTheSame) {
  for (const std::string& r : GetParam().reads) {
    for (char c : r) raw_.reads.push_back(std::string(1, c));
  }
  EXPECT_EQ(ReadAll(1), GetParam().data);
  EXPECT_EQ(Replies(), GetParam().replies);
}

INSTANTIATE_TEST_SUITE_P(Table, TelnetInput, testing::ValuesIn(kInputCases),
                         [](const testing::TestParamInfo<InputCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TelnetLineTest, PeerThatRepeatsARequestForeverGetsNoReplyLoop) {
  std::string flood;
  for (int i = 0; i < 1000; ++i) flood += B({IAC, DO, TTYPE, IAC, WILL, NAWS, IAC, DO, ECHO, IAC, WILL, SGA});
  raw_.reads.push_back(flood + "k");
  EXPECT_EQ(ReadAll(), "k");
  EXPECT_EQ(Replies(), B({IAC, WONT, TTYPE, IAC, DONT, NAWS, IAC, WILL, ECHO, IAC, DO, SGA}));
}

TEST_F(TelnetLineTest, ReadsOfCommandsOnlyDoNotHideTheDataBehindThem) {
  raw_.reads = {B({IAC, NOP}), B({IAC, NOP}), B({IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE}), "key"};
  std::uint8_t buffer[64];
  const long n = line_->Receive(buffer, sizeof buffer);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "key");
}

TEST_F(TelnetLineTest, UnterminatedSubnegotiationIsAbandonedAfterItsBound) {
  // The option byte and the x's fill the bound exactly; what comes after it is data again.
  raw_.reads.push_back(B({IAC, SB, TTYPE}) + std::string(telnet::kMaxSubnegotiationBytes - 1, 'x'));
  raw_.reads.push_back("hello");
  EXPECT_EQ(ReadAll(), "hello");
}

// A BBS's pass-through socket carries only the caller's bytes: a 255 goes out once, as it is, until
// the peer sends a telnet command; from then on it is doubled. A bare CR is left alone.
TEST_F(TelnetLineTest, SendDoubles255OnceThePeerSpeaksTelnet) {
  ASSERT_TRUE(Send("a\xff\r"));
  EXPECT_EQ(raw_.sent, "a\xff\r");
  raw_.reads.push_back(B({IAC, NOP}) + "k");
  EXPECT_EQ(ReadAll(), "k");
  raw_.sent.clear();
  ASSERT_TRUE(Send("b\xff\xff"));
  EXPECT_EQ(raw_.sent, "b\xff\xff\xff\xff");
}

// A socket on which nothing was negotiated: the door is a full telnet end.
class FullTelnetTest : public TelnetLineTest {
 protected:
  void SetUp() override { line_ = MakeTelnetLine(std::make_unique<ScriptedLine>(raw_), TelnetMode::kFull); }
};

TEST_F(FullTelnetTest, OffersEchoSuppressGoAheadAndBinaryAtStartAndTakesTheAnswersSilently) {
  EXPECT_EQ(raw_.sent, kOffer);
  raw_.reads.push_back(B({IAC, DO, ECHO, IAC, DO, SGA, IAC, DO, BINARY, IAC, WILL, BINARY}) + "q");
  EXPECT_EQ(ReadAll(), "q");
  EXPECT_EQ(raw_.sent, kOffer);  // answers to the door's own offer need no reply
}

TEST_F(FullTelnetTest, Every255IsDoubled) {
  raw_.sent.clear();
  ASSERT_TRUE(
      Send("a\xff"
           "b\xff\xff"));
  EXPECT_EQ(raw_.sent,
            "a\xff\xff"
            "b\xff\xff\xff\xff");
}

// RFC 854: outside BINARY a CR is followed by LF or NUL. Until the client has agreed to the door's
// BINARY, a bare CR goes out as CR NUL; once it has, bytes go out as they are; if it refuses, NVT it is.
TEST_F(FullTelnetTest, ABareCrIsCrNulUntilTheClientAgreesToBinary) {
  struct Case {
    const char* name;
    std::string answer;
    std::string sent;
  };
  const Case cases[] = {
      {"no answer yet", "", std::string("\r\0a\r\n\x82\r\0", 8)},
      {"binary agreed", B({IAC, DO, BINARY}), "\ra\r\n\x82\r"},
      {"binary refused", B({IAC, DONT, BINARY}), std::string("\r\0a\r\n\x82\r\0", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    raw_ = ScriptedLine::Shared{};
    SetUp();
    if (!c.answer.empty()) raw_.reads.push_back(c.answer);
    ReadAll();
    raw_.sent.clear();
    ASSERT_TRUE(Send("\ra\r\n\x82\r"));
    EXPECT_EQ(raw_.sent, c.sent);
  }
}

// Standard input and output: what a BBS writes into the door's pty as its own telnet replies never
// reaches the keys, and the door answers nothing.
TEST(TelnetInputFilterTest, TakesCommandsOutAndSaysNothing) {
  ScriptedLine::Shared raw;
  std::unique_ptr<CallerLine> line = MakeTelnetInputFilter(std::make_unique<ScriptedLine>(raw));
  raw.reads = {B({IAC, WILL, BINARY, IAC, DO, BINARY}) + "0" + B({IAC, DO, NAWS, IAC, WILL, ECHO}) + "1"};
  std::uint8_t buffer[64];
  std::string data;
  for (long n; (n = line->Receive(buffer, sizeof buffer)) > 0;)
    data.append(reinterpret_cast<char*>(buffer), n);
  EXPECT_EQ(data, "01");
  const std::string out = "\xff\r";
  ASSERT_TRUE(line->Send(reinterpret_cast<const std::uint8_t*>(out.data()), out.size(), 1'000'000));
  EXPECT_EQ(raw.sent, out);
}

TEST_F(TelnetLineTest, FailuresOfTheRawLinePassThrough) {
  raw_.sendFails = true;
  const std::uint8_t x = 'x';
  EXPECT_FALSE(line_->Send(&x, 1, 1'000'000));
  // A reply that cannot be sent means the caller is gone.
  raw_.reads.push_back("a" + B({IAC, DO, NAWS}));
  std::uint8_t buffer[16];
  EXPECT_EQ(line_->Receive(buffer, sizeof buffer), kLineGone);

  raw_.sendFails = false;
  raw_.gone = true;
  EXPECT_EQ(line_->Receive(buffer, sizeof buffer), kLineGone);
  line_->Hangup();
  EXPECT_TRUE(raw_.hungUp);
}

}  // namespace
}  // namespace kit
