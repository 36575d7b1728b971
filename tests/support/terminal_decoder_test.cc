// The test terminal itself, from hand-written bytes: other tests trust what it shows.
#include "support/terminal_decoder.h"

#include <gtest/gtest.h>

#include "kit/terminal/cp437.h"

namespace {

using kit::Charset;
using kit::MakeAttr;
using kit::TerminalType;
using test::TerminalDecoder;
using test::WrapMode;

// The kit's glyph table and the decoder's are kept apart; each byte must come back as itself.
TEST(TerminalDecoder, GlyphTablesOfKitAndDecoderAgree) {
  // Both tables are checked in one pass: the kit encodes the byte to UTF-8, the decoder turns it
  // back, and the cell must hold the starting byte. Byte 0 stays out, since it is shown as a blank
  // and has no glyph to come back from.
  TerminalDecoder dec(TerminalType::kAnsi, Charset::kUtf8);
  for (int ch = 1; ch < 256; ++ch) {
    const kit::Utf8Glyph& g = kit::Cp437ToUtf8(static_cast<std::uint8_t>(ch));
    if (ch < 0x20 || ch == 0x7F) {
      ASSERT_GE(g.size, 2) << ch;  // a picture, never the control code
    }
    // Each glyph moves the cursor on, so it goes back to (1, 1), where the cell is read.
    dec.SetCursor(1, 1);
    dec.Feed(std::string_view(g.bytes, g.size));
    ASSERT_EQ(dec.screen().at(1, 1).ch, ch);
  }
  EXPECT_EQ(dec.stats().badUtf8, 0);
  // The round trip would also pass if both tables had the same two glyphs swapped, so one entry is
  // held against Unicode itself: 0xDB is the full block, U+2588.
  EXPECT_EQ(kit::Cp437ToUnicode(0xDB), U'\u2588');
}

TEST(TerminalDecoder, WrapsAtColumn80AsEachKindOfTerminalDoes) {
  TerminalDecoder immediate(TerminalType::kAnsi, Charset::kCp437, WrapMode::kImmediate);
  TerminalDecoder deferred(TerminalType::kAnsi, Charset::kCp437, WrapMode::kDeferred);
  // The sequence names the row first (row 3, column 80), while at() takes the column first.
  for (TerminalDecoder* dec : {&immediate, &deferred}) dec->Feed("\x1b[3;80Hx");
  EXPECT_EQ(immediate.cursorCol(), 1);
  EXPECT_EQ(immediate.cursorRow(), 4);
  // The wrap is only pending: the cursor still stands on the x in column 80, and it takes the y
  // below to carry it to (1, 4).
  EXPECT_EQ(deferred.cursorCol(), 80);
  EXPECT_EQ(deferred.cursorRow(), 3);
  deferred.Feed("y");
  EXPECT_EQ(deferred.screen().at(1, 4).ch, 'y');
  // The last cell of the screen: a terminal that wraps at once scrolls.
  immediate.Feed("\x1b[25;80Hz");
  // The z was written in row 25 and moved up with the scroll, so it is found in row 24.
  EXPECT_EQ(immediate.stats().scrolls, 1);
  EXPECT_EQ(immediate.screen().at(80, 24).ch, 'z');
  // ESC[H cancels the wrap that z left pending. Without a further character there is nothing to
  // scroll for, and z stays in the last cell.
  deferred.Feed("\x1b[25;80Hz\x1b[H");
  EXPECT_EQ(deferred.stats().scrolls, 0);
  EXPECT_EQ(deferred.screen().at(80, 25).ch, 'z');
  // Line wrap off: column 80 is overwritten.
  deferred.Feed("\x1b[?7l\x1b[5;80Hab");
  EXPECT_EQ(deferred.screen().at(80, 5).ch, 'b');
  EXPECT_EQ(deferred.screen().at(1, 6).ch, ' ');
}

TEST(TerminalDecoder, ClearScreenHomesOnlyOnAnsiSysStyleTerminals) {
  TerminalDecoder immediate(TerminalType::kAnsi, Charset::kCp437, WrapMode::kImmediate);
  TerminalDecoder deferred(TerminalType::kAnsi, Charset::kCp437, WrapMode::kDeferred);
  for (TerminalDecoder* dec : {&immediate, &deferred}) {
    // The two letters fill columns 10 and 11 and leave the cursor in column 12, which a deferred
    // terminal must keep through ESC[2J. SGR 44 is ANSI colour 4, blue, which is background 1 in a
    // PC attribute.
    dec->Feed("\x1b[10;10Hab\x1b[44m\x1b[2J");
    EXPECT_EQ(dec->screen().at(10, 10).ch, ' ');
    EXPECT_EQ(kit::Background(dec->screen().at(10, 10).attr), 1);  // cleared in the background in force
  }
  EXPECT_EQ(immediate.cursorCol(), 1);
  EXPECT_EQ(deferred.cursorCol(), 12);
}

TEST(TerminalDecoder, SgrInAnsiOrderWithBoldForBright) {
  TerminalDecoder dec(TerminalType::kAnsi, Charset::kCp437);
  // ANSI and the PC number the colours differently: red is 1 in ANSI and 4 on the PC, and bold
  // adds 8, giving 12. The 0 in the second sequence drops bold and the blue background, so 33
  // gives plain 6. 93 is bright without bold: 6 + 8 = 14.
  dec.Feed("\x1b[1;31;44mA\x1b[0;33mB\x1b[93mC");
  EXPECT_EQ(dec.screen().at(1, 1).attr, MakeAttr(12, 1));  // light red on blue
  EXPECT_EQ(dec.screen().at(2, 1).attr, MakeAttr(6, 0));   // brown
  EXPECT_EQ(dec.screen().at(3, 1).attr, MakeAttr(14, 0));  // yellow
  // The same colour again, so the rendition before and after is equal and the command counts as a
  // no-op.
  dec.Feed("\x1b[93m");
  EXPECT_EQ(dec.stats().noOpAttributes, 1);
}

TEST(TerminalDecoder, AvatarCommands) {
  TerminalDecoder dec(TerminalType::kAvatar, Charset::kCp437);
  dec.Feed("\x0c");
  EXPECT_EQ(dec.attr(), MakeAttr(3, 0));
  // Cursor to row 5, column 10, then attribute 0x1E, yellow (14) on blue (1). After "ab" in
  // columns 10 and 11, ^Y repeats 0xDB four times through column 15. The literal is split after
  // \x1e because a hex escape takes every hex digit that follows, and "ab" would become part of
  // it.
  dec.Feed(
      "\x16\x08\x05\x0a\x16\x01\x1e"
      "ab\x19\xdb\x04\x16\x03\x16\x05z");
  EXPECT_EQ(dec.RowText(5, 10, 15), "ab\xdb\xdb\xdb\xdb");
  EXPECT_EQ(dec.screen().at(10, 5).attr, MakeAttr(14, 1));
  EXPECT_EQ(dec.screen().at(15, 4).ch, 'z');  // up from (16, 5), then left
  // 0x9E is 0x1E with bit 7 set, which counts as blink.
  dec.Feed("\x16\x01\x9e");
  EXPECT_EQ(dec.stats().blink, 1);
}

TEST(TerminalDecoder, SequencesSplitAcrossFeedsStillDecode) {
  TerminalDecoder ansi(TerminalType::kAnsi, Charset::kUtf8);
  // Each view points at the loop's own copy of one character and is valid for that Feed only, so
  // the decoder must keep whatever it needs of an unfinished sequence or UTF-8 character itself.
  for (char c : std::string("\x1b[12;40H\xe2\x96\x88\x1b[1;32mx")) ansi.Feed(std::string_view(&c, 1));
  EXPECT_EQ(ansi.screen().at(40, 12).ch, 0xDB);
  EXPECT_EQ(ansi.screen().at(41, 12).attr, MakeAttr(10, 0));
  TerminalDecoder avatar(TerminalType::kAvatar, Charset::kCp437);
  // The position's two arguments and the repeat's character and count arrive one by one. None of
  // them may be printed: five dashes from column 3 end in column 7.
  for (char c : std::string("\x16\x08\x02\x03\x19-\x05")) avatar.Feed(std::string_view(&c, 1));
  EXPECT_EQ(avatar.RowText(2, 3, 7), "-----");
}

TEST(TerminalDecoder, CountsWhatARendererShouldNeverSend) {
  TerminalDecoder dec(TerminalType::kAnsi, Charset::kCp437, WrapMode::kDeferred);
  // The first line feed follows a CR and is fine; the second follows b and is a lone one. Of the
  // cursor commands only the repeated ESC[5;5H leaves the cursor in place, as ESC[C and ESC[D each
  // move it by one column.
  dec.Feed("a\r\nb\nc\x07\x0c\x1b[5;5H\x1b[5;5H\x1b[C\x1b[D\x1b[7m");
  EXPECT_EQ(dec.stats().loneLineFeeds, 1);
  EXPECT_EQ(dec.stats().bells, 1);
  EXPECT_EQ(dec.stats().strayControls, 1);  // form feed means nothing to an ANSI terminal here
  EXPECT_EQ(dec.stats().noOpMoves, 1);
  EXPECT_EQ(dec.stats().unknownSequences, 1);  // SGR 7
  // The lone line feed kept the column: b left the cursor in column 2, so c stands there, one row
  // down.
  EXPECT_EQ(dec.RowText(3, 1, 2), " c");
}

TEST(CallerView, ReplacesControlBytesAsTheLineShowsThem) {
  kit::ScreenBuffer model;
  model.at(1, 1).ch = 0;
  model.at(2, 1).ch = 0x1B;
  model.at(3, 1).ch = 0x7F;
  model.at(4, 1).ch = 0xDB;
  const kit::ScreenBuffer cp437 = test::CallerView(model, Charset::kCp437);
  const kit::ScreenBuffer utf8 = test::CallerView(model, Charset::kUtf8);
  // Byte 0 turns into a blank and not into '?', unlike the other control bytes.
  EXPECT_EQ(std::string({char(cp437.at(1, 1).ch), char(cp437.at(2, 1).ch), char(cp437.at(3, 1).ch)}), " ??");
  EXPECT_EQ(utf8.at(1, 1).ch, ' ');
  EXPECT_EQ(utf8.at(2, 1).ch, 0x1B);
  EXPECT_EQ(cp437.at(4, 1).ch, 0xDB);
}

}  // namespace
