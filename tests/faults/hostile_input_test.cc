// Input meant to do harm, from callers and from files other programs wrote.
//
// - Control characters (ESC, ^V, ^Y, ^L, BEL, NUL, 255) in the caller's name, location and phone
//   number and in the BBS's name reach neither the caller's nor the sysop's terminal as control codes:
//   each shows as a visible substitute, and the screen is laid out exactly as it is for a text that
//   holds the substitutes themselves.
// - A length byte larger than its slot in CONFIG.RA's log path is cut to the slot for the kit's own
//   records too.
// (A BBS log that is a FIFO, and a caller on a pty who floods the door: hostile_input_pty_test.cc.)
#include <gtest/gtest.h>

#include <string>

#include "kit/session/kit_internal.h"
#include "kit/session/kit_view.h"
#include "kit/terminal/line_renderer.h"
#include "state/program_state.h"
#include "support/area_code_files.h"
#include "support/ra_files.h"
#include "support/sim_door.h"
#include "support/terminal_decoder.h"

namespace {

using kit::Charset;
using kit::TerminalType;

// Every kind of byte a terminal could take as a command, in each text the door shows.
const std::string kName =
    std::string("Ev\x1b[2Jil\x16\x01\x0f\x19X\x03\x0c\x07", 15) + std::string(1, '\0') + "N\xff";
const std::string kLocation = "\x1b[5mLoc\x0c\x19\x7f\x1b";
const std::string kPhone = "020-\x16\x08\x07\x1b[H1";
const std::string kBbsName = std::string("Zoe\x1b[1;1Hmer\x07\x16\x19\x0c", 16) + std::string(1, '\0') + "!";

// The text as it should look: a code page 437 line shows '?' for bytes 1 to 31 and 127 and a blank
// for NUL.
std::string Substituted(const std::string& text) {
  std::string out;
  for (unsigned char c : text) out += c == 0 ? ' ' : (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
  return out;
}

// The four texts of the session: the hostile ones, and the same with their substitutes.
struct Texts {
  std::string name, location, phone, bbsName;
};
const Texts kHostile{kName, kLocation, kPhone, kBbsName};
const Texts kSubstituted{Substituted(kName), Substituted(kLocation), Substituted(kPhone),
                         Substituted(kBbsName)};

// The screen with the glyphs of bytes 1 to 31 and 127 (as a UTF-8 terminal shows them) read as '?'.
kit::ScreenBuffer GlyphsAsQuestionMarks(kit::ScreenBuffer screen) {
  for (int row = 1; row <= kit::kRows; ++row) {
    for (int col = 1; col <= kit::kColumns; ++col) {
      kit::Cell& cell = screen.at(col, row);
      if (cell.ch == 0x7F || (cell.ch > 0 && cell.ch < 0x20)) cell.ch = '?';
    }
  }
  return screen;
}

struct Seen {
  std::string sent;   // to the caller
  std::string shown;  // on the sysop's screen
  kit::ScreenBuffer model;
  kit::ScreenBuffer localModel;
  int code = -1;
};

class HostileText : public testing::Test {
 protected:
  Seen Run(const Texts& texts, TerminalType type, Charset charset, bool localLogin) {
    test::SimDoor run(test::TempDir::Place::kMemory);
    run.exitInfo->userName = texts.name;
    run.exitInfo->location = texts.location;
    run.exitInfo->dataPhone = texts.phone;
    run.config->systemName = texts.bbsName;
    run.exitInfo->attribute = type == TerminalType::kAnsi ? bbsfiles::kAttrAnsi : 0;
    run.exitInfo->attribute2 = type == TerminalType::kAvatar ? bbsfiles::kAttr2Avatar : 0;
    run.dorinfo->comPort = localLogin ? "COM0" : "COM1";
    run.charset = charset == Charset::kUtf8 ? std::optional<std::string>("utf8") : std::nullopt;
    run.log = test::LoginLog("Rir de Zezez", "020-1234567");
    run.script = [](kit::SimPlatform& p) {
      p.CallerSendsAt(p.AtSeconds(1.5), "q");
      p.LocalTypesAt(p.AtSeconds(1.5), "q");
    };
    run.WriteFiles();
    Seen seen;
    seen.code = run.Run();
    seen.sent = run.platform->sentToCaller();
    seen.shown = run.platform->shownLocally();
    seen.model = kit::KitView().screen;
    kit::ComposeLocalScreen();
    seen.localModel = kit::KitView().localScreen;
    return seen;
  }
};

void ExpectNoCommandsIn(const test::DecoderStats& stats) {
  EXPECT_EQ(stats.strayControls, 0);
  EXPECT_EQ(stats.unknownSequences, 0);
  EXPECT_EQ(stats.bells, 0);
  EXPECT_EQ(stats.badUtf8, 0);
  EXPECT_EQ(stats.scrolls, 0);
  EXPECT_EQ(stats.loneLineFeeds, 0);
  EXPECT_EQ(stats.blink, 0);
}

TEST_F(HostileText, ControlCharactersReachTheCallerAsVisibleSubstitutes) {
  const struct {
    TerminalType type;
    Charset charset;
  } cases[] = {{TerminalType::kAnsi, Charset::kCp437},
               {TerminalType::kAnsi, Charset::kUtf8},
               {TerminalType::kAvatar, Charset::kCp437},
               {TerminalType::kAvatar, Charset::kUtf8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "terminal " << static_cast<int>(c.type) << ", charset "
                                    << static_cast<int>(c.charset));
    const Seen hostile = Run(kHostile, c.type, c.charset, false);
    const Seen plain = Run(kSubstituted, c.type, c.charset, false);
    ASSERT_EQ(hostile.code, 4);
    ASSERT_EQ(plain.code, 4);
    test::TerminalDecoder terminal(c.type, c.charset);
    terminal.Feed(hostile.sent);
    ExpectNoCommandsIn(terminal.stats());
    test::TerminalDecoder reference(c.type, c.charset);
    reference.Feed(plain.sent);
    // What the kit drew, as the caller sees it, and laid out as the substitutes are.
    EXPECT_EQ(test::ScreenDifference(terminal.screen(), test::CallerView(hostile.model, c.charset), false),
              "");
    EXPECT_EQ(test::ScreenDifference(GlyphsAsQuestionMarks(terminal.screen()), reference.screen(), false),
              "");
    EXPECT_NE(terminal.RowText(1).find("Zoe"), std::string::npos) << terminal.RowText(1);
    if (c.charset == Charset::kCp437) {
      EXPECT_EQ(hostile.sent, plain.sent);
    }
  }
}

TEST_F(HostileText, APlainTerminalGetsOnlyLineControlsAndTheSubstitutes) {
  const Seen hostile = Run(kHostile, TerminalType::kPlain, Charset::kCp437, false);
  const Seen plain = Run(kSubstituted, TerminalType::kPlain, Charset::kCp437, false);
  ASSERT_EQ(hostile.code, 4);
  for (unsigned char c : hostile.sent) {
    ASSERT_TRUE(c >= 0x20 || c == '\r' || c == '\n' || c == '\b') << "byte " << int{c};
  }
  EXPECT_EQ(hostile.sent, plain.sent);
}

TEST_F(HostileText, ControlCharactersReachTheSysopsScreenAsGlyphs) {
  // A local login: the sysop's terminal is the caller's, with the status line holding the name and
  // the location too.
  const Seen hostile = Run(kHostile, TerminalType::kAnsi, Charset::kCp437, true);
  const Seen plain = Run(kSubstituted, TerminalType::kAnsi, Charset::kCp437, true);
  ASSERT_EQ(hostile.code, 4);
  ASSERT_TRUE(hostile.sent.empty());
  // Up to the reset at the end, which leaves the cursor below the screen on purpose.
  const std::string_view reset = kit::LocalTerminalReset();
  ASSERT_GT(hostile.shown.size(), reset.size());
  test::TerminalDecoder terminal(TerminalType::kAnsi, Charset::kUtf8);
  terminal.Feed(std::string_view(hostile.shown).substr(0, hostile.shown.size() - reset.size()));
  EXPECT_EQ(terminal.stats().strayControls, 0);
  EXPECT_EQ(terminal.stats().badUtf8, 0);
  EXPECT_EQ(terminal.stats().scrolls, 0);
  EXPECT_EQ(terminal.stats().bells, 0);
  test::TerminalDecoder reference(TerminalType::kAnsi, Charset::kUtf8);
  reference.Feed(std::string_view(plain.shown).substr(0, plain.shown.size() - reset.size()));
  EXPECT_EQ(
      test::ScreenDifference(terminal.screen(), test::CallerView(hostile.localModel, Charset::kUtf8), true),
      "");
  EXPECT_EQ(test::ScreenDifference(GlyphsAsQuestionMarks(terminal.screen()), reference.screen(), true), "");
  EXPECT_NE(terminal.RowText(24).find("Ev"), std::string::npos) << terminal.RowText(24);
}

TEST(HostileFiles, ALogPathLongerThanItsSlotIsCutForTheKitsRecordsToo) {
  test::SimDoor run(test::TempDir::Place::kMemory);
  // A path of exactly 60 characters and, behind it in the record, bytes that are not part of it.
  std::string path = run.dir().path() + "/";
  ASSERT_LE(path.size() + 4, 60u) << "the temporary directory's path is too long for the slot";
  path += std::string(60 - path.size() - 4, 'L') + ".LOG";
  ASSERT_EQ(path.size(), 60u);
  run.log = test::LoginLog("Rir de Zezez", "020-1234567");
  run.dir().Write(path.substr(run.dir().path().size() + 1), *run.log);
  test::Bytes config = run.config->Build();
  test::PutPascalWithLength(config, 1410, 255, path + "XXXXXXXX");
  run.PutFile("CONFIG.RA", config);
  run.WriteFiles();
  run.settings.failSendAfterBytes = 100;  // the carrier drops: the kit records it
  EXPECT_EQ(run.Run(), 0);
  EXPECT_NE(test::ReadFile(path).find(" BKZM Carrier lost.\r\n"), std::string::npos);
}

}  // namespace
