// The field editor in whole kit sessions on the simulated machine: the caller's keys as the bytes a
// terminal sends, the result, the bells and the screen.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dos/run_time_error.h"
#include "kit/session/door.h"
#include "kit/session/kit_view.h"
#include "kit/terminal/line_renderer.h"
#include "support/sim_door.h"

namespace kit {
namespace {

// Counts the bells and keeps what the first render was asked to show.
class RecordingRenderer final : public LineRenderer {
 public:
  void Render(const ScreenState& state, std::string&) override {
    bells = static_cast<int>(state.bells);
    if (renders++ == 0) {
      firstScreen = state.screen;
      firstCursor = {state.cursorCol, state.cursorRow};
    }
  }
  void Invalidate() override {}

  int bells = 0;
  int renders = 0;
  ScreenBuffer firstScreen;
  std::pair<int, int> firstCursor{0, 0};
};

constexpr int kFieldCol = 37;
constexpr int kFieldRow = 22;
constexpr std::uint8_t kFieldAttr = MakeAttr(11, 0);

struct Typed {
  double atSeconds;
  std::string bytes;
};

struct Result {
  char key = 0;
  std::string text;
};

class EditFieldTest : public testing::Test {
 protected:
  // A remote caller's session, whose renderer records what the kit asks it to show.
  void SetUp() override {
    door_.script = [](SimPlatform& p) { p.HangupAt(p.AtSeconds(600)); };  // ends an edit that never ends
    ASSERT_EQ(door_.WriteAndStart(), std::nullopt);
    auto renderer = std::make_unique<RecordingRenderer>();
    renderer_ = renderer.get();
    kit::ReplaceCallerRenderer(std::move(renderer));
  }

  // Edits `initial` in the area-code field (four digits, Enter ends) at column 37 of row 22.
  Result Edit(std::string initial, const std::vector<Typed>& script, char fill = ' ',
              DoorCharSet allowed = DoorCharSetOf("0123456789"), DoorCharSet ending = DoorCharSetOf("\r")) {
    for (const Typed& t : script) sim().CallerSendsAt(sim().AtSeconds(t.atSeconds), t.bytes);
    DoorTextAttr = kFieldAttr;
    DoorGotoXY(kFieldCol, kFieldRow);
    Result r;
    r.text = std::move(initial);
    if (test::ExitCodeOf([&] { r.key = DoorEditField(r.text, 4, allowed, ending, fill); })) {
      ADD_FAILURE() << "the edit did not end";
    }
    return r;
  }

  std::string FieldCells(int width = 4) const {
    std::string s;
    for (int col = kFieldCol; col < kFieldCol + width; ++col)
      s.push_back(static_cast<char>(KitView().screen.at(col, kFieldRow).ch));
    return s;
  }

  SimPlatform& sim() { return *door_.platform; }

