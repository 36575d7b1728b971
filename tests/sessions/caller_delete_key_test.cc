// The caller's Backspace and Delete keys through whole sessions on the simulated machine, for the
// terminals callers use: SyncTERM (answers the device-attributes request as CTerm; Backspace sends BS,
// Delete DEL), an xterm-like one (answers ESC [ ? 1 ; 2 c; Backspace sends DEL, Delete ESC [ 3 ~), and
// terminals that answer nothing. And the request itself: only to an ANSI caller, once, seen by nobody,
// and its answer never taken for a key, however it arrives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/session/kit_view.h"
#include "state/program_state.h"
#include "support/answering_terminal.h"
#include "support/sim_door.h"
#include "support/terminal_decoder.h"

namespace {

using Piece = test::AnsweringTerminal::Piece;

constexpr std::int64_t kMs = 1'000;
const std::string kCterm = test::AnsweringTerminal::CtermAnswer();
const std::string kVt = test::AnsweringTerminal::VtAnswer();

// A session from 14:05:37, with the caller's terminal answering as `answer` says and typing what
// `script` says; the area code shown at first is 020.
class CallerSession {
 public:
  explicit CallerSession(std::vector<Piece> answer, kit::TerminalType type = kit::TerminalType::kAnsi)
      : terminal_(std::move(answer)) {
    door_.exitInfo->attribute = type == kit::TerminalType::kAnsi ? bbsfiles::kAttrAnsi : 0;
    door_.exitInfo->attribute2 = type == kit::TerminalType::kAvatar ? bbsfiles::kAttr2Avatar : 0;
    door_.wrapPlatform = terminal_.Wrapper();
  }

  int Run(std::function<void(kit::SimPlatform&)> script) {
    door_.script = [script](kit::SimPlatform& sim) {
      script(sim);
      sim.HangupAt(sim.AtSeconds(600));  // a backstop: a test that goes wrong still ends
    };
    door_.WriteFiles();
    return door_.Run();
  }

  const std::string& Sent() const { return door_.platform->sentToCaller(); }
  int Requests() const { return terminal_.requests(); }
  int Bells() const { return static_cast<int>(std::count(Sent().begin(), Sent().end(), '\a')); }
  // The caller's screen after the sends up to `seconds` into the session.
  test::TerminalDecoder ShownAt(double seconds) const {
    test::TerminalDecoder decoder(kit::KitView().session.terminal, kit::Charset::kCp437);
    std::size_t end = 0;
    for (const kit::SimPlatform::SendMark& mark : door_.platform->sends()) {
      if (mark.at <= door_.platform->AtSeconds(seconds)) end = mark.end;
    }
    decoder.Feed(std::string_view(Sent()).substr(0, end));
    return decoder;
  }
  const kit::SimPlatform& sim() const { return *door_.platform; }

