// Long random sequences of screen edits (writes anywhere on the 25 rows in random attributes, with
// control and high bytes, panels of one character with texts over them, clears, cursor moves, bells,
// invalidations), rendered in random batches and
// played on test terminals of both kinds: the caller must see the kit's screen, cell by cell, with the
// cursor where the kit has it, and the line must carry nothing a terminal could misread.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kit/terminal/line_renderer.h"
#include "support/render_harness.h"
#include "support/terminal_decoder.h"

namespace {

using kit::Charset;
using kit::TerminalType;
using test::TerminalDecoder;
using test::WrapMode;

struct Config {
  const char* name;
  TerminalType type;
  Charset charset;
  bool local;  // the sysop's terminal: line wrap off, every cell drawn
};

class Randomizer {
 public:
  explicit Randomizer(unsigned seed) : random_(seed) {}
  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  std::uint8_t Attr() {
    static constexpr std::uint8_t kPalette[] = {0x03, 0x07, 0x0F, 0x20, 0x02, 0x70,
                                                0x4F, 0x0B, 0x0E, 0x0C, 0x08};
    return Below(2) ? kPalette[Below(sizeof kPalette)] : static_cast<std::uint8_t>(Below(128));
  }
  std::string Text() {
    const int length = 1 + Below(Below(4) == 0 ? 80 : 12);
    std::string text;
    switch (Below(4)) {
      case 0:  // any bytes, control bytes and NUL included
        for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(Below(256)));
        break;
      case 1: {  // a run of one character: blocks, blanks, lines
        static constexpr char kRunChars[] = {'\xdb', ' ', '-', '\xc4', '\x00', 'x', '\x1b'};
        text.assign(static_cast<std::size_t>(length), kRunChars[Below(sizeof kRunChars)]);
        break;
      }
      case 2:  // words
        for (int i = 0; i < length; ++i)
          text.push_back(Below(5) == 0 ? ' ' : static_cast<char>('a' + Below(26)));
        break;
      default:  // hostile: the controls that mean something to ANSI and AVATAR terminals
        static constexpr char kHostile[] = {'\x1b', '[',    '\x16', '\x19', '\x0c',
                                            '\x07', '\x00', '\r',   '\n',   'A'};
        for (int i = 0; i < length; ++i) text.push_back(kHostile[Below(sizeof kHostile)]);
        break;
    }
    return text;
  }

 private:
  std::mt19937 random_;
};

void Scramble(TerminalDecoder& dec, Randomizer& rnd) {
  for (int row = 1; row <= kit::kRows; ++row) {
    for (int col = 1; col <= kit::kColumns; ++col) {
      dec.mutable_screen().at(col, row) =
          kit::Cell{static_cast<std::uint8_t>(33 + rnd.Below(90)), rnd.Attr()};
    }
  }
  dec.SetAttr(rnd.Attr());
  dec.SetCursor(1 + rnd.Below(kit::kColumns), 1 + rnd.Below(kit::kRows));
}

// A panel like the door's sheets and boxes: a rectangle of one character in one attribute (a long run
// on every row) with a few texts written over it, so that the render after it is a large change that
// the renderer plans over the whole screen, with runs under texts.
void DrawPanel(test::RenderHarness& h, Randomizer& rnd) {
  static constexpr char kFill[] = {'\xdb', ' ', '\xb0', '\xc4'};
  const char fill = kFill[rnd.Below(sizeof kFill)];
  const std::uint8_t fillAttr = rnd.Attr();
  const int col = 1 + rnd.Below(60);
  const int row = 1 + rnd.Below(kit::kRows - 3);
  const int width = 12 + rnd.Below(kit::kColumns - col - 10);
  const int height = 3 + rnd.Below(kit::kRows - row - 1);
  for (int r = row; r < row + height; ++r)
    h.Write(col, r, std::string(static_cast<std::size_t>(width), fill), fillAttr);
  const std::uint8_t textAttr = rnd.Attr();
  for (int texts = 1 + rnd.Below(4); texts > 0; --texts) {
    const int textCol = col + 1 + rnd.Below(width - 2);
    const std::string text = rnd.Text();
    h.Write(textCol, row + rnd.Below(height), text.substr(0, static_cast<std::size_t>(col + width - textCol)),
            rnd.Below(3) == 0 ? rnd.Attr() : textAttr);
  }
}

