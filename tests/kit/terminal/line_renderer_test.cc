// Kit-level calls and the exact bytes the caller's renderers send for them. Every case also plays the
// whole output on a test terminal and checks that the caller sees the kit's screen.
#include "kit/terminal/line_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/render_harness.h"
#include "support/terminal_decoder.h"

namespace {

using kit::Charset;
using kit::MakeAttr;
using kit::TerminalType;
using test::Printable;
using test::RenderHarness;

// Foreground 7 on background 0, the attribute the ANSI renderer has in force after its reset and
// clear. ANSI cases drawn in it therefore expect no colour sequence, which leaves the moves alone
// to compare.
constexpr std::uint8_t kGrey = MakeAttr(7, 0);
// AVATAR cases use this one for the same purpose: the form feed that clears the screen also sets
// it, so text drawn in it goes out without an attribute command.
constexpr std::uint8_t kCyan = MakeAttr(3, 0);  // the attribute after a clear
const std::string kBlocks10(10, '\xdb');

// One case has two steps because the renderer sends differences: `before` settles what the
// terminal shows and where its cursor stands, and the bytes of `change` depend on both.
struct ByteCase {
  const char* what;
  std::function<void(RenderHarness&)> before;  // drawn and rendered first, on a cleared screen
  std::function<void(RenderHarness&)> change;
  std::string expected;  // what the Render after `change` sends
};

// Leaves the cleared screen as it is, so the change starts with the cursor at column 1 of row 1.
void Nothing(RenderHarness&) {}

// Runs each case from a cleared and rendered screen; checks the bytes, and that a terminal of either
// kind fed everything shows the kit's screen with the cursor where the kit has it.
void RunCases(TerminalType type, Charset charset, const std::vector<ByteCase>& cases) {
  for (const ByteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new renderer for each case, so no cursor, attribute or cell is carried over from the case
    // before.
    RenderHarness h(kit::MakeLineRenderer(type, charset));
    // The two terminals differ in what they do after a character in column 80: one moves to the
    // next row at once, the other waits for the next character. The same bytes must give the same
    // screen on both.
    test::TerminalDecoder immediate(type, charset, test::WrapMode::kImmediate);
    test::TerminalDecoder deferred(type, charset, test::WrapMode::kDeferred);
    // Each render is fed to both terminals, the clear and `before` included; otherwise they would
    // lack the state that the bytes of `change` build on.
    auto render = [&] {
      const std::string bytes = h.Render();
      immediate.Feed(bytes);
      deferred.Feed(bytes);
      return bytes;
    };
    // The first clear of a new renderer also sends what makes the terminal's state known.
    // Rendering it here keeps those bytes out of what the cases expect.
    h.Clear();
    render();
    c.before(h);
    render();
    c.change(h);
    // Printable names the control codes, ESC or ^V for instance, so that a mismatch can be read in
    // the test's output.
    EXPECT_EQ(Printable(render()), Printable(c.expected));
    const kit::ScreenBuffer expected = test::CallerView(h.screen(), charset);
    for (const test::TerminalDecoder* dec : {&immediate, &deferred}) {
      // With false as the last argument, differences that cannot be seen are let through. A blank
      // written in red on black is not sent, so the terminal keeps its grey blank, and that still
      // has to count as equal.
      EXPECT_EQ(test::ScreenDifference(dec->screen(), expected, false), "");
      EXPECT_EQ(dec->cursorCol(), h.col());
      EXPECT_EQ(dec->cursorRow(), h.row());
    }
    EXPECT_EQ(
        deferred.stats().strayControls + deferred.stats().loneLineFeeds + deferred.stats().unknownSequences,
        0);
  }
}

TEST(AnsiRenderer, MovesTakeTheShortestForm) {
  // The forms compete on bytes. From home to column 10 of row 10, down and right take 4 + 4 bytes
  // and the absolute move takes 8, so the relative pair wins the tie. From column 20 to column 3,
  // CR and two blanks take 3 bytes against 5 for ESC[17D.
  RunCases(
      TerminalType::kAnsi, Charset::kCp437,
      {
          {"text at the cursor goes out as it is", Nothing,
           [](RenderHarness& h) { h.Write(1, 1, "Hi", kGrey); }, "Hi"},
          {"a short gap of matching blanks is re-sent", Nothing,
           [](RenderHarness& h) {
             // After the A the cursor is in column 2. Columns 2 to 4 already hold grey blanks, and
             // sending those three again is a byte shorter than ESC[3C.
             h.Write(1, 1, "A", kGrey);
             h.Write(5, 1, "B", kGrey);
           },
           "A   B"},
          {"a long gap is moved over", Nothing,
           [](RenderHarness& h) {
             // Here the gap is columns 2 to 9: eight blanks against the four bytes of ESC[8C.
             h.Write(1, 1, "A", kGrey);
             h.Write(10, 1, "B", kGrey);
           },
           "A\x1b[8CB"},
          {"relative right rather than absolute", Nothing,
           [](RenderHarness& h) { h.Write(6, 1, "x", kGrey); }, "\x1b[5Cx"},
          {"CR LF to the start of the next row", Nothing,
           [](RenderHarness& h) {
             h.Write(1, 1, "abc", kGrey);
             h.Write(1, 2, "d", kGrey);
           },
           "abc\r\nd"},
          {"CR LF, then right", Nothing,
           [](RenderHarness& h) {
             // CR LF and ESC[9C make 6 bytes, one fewer than ESC[2;10H.
             h.Write(1, 1, "abc", kGrey);
             h.Write(10, 2, "d", kGrey);
           },
           "abc\r\n\x1b[9Cd"},
          {"down keeps the column", Nothing,
           [](RenderHarness& h) {
             // Writing "ab" from column 5 leaves the cursor in column 7, just above the target, so
             // a move down is enough.
             h.Write(5, 1, "ab", kGrey);
             h.Write(7, 3, "c", kGrey);
           },
           "\x1b[4Cab\x1b[2Bc"},
          {"up", [](RenderHarness& h) { h.MoveTo(20, 10); },
           [](RenderHarness& h) { h.Write(20, 5, "x", kGrey); }, "\x1b[5Ax"},
          {"one row up needs no count", [](RenderHarness& h) { h.MoveTo(20, 10); },
           [](RenderHarness& h) { h.Write(20, 9, "x", kGrey); }, "\x1b[Ax"},
          {"left", [](RenderHarness& h) { h.MoveTo(20, 10); },
           [](RenderHarness& h) { h.Write(15, 10, "x", kGrey); }, "\x1b[5Dx"},
          {"CR and re-sent blanks beat a long move left", [](RenderHarness& h) { h.MoveTo(20, 10); },
           [](RenderHarness& h) { h.Write(3, 10, "x", kGrey); }, "\r  x"},
          {"absolute, and after column 80 the next move is absolute", Nothing,
           [](RenderHarness& h) {
             // After column 80 the cursor is on row 4 of an immediately wrapping terminal but
             // still on row 3 of a deferring one. CR LF would end on row 5 or row 4, so only an
             // absolute move is right for both. ESC[4H leaves out the column, which is then 1.
             h.Write(80, 3, "x", kGrey);
             h.Write(1, 4, "y", kGrey);
           },
           "\x1b[3;80Hx\x1b[4Hy"},
          {"home in its short form", Nothing,
           [](RenderHarness& h) {
             // From column 2 to column 80 is 78 to the right, 5 bytes against 7 for ESC[1;80H. The
             // move home needs no numbers, as both default to 1.
             h.Write(1, 1, "a", kGrey);
             h.Write(80, 1, "x", kGrey);
             h.MoveTo(1, 1);
           },
           "a\x1b[78Cx\x1b[H"},
          {"the cursor alone is placed", Nothing, [](RenderHarness& h) { h.MoveTo(30, 15); }, "\x1b[15;30H"},
          {"a tie goes to the relative move", Nothing, [](RenderHarness& h) { h.MoveTo(10, 10); },
           "\x1b[9B\x1b[9C"},
          {"the same text again sends nothing", [](RenderHarness& h) { h.Write(3, 3, "abc", kGrey); },
           [](RenderHarness& h) { h.Write(3, 3, "abc", kGrey); }, ""},
          {"a blank in another foreground is not sent", Nothing,
           [](RenderHarness& h) {
             // The blank looks like the one already there. Write leaves the cursor behind its
             // text, so it is put back to home; otherwise a move would be sent.
             h.Write(5, 5, " ", MakeAttr(4, 0));
             h.MoveTo(1, 1);
           },
           ""},
          {"a blank on another background is sent", Nothing,
           [](RenderHarness& h) { h.Write(5, 5, " ", MakeAttr(0, 4)); }, "\x1b[5;5H\x1b[41m "},
          {"a blank on a new background takes the attribute of the text after it", Nothing,
           [](RenderHarness& h) { h.Write(1, 1, " x", MakeAttr(0, 2)); }, "\x1b[30;42m x"},
          {"a bell after the cursor is placed", Nothing,
           [](RenderHarness& h) {
             // The bell is asked for first yet goes out last, after the text and the cursor's
             // move.
             h.Bell();
             h.Write(1, 2, "a", kGrey);
           },
           "\r\na\a"},
      });
}

// From the attribute of one character to that of the next: the shortest valid SGR.
TEST(AnsiRenderer, AttributeChangesTakeTheShortestSgr) {
  // `sgr` serves both as the name of the case and as the start of the bytes it expects.
  struct Change {
    std::uint8_t from, to;
    const char* sgr;
  };
  // The PC and ANSI numberings swap the bits for red and blue: 1 and 4 change places, as do 3 and
  // 6, while 0, 2, 5 and 7 stay. A foreground above 7 is bold plus the colour less 8, so 14 is
  // bold with PC 6, which is ANSI 33.
  const Change changes[] = {
      {kGrey, MakeAttr(15, 0), "\x1b[1m"},              // bold gives the bright foreground
      {MakeAttr(15, 0), kGrey, "\x1b[0m"},              // bold off only by a reset
      {MakeAttr(15, 0), MakeAttr(4, 0), "\x1b[0;31m"},  // PC red is ANSI 31
      {MakeAttr(14, 0), MakeAttr(11, 0), "\x1b[36m"},   // bold stays: yellow to light cyan
      {MakeAttr(15, 0), MakeAttr(0, 7), "\x1b[0;30;47m"},
      {kGrey, MakeAttr(0, 2), "\x1b[30;42m"},
      {MakeAttr(2, 7), MakeAttr(12, 0), "\x1b[0;1;31m"},  // a reset is shorter than 1;31;40
      {MakeAttr(0, 2), kGrey, "\x1b[0m"},                 // and shorter than 37;40
      {MakeAttr(0, 2), MakeAttr(7, 2), "\x1b[37m"},
      {MakeAttr(10, 0), MakeAttr(15, 4), "\x1b[37;41m"},  // PC 4 is red, ANSI 1
      {MakeAttr(8, 0), MakeAttr(0, 0), "\x1b[0;30m"},     // dark grey is bold black
      {MakeAttr(1, 0), MakeAttr(9, 0), "\x1b[1m"},
      {MakeAttr(12, 1), MakeAttr(14, 6), "\x1b[33;43m"},  // PC blue and brown are ANSI 34 and 33
  };
  std::vector<ByteCase> cases;
  for (const Change& c : changes) {
    // The "a" puts `from` in force and leaves the cursor in column 2, where the "b" goes. No move
    // is needed, so the bytes are just the SGR and the letter. The lambdas run later, in RunCases,
    // and hold their own copy of the change.
    cases.push_back({c.sgr, [c](RenderHarness& h) { h.Write(1, 1, "a", c.from); },
                     [c](RenderHarness& h) { h.Write(2, 1, "b", c.to); }, std::string(c.sgr) + "b"});
  }
  RunCases(TerminalType::kAnsi, Charset::kCp437, cases);
}

TEST(AnsiRenderer, ClearMakesTheBackgroundBlackThenClearsAndHomes) {
  // ESC[2J may fill the screen with the background in force, so black has to be set before it. The
  // erase is not relied on to move the cursor, so ESC[H follows unless the cursor is already at
  // home.
  RunCases(TerminalType::kAnsi, Charset::kCp437,
           {
               {"grey on black in force: clear and home", [](RenderHarness& h) { h.Write(5, 5, "x", kGrey); },
                [](RenderHarness& h) { h.Clear(); }, "\x1b[2J\x1b[H"},
               {"the cursor already home: no home", Nothing, [](RenderHarness& h) { h.Clear(); }, "\x1b[2J"},
               {"a background in force: the cheapest change to black",
                [](RenderHarness& h) { h.Write(5, 5, "x", MakeAttr(0, 2)); },
                [](RenderHarness& h) { h.Clear(); }, "\x1b[0m\x1b[2J\x1b[H"},
               {"the change looks ahead to the first character drawn",
                [](RenderHarness& h) { h.Write(5, 5, "x", MakeAttr(0, 2)); },
                [](RenderHarness& h) {
                  // The foreground is already 0, from black on green, so ESC[40m alone serves both
                  // the clear and the "y". A reset would be a byte shorter by itself but would
                  // need ESC[30m after it.
                  h.Clear();
                  h.Write(1, 1, "y", MakeAttr(0, 0));
                },
                "\x1b[40m\x1b[2J\x1b[Hy"},
               {"a row drawn again after the clear is sent again",
                [](RenderHarness& h) { h.Write(1, 3, "abc", kGrey); },
                [](RenderHarness& h) {
                  // The text is the same as before, but the clear has wiped it from the terminal,
                  // so comparing with the screen before the clear would wrongly send nothing.
                  h.Clear();
                  h.Write(1, 3, "abc", kGrey);
                },
                "\x1b[2J\x1b[H\r\n\r\nabc"},
               {"bold in force", [](RenderHarness& h) { h.Write(5, 5, "x", MakeAttr(15, 4)); },
                [](RenderHarness& h) { h.Clear(); }, "\x1b[0m\x1b[2J\x1b[H"},
           });
}

// A new renderer knows neither the attribute nor the cursor of the terminal, so it sends both the
// reset and the home, where a later clear can leave them out.
TEST(AnsiRenderer, FirstClearResetsTheUnknownAttribute) {
  RenderHarness h(kit::MakeLineRenderer(TerminalType::kAnsi, Charset::kCp437));
  h.Clear();
  EXPECT_EQ(Printable(h.Render()), Printable("\x1b[0m\x1b[2J\x1b[H"));
  EXPECT_EQ(h.Render(), "");  // nothing changed: nothing sent
}

TEST(AvatarRenderer, CommandsTakeTheShortestForm) {
  // An attribute change costs three bytes, a placement four, a one-cell step two and a repeat
  // three, whatever its count; so three equal characters go out as they are. In the attribute byte
  // the background is the high half: 15 on 1 is 0x1f. Some expected strings are split because a
  // hex escape would swallow a following letter such as A or b.
  RunCases(TerminalType::kAvatar, Charset::kCp437,
           {
               {"text in the cleared attribute goes out as it is", Nothing,
                [](RenderHarness& h) { h.Write(1, 1, "Hi", kCyan); }, "Hi"},
               {"an attribute", Nothing, [](RenderHarness& h) { h.Write(1, 1, "A", MakeAttr(15, 1)); },
                "\x16\x01\x1f"
                "A"},
               {"a placement, row first", Nothing, [](RenderHarness& h) { h.Write(40, 12, "x", kCyan); },
                "\x16\x08\x0c\x28x"},
               {"a step right over a cell that would need two attribute changes",
                [](RenderHarness& h) { h.Write(2, 1, "Z", MakeAttr(2, 0)); },
                [](RenderHarness& h) {
                  // Passing over the green Z by sending it again would take an attribute change to
                  // green and another back to cyan, 7 bytes with the letter. The step right takes
                  // 2. The opening CR is there because the Z left the cursor in column 3.
                  h.Write(1, 1, "a", kCyan);
                  h.Write(3, 1, "b", kCyan);
                },
                "\r\x16\x01\x03"
                "a\x16\x06"
                "b"},
               {"a step up", [](RenderHarness& h) { h.MoveTo(20, 10); },
                [](RenderHarness& h) { h.Write(20, 9, "x", kCyan); }, "\x16\x03x"},
               {"CR LF", Nothing,
                [](RenderHarness& h) {
                  h.Write(1, 1, "abc", kCyan);
                  h.Write(1, 2, "d", kCyan);
                },
                "abc\r\nd"},
               {"a repeat for four or more", Nothing,
                [](RenderHarness& h) { h.Write(1, 1, kBlocks10, kCyan); }, "\x19\xdb\x0a"},
               {"three are as cheap as they are", Nothing,
                [](RenderHarness& h) { h.Write(1, 1, "\xdb\xdb\xdb", kCyan); }, "\xdb\xdb\xdb"},
               {"a repeat runs on over a cell that already matches",
                [](RenderHarness& h) { h.Write(6, 1, "\xdb", kCyan); },
                [](RenderHarness& h) {
                  // Columns 1 to 5 and 7 to 11 are new and column 6 already holds the same block.
                  // One repeat of 11, 0x0b, covers them all in three bytes, where stopping at
                  // column 6 would need a second repeat.
                  h.Write(1, 1, std::string(5, '\xdb'), kCyan);
                  h.Write(7, 1, std::string(5, '\xdb'), kCyan);
                },
                "\r\x19\xdb\x0b"},
               {"after column 80 the next move is a placement", Nothing,
                [](RenderHarness& h) {
                  // The cursor's row is again uncertain after column 80, so the four-byte
                  // placement is used although CR LF would be shorter.
                  h.Write(80, 3, "x", kCyan);
                  h.Write(1, 4, "y", kCyan);
                },
                "\x16\x08\x03\x50x\x16\x08\x04\x01y"},
               {"clear", [](RenderHarness& h) { h.Write(5, 5, "x", MakeAttr(1, 2)); },
                [](RenderHarness& h) { h.Clear(); }, "\x0c"},
               {"a bell", Nothing, [](RenderHarness& h) { h.Bell(); }, "\a"},
               {"the same text again sends nothing", [](RenderHarness& h) { h.Write(3, 3, "abc", kCyan); },
                [](RenderHarness& h) { h.Write(3, 3, "abc", kCyan); }, ""},
               {"a full block shows no background: another one sends nothing",
                [](RenderHarness& h) { h.Write(3, 3, "\xdb", MakeAttr(15, 0)); },
                [](RenderHarness& h) { h.Write(3, 3, "\xdb", MakeAttr(15, 4)); }, ""},
               {"a full block goes out in any attribute of its foreground", Nothing,
                [](RenderHarness& h) { h.Write(1, 1, "\xdb", MakeAttr(3, 4)); }, "\xdb"},
           });
}

TEST(AvatarRenderer, FirstClearIsFormFeed) {
  // No reset goes before the form feed: it clears, homes and sets the attribute in one byte, so
  // the terminal's earlier state does not matter and the cyan text can follow directly.
  RenderHarness h(kit::MakeLineRenderer(TerminalType::kAvatar, Charset::kCp437));
  h.Clear();
  h.Write(1, 1, "ok", kCyan);
  EXPECT_EQ(Printable(h.Render()), Printable("\x0cok"));
}

// Hostile texts (a caller's name, say) may hold ESC, ^V, ^Y, ^L, BEL or NUL: none may reach the terminal
// as a control code.
TEST(Renderers, ControlBytesGoOutAsVisibleSubstitutes) {
  // The length is given because the text contains a NUL, at which a plain C string would end. The
  // literal is split before the b, which would otherwise be read as part of the hex escape.
  const std::string hostile(
      "a\x1b[2J\x07\x16\x19\x0c\x7f\x00"
      "b",
      12);
  // The glyphs code page 437 shows for these byte values, in the order of the text; the NUL
  // becomes a blank.
  const std::string glyphs = "a\u2190[2J\u2022\u25ac\u2193\u2640\u2302 b";  // ← • ▬ ↓ ♀ ⌂
  // `attr` is captured by copy, since the returned lambda outlives this call; `hostile` is
  // captured by reference and lives until the test ends.
  auto write = [&](std::uint8_t attr) {
    return [&, attr](RenderHarness& h) { h.Write(1, 1, hostile, attr); };
  };
  // In code page 437 a control byte has no glyph that can be sent as itself, so a question mark
  // stands in: one for ESC, five for the codes after the J, and a blank for the NUL.
  RunCases(TerminalType::kAnsi, Charset::kCp437,
           {{"ANSI, code page 437", Nothing, write(kGrey), "a?[2J????? b"}});
  // The five substitutes in a row become one repeat, so substitution has to come before runs are
  // looked for. The ^Y in these bytes is the renderer's own command, not the one from the text.
  RunCases(TerminalType::kAvatar, Charset::kCp437,
           {{"AVATAR, code page 437", Nothing, write(kCyan), "a?[2J\x19?\x05 b"}});
  RunCases(TerminalType::kAnsi, Charset::kUtf8, {{"ANSI, UTF-8", Nothing, write(kGrey), glyphs}});
  RunCases(TerminalType::kAvatar, Charset::kUtf8, {{"AVATAR, UTF-8", Nothing, write(kCyan), glyphs}});
}

TEST(Renderers, Utf8SendsTheGlyphsOfCodePage437) {
  RunCases(
      TerminalType::kAnsi, Charset::kUtf8,
      {
          {"blocks, box corner, byte 255", Nothing,
           [](RenderHarness& h) { h.Write(1, 1, "\xb0\xdb\xc9\xff", kGrey); }, "\u2591\u2588\u2554\u00a0"},
      });
  // A repeat carries its character as a single byte, so a block, three bytes in UTF-8, is written
  // out even four times over. The 48 dashes fit: the count is 0x30.
  RunCases(TerminalType::kAvatar, Charset::kUtf8,
           {
               {"no repeat for a glyph of more than one byte", Nothing,
                [](RenderHarness& h) { h.Write(1, 1, std::string(4, '\xdb'), kCyan); },
                "\u2588\u2588\u2588\u2588"},
               {"a repeat for ASCII", Nothing,
                [](RenderHarness& h) { h.Write(1, 1, std::string(48, '-'), kCyan); }, "\x19-\x30"},
           });
}

// After Invalidate every cell is sent again, from absolute positions, whatever the terminal shows.
TEST(Renderers, InvalidateRepaintsEveryCell) {
  for (TerminalType type : {TerminalType::kAnsi, TerminalType::kAvatar}) {
    SCOPED_TRACE(type == TerminalType::kAnsi ? "ANSI" : "AVATAR");
    RenderHarness h(kit::MakeLineRenderer(type, Charset::kCp437));
    h.Clear();
    h.Write(10, 5, "kept", MakeAttr(14, 1));
    // A full row ending in column 80 makes the repaint cope with the uncertain cursor after the
    // last column.
    h.Write(1, 23, std::string(80, '\xdb'), MakeAttr(2, 0));
    h.MoveTo(40, 12);
    // Brings the renderer's picture of the terminal up to date, so that the next render would send
    // nothing if Invalidate did not discard it.
    h.Render();
    h.Invalidate();
    const std::string repaint = h.Render();
    // The first move has to be absolute because the cursor may be anywhere. For AVATAR the third
    // byte, ^A, is row 1 of the placement.
    EXPECT_EQ(Printable(repaint.substr(0, 3)), type == TerminalType::kAnsi ? "ESC[H" : "^V^H^A");

    test::TerminalDecoder dec(type, Charset::kCp437, test::WrapMode::kDeferred);
    // With a # in another colour in each cell, a cell the repaint skips shows up as a difference.
    // The attribute and cursor set next likewise expose a repaint that relies on either.
    dec.mutable_screen().Fill(kit::Cell{'#', MakeAttr(5, 3)});  // what some other program left
    dec.SetAttr(MakeAttr(13, 6));
    dec.SetCursor(33, 7);
    dec.Feed(repaint);
    EXPECT_EQ(test::ScreenDifference(dec.screen(), test::CallerView(h.screen(), Charset::kCp437), false), "");
    EXPECT_EQ(dec.cursorCol(), 40);
    EXPECT_EQ(dec.cursorRow(), 12);
    // One repaint ends the effect of Invalidate, and the renderer is back to sending differences.
    EXPECT_EQ(h.Render(), "");
  }
}

// The end of a session: the screen brought up to date, the terminal's default colours, the cursor at
// the start of the line below the last row that holds a character or a background; below row 25 there
// is no line, so the screen scrolls up by one. A second hand-back sends nothing; a render after it
// draws everything again, as the BBS may have written since.
TEST(Renderers, HandBackLeavesDefaultColoursAndTheCursorBelowTheLastRowUsed) {
  // The expected bytes differ by terminal because the attribute after a clear does. With nothing
  // drawn, ANSI is already in grey and just goes home, while AVATAR has cyan in force and must
  // first set attribute 7.
  struct Case {
    const char* what;
    std::function<void(RenderHarness&)> draw;
    const char* ansi;  // the hand-back's bytes after the drawing was rendered
    const char* avatar;
    int row;  // where the cursor ends, in column 1
  } cases[] = {
      {"grey text: only the move", [](RenderHarness& h) { h.Write(30, 10, "x", kGrey); }, "\r\n", "\r\n", 11},
      {"another colour is reset", [](RenderHarness& h) { h.Write(30, 10, "x", MakeAttr(14, 1)); },
       "\x1b[0m\r\n", "\x16\x01\x07\r\n", 11},
      {"a coloured blank counts, the cursor elsewhere",
       [](RenderHarness& h) {
         // The blank has a background, so row 20 is the last row used and the cursor goes to row
         // 21, which is 0x15 in the AVATAR placement. The move to row 3 shows that the cursor's
         // own row does not count.
         h.Write(1, 20, " ", MakeAttr(7, 4));
         h.MoveTo(40, 3);
       },
       "\x1b[0m\x1b[21H", "\x16\x01\x07\x16\x08\x15\x01", 21},
      {"row 25 used: the screen scrolls",
       [](RenderHarness& h) {
         // A line feed scrolls just from the last row, so the cursor is first brought from row 3
         // to row 25. The text then ends up on row 24 and the cursor on the empty row 25.
         h.Write(1, 25, "bottom", kGrey);
         h.MoveTo(3, 3);
       },
       "\x1b[25H\r\n", "\x16\x08\x19\x01\r\n", 25},
      {"nothing drawn: the start of the screen", [](RenderHarness& h) { h.MoveTo(5, 5); }, "\x1b[H",
       "\x16\x01\x07\x16\x08\x01\x01", 1},
  };
  for (TerminalType type : {TerminalType::kAnsi, TerminalType::kAvatar}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(type == TerminalType::kAnsi ? "ANSI, " : "AVATAR, ") + c.what);
      RenderHarness h(kit::MakeLineRenderer(type, Charset::kCp437));
      test::TerminalDecoder dec(type, Charset::kCp437, test::WrapMode::kDeferred);
      h.Clear();
      c.draw(h);
      dec.Feed(h.Render());
      const std::string bytes = h.HandBack();
      EXPECT_EQ(Printable(bytes), Printable(type == TerminalType::kAnsi ? c.ansi : c.avatar));
      dec.Feed(bytes);
      EXPECT_EQ(dec.cursorCol(), 1);
      EXPECT_EQ(dec.cursorRow(), c.row);
      EXPECT_EQ(dec.attr(), kGrey);
      EXPECT_EQ(dec.stats().scrolls, c.row == 25 ? 1 : 0);
      EXPECT_EQ(h.HandBack(), "");
      // Nothing was drawn since the hand-back, yet this render must send the whole screen. In the
      // row 25 case the terminal is also one row out after the scroll, which the repaint has to
      // put right.
      dec.Feed(h.Render());
      const kit::ScreenBuffer expected = test::CallerView(h.screen(), Charset::kCp437);
      EXPECT_EQ(test::ScreenDifference(dec.screen(), expected, false), "")
          << "drawn again after the hand-back";
    }
  }
}

}  // namespace

