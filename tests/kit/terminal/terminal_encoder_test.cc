// The encoders on their own: each price is the length of what is sent, what is sent does what was
// asked on a test terminal, and the SGR chosen is the shortest of all that would do.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "kit/terminal/ansi_encoder.h"
#include "kit/terminal/avatar_encoder.h"
#include "kit/terminal/plain_encoder.h"
#include "support/teletype_model.h"
#include "support/terminal_decoder.h"

namespace {

using kit::Charset;
using kit::TermCursor;
using kit::TerminalType;
using test::Printable;
using test::TerminalDecoder;
using test::WrapMode;

// Every SGR worth trying on a BBS terminal: a reset first or not, bold or not, a foreground or not, a
// background or not (the order of the rest does not change the length or the effect).
std::vector<std::string> AllSgr(bool withReset, bool withBold, bool brightForegrounds) {
  std::vector<std::string> all;
  for (int reset = 0; reset <= (withReset ? 1 : 0); ++reset) {
    for (int bold = 0; bold <= (withBold ? 1 : 0); ++bold) {
      for (int fg = -1; fg < (brightForegrounds ? 16 : 8); ++fg) {
        for (int bg = -1; bg < 8; ++bg) {
          std::vector<int> params;
          if (reset) params.push_back(0);
          if (bold) params.push_back(1);
          if (fg >= 0) params.push_back(fg < 8 ? 30 + fg : 90 + fg - 8);
          if (bg >= 0) params.push_back(40 + bg);
          if (params.empty()) continue;
          std::string sgr = "\x1b[";
          for (std::size_t i = 0; i < params.size(); ++i) sgr += (i ? ";" : "") + std::to_string(params[i]);
          all.push_back(sgr + "m");
        }
      }
    }
  }
  return all;
}

// Puts the test terminal into the state in which a dialect shows `attr`: bright as bold for the BBS
// terminal, as SGR 90-97 on the 16-colour one.
using Prime = void (*)(TerminalDecoder&, int attr);
void PrimeBold(TerminalDecoder& dec, int attr) {
  dec.SetAttr(static_cast<std::uint8_t>(attr));
}
void PrimeSixteen(TerminalDecoder& dec, int attr) {
  // PC black, blue, green, cyan, red, magenta, brown, grey in ANSI's numbering.
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  dec.Feed("\x1b[0;" + std::to_string(fg < 8 ? 30 + kAnsi[fg] : 90 + kAnsi[fg - 8]) + ";" +
           std::to_string(40 + kAnsi[bg]) + "m");
}

// For each starting attribute, the shortest SGR of `vocabulary` that gives each attribute, found by
// playing every one on the test terminal; compared with what the encoder sends.
void ExpectShortestSgr(const kit::TerminalEncoder& enc, const std::vector<std::string>& vocabulary,
                       Prime prime) {
  TerminalDecoder dec(TerminalType::kAnsi, Charset::kCp437);
  for (int from = 0; from < 128; ++from) {
    int shortest[128];
    std::fill(std::begin(shortest), std::end(shortest), INT_MAX);
    for (const std::string& sgr : vocabulary) {
      prime(dec, from);
      dec.Feed(sgr);
      shortest[dec.attr()] = std::min(shortest[dec.attr()], static_cast<int>(sgr.size()));
    }
    for (int to = 0; to < 128; ++to) {
      std::string out;
      const int cost = enc.SetAttr(from, static_cast<std::uint8_t>(to), &out);
      ASSERT_EQ(cost, static_cast<int>(out.size()));
      if (from == to) {
        ASSERT_EQ(out, "");
        continue;
      }
      prime(dec, from);
      dec.Feed(out);
      ASSERT_EQ(dec.attr(), to) << from << " -> " << to << ": " << Printable(out);
      ASSERT_EQ(cost, shortest[to]) << from << " -> " << to << ": " << Printable(out);
    }
  }
}

// From an unknown attribute the change must work whatever the terminal had (blink included), and be
// the shortest of those that begin with a reset (which gives grey on black on a BBS terminal).
void ExpectUnknownStartResets(const kit::TerminalEncoder& enc, const std::vector<std::string>& vocabulary) {
  TerminalDecoder dec(TerminalType::kAnsi, Charset::kCp437);
  std::mt19937 random(7);
  for (int to = 0; to < 128; ++to) {
    std::string out;
    const int cost = enc.SetAttr(kit::kUnknownAttr, static_cast<std::uint8_t>(to), &out);
    ASSERT_EQ(cost, static_cast<int>(out.size()));
    ASSERT_EQ(out.substr(0, 3), "\x1b[0") << Printable(out);
    for (int trial = 0; trial < 4; ++trial) {
      dec.SetAttr(static_cast<std::uint8_t>(random() % 128));
      dec.Feed("\x1b[5m");
      dec.Feed(out);
      ASSERT_EQ(dec.attr(), to) << Printable(out);
    }
    int shortest = INT_MAX;
    for (const std::string& sgr : vocabulary) {
      if (sgr.compare(0, 4, "\x1b[0;") != 0 && sgr != "\x1b[0m") continue;
      dec.SetAttr(0);
      dec.Feed(sgr);
      if (dec.attr() == to) shortest = std::min(shortest, static_cast<int>(sgr.size()));
    }
    ASSERT_EQ(cost, shortest) << Printable(out);
  }
}

TEST(AnsiEncoder, SgrIsTheShortestThatWorksWithBoldForBright) {
  const kit::AnsiEncoder enc(Charset::kCp437, kit::AnsiColours::kBoldBright);
  const auto vocabulary = AllSgr(true, true, false);
  ExpectShortestSgr(enc, vocabulary, PrimeBold);
  ExpectUnknownStartResets(enc, vocabulary);
}

// The sysop's terminal: 16 foregrounds, and never a bare reset (it gives the terminal's own colours).
TEST(AnsiEncoder, SgrIsTheShortestThatWorksWithSixteenColours) {
  const kit::AnsiEncoder enc(Charset::kUtf8, kit::AnsiColours::kSixteen);
  ExpectShortestSgr(enc, AllSgr(false, false, true), PrimeSixteen);
  for (int to = 0; to < 128; ++to) {
    std::string out;
    enc.SetAttr(kit::kUnknownAttr, static_cast<std::uint8_t>(to), &out);
    TerminalDecoder dec(TerminalType::kAnsi, Charset::kUtf8);
    dec.Feed("\x1b[1;5;35;46m");
    dec.Feed(out);
    EXPECT_EQ(dec.attr(), to) << Printable(out);
    EXPECT_EQ(std::count(out.begin(), out.end(), ';'), 2)
        << "reset, foreground and background: " << Printable(out);
  }
}

TEST(AvatarEncoder, AttributeIsOneCommandWithoutTheBlinkBit) {
  const kit::AvatarEncoder enc(Charset::kCp437);
  for (int to = 0; to < 128; ++to) {
    std::string out;
    EXPECT_EQ(enc.SetAttr(kit::kUnknownAttr, static_cast<std::uint8_t>(to), &out), 3);
    EXPECT_EQ(out, std::string("\x16\x01") + static_cast<char>(to));
    EXPECT_EQ(enc.SetAttr(to, static_cast<std::uint8_t>(to), nullptr), 0);
  }
}

// Every move, from a few starting points (and from an unknown one) to every cell: priced as sent,
// landing where asked on both kinds of terminal, never a lone LF, nothing when already there.
TEST(Encoders, MovesLandWhereAskedOnBothKindsOfTerminal) {
  const kit::AnsiEncoder ansi(Charset::kCp437, kit::AnsiColours::kBoldBright);
  const kit::AvatarEncoder avatar(Charset::kCp437);
  const TermCursor starts[] = {{1, 1}, {80, 25}, {40, 12}, {1, 25}, {80, 1}, {2, 2}, {79, 24}, {10, 20}, {}};
  std::mt19937 random(11);
  for (const kit::TerminalEncoder* enc :
       {static_cast<const kit::TerminalEncoder*>(&ansi), static_cast<const kit::TerminalEncoder*>(&avatar)}) {
    const TerminalType type = enc == &ansi ? TerminalType::kAnsi : TerminalType::kAvatar;
    TerminalDecoder decoders[] = {{type, Charset::kCp437, WrapMode::kImmediate},
                                  {type, Charset::kCp437, WrapMode::kDeferred}};
    for (const TermCursor& from : starts) {
      for (int row = 1; row <= kit::kRows; ++row) {
        for (int col = 1; col <= kit::kColumns; ++col) {
          std::string out;
          const int cost = enc->Move(from, col, row, &out);
          ASSERT_EQ(cost, static_cast<int>(out.size()));
          if (from.At(col, row)) {
            ASSERT_EQ(out, "");
          }
          for (TerminalDecoder& dec : decoders) {
            const test::DecoderStats before = dec.stats();
            if (from.known()) {
              dec.SetCursor(from.col, from.row);
            } else {  // anywhere, even just after a character in column 80
              dec.SetCursor(80, 1 + static_cast<int>(random() % 24));
              dec.Feed("x");
            }
            dec.Feed(out);
            ASSERT_EQ(dec.cursorCol(), col) << Printable(out);
            ASSERT_EQ(dec.cursorRow(), row) << Printable(out);
            ASSERT_EQ(dec.stats().loneLineFeeds, before.loneLineFeeds) << Printable(out);
            ASSERT_EQ(dec.stats().unknownSequences + dec.stats().strayControls + dec.stats().scrolls, 0);
          }
        }
      }
    }
  }
}

// A plain terminal moves only by CR, CR LF and BS: left on its row, or to column 1 of a row below.
// Every other move is refused without a byte; every one it makes lands on the teletype model.
TEST(PlainEncoder, MovesOnlyLeftOrToTheStartOfARowBelow) {
  const kit::PlainEncoder plain(Charset::kCp437);
  const TermCursor starts[] = {{1, 1}, {80, 25}, {40, 12}, {2, 2}, {10, 20}};
  for (const TermCursor& from : starts) {
    for (int row = 1; row <= kit::kRows; ++row) {
      for (int col = 1; col <= kit::kColumns; ++col) {
        std::string out;
        const int cost = plain.Move(from, col, row, &out);
        const bool possible = (row == from.row && col <= from.col) || (row > from.row && col == 1);
        if (!possible) {
          ASSERT_EQ(cost, kit::kCannot) << from.col << "," << from.row << " to " << col << "," << row;
          ASSERT_EQ(out, "");
          continue;
        }
        ASSERT_EQ(cost, static_cast<int>(out.size()));
        const int expected = row > from.row             ? 2 * (row - from.row)
                             : col == 1 && from.col > 1 ? 1
                                                        : from.col - col;
        ASSERT_EQ(cost, expected) << Printable(out);  // CR LF a row, CR to column 1, else BS
        test::TeletypeModel tty(WrapMode::kDeferred);
        tty.Feed(std::string(static_cast<std::size_t>(from.col - 1), ' '));
        tty.Feed(out);
        ASSERT_EQ(tty.cursorCol(), col) << Printable(out);
        ASSERT_EQ(static_cast<int>(tty.Lines().size()), 1 + row - from.row) << Printable(out);
        ASSERT_EQ(tty.stats().loneLineFeeds + tty.stats().strayControls, 0);
      }
    }
  }
}

// The terminal's own colours back, for the BBS: SGR 0 on ANSI, attribute 7 on AVATAR, nothing where
// that is in force already or where there are no colours.
TEST(Encoders, ResetAttrGivesTheTerminalsDefaultColours) {
  const kit::AnsiEncoder ansi(Charset::kCp437, kit::AnsiColours::kBoldBright);
  const kit::AnsiEncoder sixteen(Charset::kUtf8, kit::AnsiColours::kSixteen);
  const kit::AvatarEncoder avatar(Charset::kCp437);
  const kit::PlainEncoder plain(Charset::kCp437);
  struct Case {
    const kit::TerminalEncoder* enc;
    int from;
    const char* bytes;
    int after;
  } cases[] = {
      {&ansi, kit::MakeAttr(14, 1), "\x1b[0m", 0x07},
      {&ansi, kit::kUnknownAttr, "\x1b[0m", 0x07},
      {&ansi, 0x07, "", 0x07},
      {&sixteen, 0x07, "\x1b[0m", kit::kUnknownAttr},
      {&avatar, kit::MakeAttr(3, 0), "\x16\x01\x07", 0x07},
      {&avatar, 0x07, "", 0x07},
      {&plain, 0x07, "", kit::kUnknownAttr},
  };
  for (const Case& c : cases) {
    std::string out;
    int attr = c.from;
    const int cost = c.enc->ResetAttr(attr, &out);
    EXPECT_EQ(cost, static_cast<int>(out.size()));
    EXPECT_EQ(Printable(out), Printable(c.bytes));
    EXPECT_EQ(attr, c.after);
  }
}

TEST(AvatarEncoder, RepeatsWhenCheaperAndOnlyOneByteCharactersInUtf8) {
  const kit::AvatarEncoder cp437(Charset::kCp437);
  const kit::AvatarEncoder utf8(Charset::kUtf8);
  for (const kit::AvatarEncoder* enc : {&cp437, &utf8}) {
    for (std::uint8_t ch : {std::uint8_t{'-'}, std::uint8_t{0xDB}, std::uint8_t{0xFF}, std::uint8_t{' '}}) {
      for (int count : {1, 2, 3, 4, 5, 80, 255, 256, 300}) {
        std::string out;
        const int cost = enc->PutRun(ch, count, &out);
        ASSERT_EQ(cost, static_cast<int>(out.size()));
        const bool oneByte = enc == &cp437 || ch < 0x80;
        const bool repeated = out.find('\x19') != std::string::npos;
        EXPECT_EQ(repeated, oneByte && count >= 4) << Printable(out);
        TerminalDecoder dec(TerminalType::kAvatar, enc->charset(), WrapMode::kDeferred);
        dec.Feed(out);
        // Played from (1, 1): the characters fill whole rows, the last one partly.
        const int cells = std::min(count, kit::kColumns * 3);
        for (int i = 0; i < cells; ++i) {
          ASSERT_EQ(dec.screen().at(1 + i % kit::kColumns, 1 + i / kit::kColumns).ch, ch) << count;
        }
        EXPECT_EQ(dec.stats().badUtf8, 0);
      }
    }
  }
}

}  // namespace