 private:
  test::AnsweringTerminal terminal_;  // outlives the door's runs on it
  test::SimDoor door_{test::TempDir::Place::kMemory};
};

// The callers' terminals: their answer (20 ms after the request) and the bytes of their keys.
struct Client {
  const char* name;
  std::vector<Piece> answer;
  const char* backspace;
  const char* del;
};
const Client kSyncterm{"SyncTERM", {{20 * kMs, kCterm}}, "\b", "\x7f"};
const Client kXterm{"xterm", {{20 * kMs, kVt}}, "\x7f", "\x1b[3~"};
const Client kSilent{"silent", {}, "\x7f", "\x1b[3~"};
// Answers nothing, and its keys are SyncTERM's: the BS of its Backspace shows what its DEL is.
const Client kSilentBs{"silent BS", {}, "\b", "\x7f"};

enum class EraseKey { kBackspace, kDelete };

struct EraseCase {
  const Client* client;
  EraseKey key;
  int position;  // where the cursor stands in "020": 0 before the first digit, 3 after the last
  std::string expected;
};
void PrintTo(const EraseCase& c, std::ostream* os) {
  *os << c.client->name << (c.key == EraseKey::kBackspace ? " Backspace" : " Delete") << " at " << c.position;
}

// Backspace removes the digit before the cursor, Delete the one under it; at the ends they do nothing.
const std::vector<EraseCase> kEraseCases = {
    {.client = &kSyncterm, .key = EraseKey::kBackspace, .position = 0, .expected = "020"},
    {.client = &kSyncterm, .key = EraseKey::kBackspace, .position = 1, .expected = "20"},
    {.client = &kSyncterm, .key = EraseKey::kBackspace, .position = 2, .expected = "00"},
    {.client = &kSyncterm, .key = EraseKey::kBackspace, .position = 3, .expected = "02"},
    {.client = &kSyncterm, .key = EraseKey::kDelete, .position = 0, .expected = "20"},
    {.client = &kSyncterm, .key = EraseKey::kDelete, .position = 1, .expected = "00"},
    {.client = &kSyncterm, .key = EraseKey::kDelete, .position = 2, .expected = "02"},
    {.client = &kSyncterm, .key = EraseKey::kDelete, .position = 3, .expected = "020"},
    {.client = &kXterm, .key = EraseKey::kBackspace, .position = 0, .expected = "020"},
    {.client = &kXterm, .key = EraseKey::kBackspace, .position = 1, .expected = "20"},
    {.client = &kXterm, .key = EraseKey::kBackspace, .position = 2, .expected = "00"},
    {.client = &kXterm, .key = EraseKey::kBackspace, .position = 3, .expected = "02"},
    {.client = &kXterm, .key = EraseKey::kDelete, .position = 0, .expected = "20"},
    {.client = &kXterm, .key = EraseKey::kDelete, .position = 1, .expected = "00"},
    {.client = &kXterm, .key = EraseKey::kDelete, .position = 2, .expected = "02"},
    {.client = &kXterm, .key = EraseKey::kDelete, .position = 3, .expected = "020"},
    {.client = &kSilent, .key = EraseKey::kBackspace, .position = 0, .expected = "020"},
    {.client = &kSilent, .key = EraseKey::kBackspace, .position = 1, .expected = "20"},
    {.client = &kSilent, .key = EraseKey::kBackspace, .position = 2, .expected = "00"},
    {.client = &kSilent, .key = EraseKey::kBackspace, .position = 3, .expected = "02"},
    {.client = &kSilent, .key = EraseKey::kDelete, .position = 0, .expected = "20"},
    {.client = &kSilent, .key = EraseKey::kDelete, .position = 1, .expected = "00"},
    {.client = &kSilent, .key = EraseKey::kDelete, .position = 2, .expected = "02"},
    {.client = &kSilent, .key = EraseKey::kDelete, .position = 3, .expected = "020"},
    {.client = &kSilentBs, .key = EraseKey::kBackspace, .position = 0, .expected = "020"},
    {.client = &kSilentBs, .key = EraseKey::kBackspace, .position = 1, .expected = "20"},
    {.client = &kSilentBs, .key = EraseKey::kBackspace, .position = 2, .expected = "00"},
    {.client = &kSilentBs, .key = EraseKey::kBackspace, .position = 3, .expected = "02"},
    {.client = &kSilentBs, .key = EraseKey::kDelete, .position = 0, .expected = "20"},
    {.client = &kSilentBs, .key = EraseKey::kDelete, .position = 1, .expected = "00"},
    {.client = &kSilentBs, .key = EraseKey::kDelete, .position = 2, .expected = "02"},
    {.client = &kSilentBs, .key = EraseKey::kDelete, .position = 3, .expected = "020"},
};

class EraseKeys : public testing::TestWithParam<EraseCase> {};

// N, then Home and the caller's Backspace (which at the start removes nothing, but shows a terminal
// that answered nothing what its Backspace sends), Right to the position, the key, Enter, and Q.
TEST_P(EraseKeys, DoWhatTheirLabelsSay) {
  const EraseCase& c = GetParam();
  CallerSession session(c.client->answer);
  std::string keys = std::string("\x1b[H") + c.client->backspace;
  for (int i = 0; i < c.position; ++i) keys += "\x1b[C";
  keys += c.key == EraseKey::kBackspace ? c.client->backspace : c.client->del;
  const int code = session.Run([&keys](kit::SimPlatform& sim) {
    sim.CallerSendsAt(sim.AtSeconds(1), "n");
    sim.CallerSendsAt(sim.AtSeconds(2), keys);
    sim.CallerSendsAt(sim.AtSeconds(3), "\r");
    sim.CallerSendsAt(sim.AtSeconds(4), "q");
  });
  EXPECT_EQ(code, 4);
  EXPECT_EQ(CallContext.callerAreaCode.view(), c.expected);
  EXPECT_EQ(session.Bells(), 0);
  EXPECT_EQ(session.Requests(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, EraseKeys, testing::ValuesIn(kEraseCases));

TEST(DeviceAttributesRequest, GoesOnlyToAnAnsiCaller) {
  struct Caller {
    kit::TerminalType type;
    int requests;
  };
  for (const Caller& caller : {Caller{kit::TerminalType::kPlain, 0}, Caller{kit::TerminalType::kAvatar, 0},
                               Caller{kit::TerminalType::kAnsi, 1}}) {
    SCOPED_TRACE(static_cast<int>(caller.type));
    CallerSession session({{20 * kMs, kCterm}}, caller.type);
    EXPECT_EQ(session.Run([](kit::SimPlatform& sim) { sim.CallerSendsAt(sim.AtSeconds(2), "q"); }), 4);
    EXPECT_EQ(kit::KitView().session.terminal, caller.type);
    EXPECT_EQ(session.Requests(), caller.requests);
    EXPECT_EQ(session.Sent().find("\x1b[c") == std::string::npos, caller.requests == 0);
  }
}

// Once, at the front of the send that carries the bill, and invisible: the caller's screen is the
// kit's, with nothing a terminal would not understand.
TEST(DeviceAttributesRequest, RidesWithTheBillOnceAndShowsNothing) {
  CallerSession session({{20 * kMs, kCterm}});
  const int code = session.Run([](kit::SimPlatform& sim) {
    sim.CallerSendsAt(sim.AtSeconds(1), "p");
    sim.CallerSendsAt(sim.AtSeconds(2), "x");
    sim.CallerSendsAt(sim.AtSeconds(3), "n\x1b[H\x7f\r");
    sim.CallerSendsAt(sim.AtSeconds(4), "q");
  });
  EXPECT_EQ(code, 4);
  EXPECT_EQ(session.Requests(), 1);
  ASSERT_FALSE(session.sim().sends().empty());
  EXPECT_EQ(session.Sent().rfind("\x1b[c", 0), 0u);
  const test::TerminalDecoder first = session.ShownAt(0);
  EXPECT_EQ(first.RowText(1, 2, 30), "Uw rekening van De Zoemer BBS");
  const test::TerminalDecoder last = session.ShownAt(600);
  EXPECT_EQ(test::ScreenDifference(last.screen(),
                                   test::CallerView(kit::KitView().screen, kit::Charset::kCp437), false),
            "");
  EXPECT_EQ(last.stats().queries, 1);
  EXPECT_EQ(last.stats().unknownSequences + last.stats().strayControls, 0);
}

// How an answer may come: whole, cut into three reads, or with its tail held up beyond the Escape
// pause (a slow line). The pieces' delays add to the moment the answer is due.
struct AnswerShape {
  const char* name;
  std::vector<Piece> pieces;
};
const std::vector<AnswerShape> kShapes = {
    {"whole", {{0, kCterm}}},
    {"three reads",
     {{0, kCterm.substr(0, 5)}, {40 * kMs, kCterm.substr(5, 11)}, {80 * kMs, kCterm.substr(16)}}},
    {"tail late", {{0, kCterm.substr(0, 9)}, {400 * kMs, kCterm.substr(9)}}},
    {"VT, tail late", {{0, kVt.substr(0, 4)}, {400 * kMs, kVt.substr(4)}}},
};

std::vector<Piece> Due(const AnswerShape& shape, std::int64_t dueMicros) {
  std::vector<Piece> pieces = shape.pieces;
  for (Piece& piece : pieces) piece.afterMicros += dueMicros;
  return pieces;
}

// An answer is no key: the meter goes on, and the inactivity clock runs from the start of the session,
// not from the answer (here one held up for a minute), to its end at four minutes.
TEST(DeviceAttributesAnswer, IsNoKeyToTheMeterNorToTheInactivityClock) {
  for (const AnswerShape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    CallerSession session(Due(shape, 60'000 * kMs));
    EXPECT_EQ(session.Run([](kit::SimPlatform&) {}), 0);
    EXPECT_EQ(session.sim().Now() - session.sim().AtSeconds(0), 240'000 * kMs);
    EXPECT_EQ(session.ShownAt(61.2).RowText(14, 20, 27), "14:06:38");
    EXPECT_EQ(kit::KitView().notice, "Keyboard inactivity timeout. User disconnected.");
  }
}

TEST(DeviceAttributesAnswer, DoesNotCloseThePriceBox) {
  for (const AnswerShape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    CallerSession session(Due(shape, 1500 * kMs));  // a slow line: the answer comes while the box waits
    session.Run([](kit::SimPlatform& sim) {
      sim.CallerSendsAt(sim.AtSeconds(1), "p");
      sim.CallerSendsAt(sim.AtSeconds(3), " ");
      sim.CallerSendsAt(sim.AtSeconds(4), "q");
    });
    EXPECT_EQ(session.ShownAt(2.9).RowText(12, 53, 78), "De prijzen van PTT Telecom");
    EXPECT_NE(session.ShownAt(3.9).RowText(12, 53, 78), "De prijzen van PTT Telecom");
  }
}

TEST(DeviceAttributesAnswer, DoesNotReachTheField) {
  for (const AnswerShape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    CallerSession session(Due(shape, 1500 * kMs));
    const int code = session.Run([](kit::SimPlatform& sim) {
      sim.CallerSendsAt(sim.AtSeconds(1), "n");
      sim.CallerSendsAt(sim.AtSeconds(3), "\r");
      sim.CallerSendsAt(sim.AtSeconds(4), "q");
    });
    EXPECT_EQ(code, 4);
    EXPECT_EQ(CallContext.callerAreaCode.view(), "020");  // Enter at once keeps the value: no key came
    EXPECT_EQ(session.Bells(), 0);
  }
}

// Keys typed just before and after the answer, in the same read: the keys come through, the answer
// does not, and the DEL after it is already SyncTERM's Delete.
TEST(DeviceAttributesAnswer, AmongKeysInOneRead) {
  CallerSession session({{1500 * kMs, "5" + kCterm + "7\x1b[D\x1b[D\x7f"}});
  const int code = session.Run([](kit::SimPlatform& sim) {
    sim.CallerSendsAt(sim.AtSeconds(1), "n");
    sim.CallerSendsAt(sim.AtSeconds(3), "\r");
    sim.CallerSendsAt(sim.AtSeconds(4), "q");
  });
  EXPECT_EQ(code, 4);
  EXPECT_EQ(CallContext.callerAreaCode.view(), "7");
  EXPECT_EQ(session.Bells(), 0);
}

}  // namespace