  test::SimDoor door_;
  RecordingRenderer* renderer_ = nullptr;
};

struct EditCase {
  const char* name;
  std::string initial;
  std::vector<Typed> script;
  std::string text;  // after Enter
  int bells;
};
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<EditCase> kEditCases = {
    {"FirstDigitReplacesTheShownValue", "020", {{1, "030\r"}}, "030", 0},
    // Bytes that are no key never take the first key's place.
    {"NulBeforeTheFirstDigit", "020", {{1, std::string("\0", 1)}, {2, "030\r"}}, "030", 0},
    {"CursorReportBeforeTheFirstDigit", "020", {{1, "\x1b[1;1R\x1b[24;80R"}, {2, "030\r"}}, "030", 0},
    {"DeviceAttributesBeforeTheFirstDigit", "020", {{1, "\x1b[?1;2c\x1b[>0;95;0c"}, {2, "030\r"}}, "030", 0},
    {"KeysOneByOne", "020", {{1, "0"}, {2, "3"}, {3, "0"}, {4, "\r"}}, "030", 0},
    {"EnterAtOnceKeepsTheValue", "020", {{1, "\r"}}, "020", 0},
    {"EnterAsCrLfOrLoneLf", "020", {{1, "1\r\n"}}, "1", 0},
    {"LoneLfIsEnter", "020", {{1, "7\n"}}, "7", 0},
    {"LettersSpacePunctuationRefused", "020", {{1, "aZ ,.-/"}, {2, "\r"}}, "020", 7},
    {"EscapeRefusedAndDoesNotEnd", "020", {{1, "\x1b"}, {2, "\r"}}, "020", 1},
    {"EscapeThenDigitAfterThePause", "020", {{1, "\x1b"}, {2, "5\r"}}, "0205", 1},
    {"RefusedKeyEndsTheReplacingState", "020", {{1, "x5\r"}}, "0205", 1},
    {"FifthDigitRefused", "020", {{1, "12345\r"}}, "1234", 1},
    {"FullFieldRefusesEveryDigit", "1234", {{1, "\x1b[F56\r"}}, "1234", 2},
    {"BackspaceDeletesBeforeTheCursor", "020", {{1, "\b\b5\r"}}, "05", 0},
    {"BackspaceAtTheStartDoesNothing", "020", {{1, "\x1b[H\b\r"}}, "020", 0},
    {"DelIsBackspace", "020", {{1, "\x7f\r"}}, "02", 0},
    {"DeleteKeyDeletesAtTheCursor", "020", {{1, "\x1b[H\x1b[3~\r"}}, "20", 0},
    {"EraseAllThenEnter", "020", {{1, "\b\b\b\r"}}, "", 0},
    {"EraseAllWithDel", "020", {{1, "\x7f\x7f\x7f\x7f\r"}}, "", 0},
    {"LeftThenInsertAtTheCursor", "020", {{1, "\x1b[D9\r"}}, "0290", 0},
    {"HomeThenInsertAtTheStart", "020", {{1, "\x1b[H1\r"}}, "1020", 0},
    {"RightStopsAtTheEnd", "020", {{1, "\x1b[H\x1b[C\x1b[C\x1b[C\x1b[C5\r"}}, "0205", 0},
    {"EndAfterHome", "020", {{1, "\x1bOH\x1bOF5\r"}}, "0205", 0},
    {"InsertSwitchesToOverwrite", "020", {{1, "\x1b[H\x1b[2~9\r"}}, "920", 0},
    {"OverwriteAppendsAtTheEnd", "020", {{1, "\x1b[2~\x1b[D56\r"}}, "0256", 0},
    {"InsertTwiceInsertsAgain", "020", {{1, "\x1b[H\x1b[2~\x1b[2~9\r"}}, "9020", 0},
    {"OtherExtendedKeysChangeNothing", "020", {{1, "\x1b[A\x1b[B\x1bOP\x1b[6~\r"}}, "020", 0},
    {"ExtendedKeyEndsTheReplacingState", "020", {{1, "\x1b[A7\r"}}, "0207", 0},
    {"CursorKeySplitAcrossReads", "020", {{1, "\x1b["}, {1.05, "D9\r"}}, "0290", 0},
};

class EditTable : public EditFieldTest, public testing::WithParamInterface<EditCase> {};

TEST_P(EditTable, EnterGivesTheEditedText) {
  const EditCase& c = GetParam();
  const Result r = Edit(c.initial, c.script);
  EXPECT_EQ(r.key, '\r');
  EXPECT_EQ(r.text, c.text);
  EXPECT_EQ(renderer_->bells, c.bells);
  // The screen shows what was left in the field.
  EXPECT_EQ(FieldCells(), c.text + std::string(4 - c.text.size(), ' '));
  EXPECT_TRUE(KitView().callerKeys.empty()) << "a key was left over, such as the LF of a CR LF";
}

INSTANTIATE_TEST_SUITE_P(Table, EditTable, testing::ValuesIn(kEditCases),
                         [](const testing::TestParamInfo<EditCase>& info) {
                           return std::string(info.param.name);
                         });

// Backspace as DEL (most terminals) and as BS removes the character before the cursor, Delete (ESC [ 3 ~)
// the one under it, at every place the cursor can stand in "020".
TEST_F(EditFieldTest, BackspaceAndDeleteAtEveryCursorPosition) {
  struct EraseKey {
    const char* name;
    const char* bytes;
    bool beforeTheCursor;
  };
  const EraseKey keys[] = {{"DEL", "\x7f", true}, {"BS", "\b", true}, {"Delete", "\x1b[3~", false}};
  for (const EraseKey& key : keys) {
    for (int lefts = 0; lefts <= 3; ++lefts) {
      SCOPED_TRACE(std::string(key.name) + " after " + std::to_string(lefts) + " times Left");
      TearDown();
      SetUp();
      std::string typed;
      for (int i = 0; i < lefts; ++i) typed += "\x1b[D";
      typed += key.bytes;
      const int cursor = 3 - lefts;
      const int erased = key.beforeTheCursor ? cursor - 1 : cursor;
      std::string expected = "020";
      if (erased >= 0 && erased < 3) expected.erase(static_cast<std::size_t>(erased), 1);
      const Result r = Edit("020", {{1, typed}, {2, "\r"}});
      EXPECT_EQ(r.text, expected);
      EXPECT_EQ(renderer_->bells, 0);
    }
  }
}

TEST_F(EditFieldTest, ShowsTheValueFilledOutWithTheCursorAfterIt) {
  DoorGotoXY(kFieldCol + 4, kFieldRow);
  DoorOutput("X");  // just past the field: not the field's to touch
  Edit("020", {{1, "\b\r"}}, '.');

  // Before any key: the value and fill in the current colours, the cursor right after the value.
  const ScreenBuffer& first = renderer_->firstScreen;
  EXPECT_EQ(first.at(kFieldCol, kFieldRow), (Cell{'0', kFieldAttr}));
  EXPECT_EQ(first.at(kFieldCol + 1, kFieldRow), (Cell{'2', kFieldAttr}));
  EXPECT_EQ(first.at(kFieldCol + 2, kFieldRow), (Cell{'0', kFieldAttr}));
  EXPECT_EQ(first.at(kFieldCol + 3, kFieldRow), (Cell{'.', kFieldAttr}));
  EXPECT_EQ(renderer_->firstCursor, std::make_pair(kFieldCol + 3, kFieldRow));

  // After Backspace and Enter the fill has taken the erased place.
  EXPECT_EQ(FieldCells(5), "02..X");
  EXPECT_EQ(KitView().screen.at(kFieldCol + 2, kFieldRow).attr, kFieldAttr);
  EXPECT_EQ(KitView().cursorCol, kFieldCol + 2);
  EXPECT_EQ(KitView().cursorRow, kFieldRow);
}

TEST_F(EditFieldTest, EmptyValueShowsOnlyFill) {
  Edit("", {{1, "\r"}}, '_');
  EXPECT_EQ(FieldCells(), "____");
  EXPECT_EQ(renderer_->firstCursor, std::make_pair(kFieldCol, kFieldRow));
}

TEST_F(EditFieldTest, AValueLongerThanTheFieldIsCut) {
  const Result r = Edit("123456", {{1, "\r"}});
  EXPECT_EQ(r.text, "1234");
  EXPECT_EQ(KitView().screen.at(kFieldCol + 4, kFieldRow).ch, ' ');
}

TEST_F(EditFieldTest, ReturnsTheEndingKeyPressed) {
  // An ending key ends the edit even when it is also an allowed character.
  const Result r = Edit("020", {{1, "5q"}}, ' ', DoorCharSetOf("0123456789q"), DoorCharSetOf("\rq"));
  EXPECT_EQ(r.key, 'q');
  EXPECT_EQ(r.text, "5");
  EXPECT_EQ(renderer_->bells, 0);
}

TEST_F(EditFieldTest, EscapeCanEndAFieldThatListsIt) {
  const Result r = Edit("020", {{1, "4\x1b"}}, ' ', DoorCharSetOf("0123456789"), DoorCharSetOf("\r\x1b"));
  EXPECT_EQ(r.key, '\x1b');
  EXPECT_EQ(r.text, "4");
}

TEST_F(EditFieldTest, LostCarrierEndsTheSessionInsideTheEdit) {
  sim().HangupAt(sim().AtSeconds(2));
  sim().CallerSendsAt(sim().AtSeconds(1), "5");
  DoorGotoXY(kFieldCol, kFieldRow);
  std::string text = "020";
  EXPECT_THROW(DoorEditField(text, 4, DoorCharSetOf("0123456789"), DoorCharSetOf("\r"), ' '),
               dos::ProgramEnd);
  EXPECT_EQ(text, "5");
}

}  // namespace
}  // namespace kit