void RunRandomSession(const Config& config, unsigned seed, int steps) {
  Randomizer rnd(seed);
  test::RenderHarness h(config.local ? kit::MakeLocalRenderer()
                                     : kit::MakeLineRenderer(config.type, config.charset));
  TerminalDecoder decoders[] = {{config.type, config.charset, WrapMode::kImmediate},
                                {config.type, config.charset, WrapMode::kDeferred}};
  if (config.local) {
    for (TerminalDecoder& dec : decoders) dec.Feed(kit::LocalTerminalSetup());
  }
  bool modelKnown = false;  // the renderer knows all of the terminal (not so at first, nor after Invalidate)
  int bells = 0;
  for (int step = 0; step < steps; ++step) {
    const int action = rnd.Below(100);
    if (action < 3) {
      h.Clear();
    } else if (action < 75) {
      h.Write(1 + rnd.Below(kit::kColumns), 1 + rnd.Below(kit::kRows), rnd.Text(), rnd.Attr());
    } else if (action < 88) {
      h.MoveTo(1 + rnd.Below(kit::kColumns), 1 + rnd.Below(kit::kRows));
    } else if (action < 91) {
      h.Bell();
      ++bells;
    } else if (action < 93) {
      h.Invalidate();
      for (TerminalDecoder& dec : decoders) Scramble(dec, rnd);
      modelKnown = false;
    } else if (action >= 96) {
      DrawPanel(h, rnd);
    }
    if (rnd.Below(4) != 0 && step != steps - 1) continue;

    const std::string bytes = h.Render();
    const kit::ScreenBuffer expected = test::CallerView(h.screen(), config.charset);
    for (TerminalDecoder& dec : decoders) {
      const bool deferred = &dec == &decoders[1];
      SCOPED_TRACE(std::string(config.name) + (deferred ? ", deferred wrap" : ", immediate wrap") +
                   ", seed " + std::to_string(seed) + ", step " + std::to_string(step));
      const test::DecoderStats before = dec.stats();
      dec.Feed(bytes);
      const test::DecoderStats& after = dec.stats();
      ASSERT_EQ(test::ScreenDifference(dec.screen(), expected, config.local), "") << test::Printable(bytes);
      ASSERT_EQ(dec.cursorCol(), h.col());
      ASSERT_EQ(dec.cursorRow(), h.row());
      ASSERT_EQ(after.strayControls, 0);
      ASSERT_EQ(after.loneLineFeeds, 0);
      ASSERT_EQ(after.unknownSequences, 0);
      ASSERT_EQ(after.badUtf8, 0);
      ASSERT_EQ(after.scrolls, 0);
      ASSERT_EQ(after.blink, 0);
      ASSERT_EQ(after.bells, bells);
      if (modelKnown) {  // never an attribute already in force, never a move to where the cursor is
        ASSERT_EQ(after.noOpAttributes, before.noOpAttributes) << test::Printable(bytes);
        if (deferred && !config.local) {
          ASSERT_EQ(after.noOpMoves, before.noOpMoves) << test::Printable(bytes);
        }
      }
    }
    modelKnown = true;
    ASSERT_EQ(h.Render(), "") << "nothing changed, nothing to send";
  }
}

TEST(ScreenDiffRenderer, RandomEditsShowOnTheCallersTerminalExactly) {
  const Config configs[] = {
      {"ANSI, code page 437", TerminalType::kAnsi, Charset::kCp437, false},
      {"ANSI, UTF-8", TerminalType::kAnsi, Charset::kUtf8, false},
      {"AVATAR, code page 437", TerminalType::kAvatar, Charset::kCp437, false},
      {"AVATAR, UTF-8", TerminalType::kAvatar, Charset::kUtf8, false},
      {"local terminal", TerminalType::kAnsi, Charset::kUtf8, true},
  };
  for (const Config& config : configs) {
    for (unsigned seed = 1; seed <= 16; ++seed) {
      RunRandomSession(config, seed, 400);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