namespace {

// The sysop's terminal: 16 colours without bold, UTF-8, line wrap off so that even the bottom right
// cell is drawn, and everything put back at the end.
TEST(LocalRenderer, SixteenColoursUtf8AndEveryCell) {
  RenderHarness h(kit::MakeLocalRenderer());
  // Immediate wrap is the harder kind for the bottom right cell: with line wrap on, a character
  // there would scroll the screen at once. The setup is fed first because the renderer's bytes
  // count on wrap being off.
  test::TerminalDecoder dec(TerminalType::kAnsi, Charset::kUtf8, test::WrapMode::kImmediate);
  dec.Feed(kit::LocalTerminalSetup());
  EXPECT_FALSE(dec.autoWrap());
  h.Clear();
  h.Write(1, 1, "\xdb", MakeAttr(15, 4));
  std::string bytes = h.Render();
  // Bright white is sent as 97 rather than as bold with 37. The red background goes out too,
  // although a full block hides it, so the comparison further down can be the strict one.
  EXPECT_EQ(Printable(bytes), Printable("\x1b[0;37;40m\x1b[2J\x1b[H\x1b[97;41m\u2588"));
  dec.Feed(bytes);
  h.Write(80, 25, "x", MakeAttr(14, 0));
  dec.Feed(h.Render());
  EXPECT_EQ(dec.screen().at(80, 25).ch, 'x');
  // Checked before the reset, which itself scrolls the terminal once.
  EXPECT_EQ(dec.stats().scrolls, 0);
  EXPECT_EQ(test::ScreenDifference(dec.screen(), test::CallerView(h.screen(), Charset::kUtf8), true), "");

  dec.Feed(kit::LocalTerminalReset());
  EXPECT_TRUE(dec.autoWrap());
  EXPECT_EQ(dec.attr(), kGrey);
  EXPECT_EQ(dec.cursorCol(), 1);
  EXPECT_EQ(dec.stats().scrolls, 1);  // on a 25-row terminal the prompt gets a fresh last line
  // The scroll has moved the last row up by one, so the "x" from row 25 is now found on row 24.
  EXPECT_EQ(dec.screen().at(80, 24).ch, 'x');
}

}  // namespace
