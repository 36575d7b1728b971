// A full screen like the door's bill (a 50 by 18 sheet of full blocks in a few colours with texts over
// it, a framed panel on the right, coloured lines of text), drawn from a cleared screen the way the
// door draws it: what the caller sees, and how many bytes it takes on each kind of line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kit/terminal/cp437.h"
#include "kit/terminal/line_renderer.h"
#include "support/render_harness.h"
#include "support/terminal_decoder.h"

namespace {

using kit::Charset;
using kit::MakeAttr;
using kit::TerminalType;
using test::RenderHarness;

const char kBlock = '\xdb';
// The moves and colour changes one row of the bill may take: a few of each.
constexpr std::size_t kPerRowControls = 48;

// Draws cell by cell where the door does (a move and a colour for every block of the sheet), so that
// the screen model and the renderer's events are the kit's.
void DrawBill(RenderHarness& h) {
  std::uint8_t attr = MakeAttr(3, 0);
  auto colour = [&](int fg) { attr = static_cast<std::uint8_t>((attr & 0x70) | fg); };
  auto background = [&](int bg) { attr = static_cast<std::uint8_t>((attr & 0x0F) | (bg << 4)); };
  auto put = [&](int col, int row, std::string_view text) { h.Write(col, row, text, attr); };
  auto sheetRow = [&](int row, int fill) {
    colour(15);
    put(1, row, std::string(1, kBlock));
    for (int col = 2; col <= 49; ++col) {
      colour(fill);
      put(col, row, std::string(1, kBlock));
    }
    colour(15);
    put(50, row, std::string(1, kBlock));
  };
  h.Clear();
  attr = MakeAttr(3, 0);
  for (int row = 3; row <= 6; ++row) {
    for (int col = 1; col <= 50; ++col) {
      colour(15);
      put(col, row, std::string(1, kBlock));
    }
  }
  for (int row = 7; row <= 10; ++row) sheetRow(row, 7);
  colour(15);
  put(1, 11, std::string(1, kBlock));
  background(7);
  colour(0);
  put(2, 11, std::string(48, '-'));
  colour(15);
  put(50, 11, std::string(1, kBlock));
  for (int row = 12; row <= 19; ++row) sheetRow(row, 2);
  colour(15);
  for (int col = 1; col <= 50; ++col) put(col, 20, std::string(1, kBlock));
  background(4);
  colour(15);
  put(14, 3,
      "\xdf\xdb\xdb\xdb\xdf\xdb\xdb\xdf\xdf\xdf\xdb\xdb\xdf\xdf\xdf\xdf\xdf\xdb\xdb\xdf\xdf\xdf\xdb\xdb");
  put(14, 4, " \xdc\xdf\xdb \xdb \xdb\xdb\xdb \xdb\xdb\xdb \xdb\xdb\xdb \xdf\xdf\xdf \xdb");
  put(14, 5, " \xdb\xdb\xdc \xdb\xdc\xdf\xdf\xdf\xdc\xdb\xdb\xdb \xdb\xdb\xdb \xdb\xdb\xdb \xdb");
  background(0);
  colour(7);
  put(2, 1, "Uw rekening van ");
  colour(11);
  put(18, 1, "De Zoemer BBS");
  colour(14);
  put(55, 3, " Belkostenzoemer V4.00");
  put(55, 5, "door J. Jansen");
  put(55, 7, "De Zoemer BBS");
  put(55, 9, "030-1234567");
  colour(7);
  put(52, 11, "\xda" + std::string(26, '\xc4') + "\xbf");
  for (int row = 12; row <= 16; ++row) put(52, row, "\xb3" + std::string(26, ' ') + "\xb3");
  put(52, 17, "\xc0" + std::string(26, '\xc4') + "\xd9");
  colour(11);
  put(56, 12, "  Lokale Netnummers");
  put(3, 23, "U heeft ");
  colour(10);
  put(11, 23, "De Zoemer BBS");
  colour(11);
  put(24, 23, " al ");
  colour(10);
  put(28, 23, "123");
  colour(11);
  put(31, 23, " keer gebeld");
  for (int row = 14; row <= 16; ++row) put(55, row, std::string(20, ' '));
  const char* codes[9] = {"030", "0340", "0343", "0346", "0348", "035", "", "", ""};
  for (int i = 0; i < 9; ++i) put(59 + 5 * (i / 3), 14 + i % 3, codes[i]);
  colour(12);
  put(55, 18, "<N> Verander netnummer");
  put(55, 19, "<P> Prijzen");
  put(55, 20, "<Q> Quit");
  colour(0);
  background(7);
  put(32, 7, "datum: 01-02-1995");
  put(3, 8, "Jan Jansen");
  put(3, 9, "Utrecht");
  put(3, 10, "tel.nr.030-1234567");
  colour(0);
  background(2);
  put(20, 15, "12:34:56");
  put(4, 12, "omschrijving                          bedrag");
  put(12, 14, "tijd  :");
  put(12, 15, "start :");
  put(12, 16, "online:");
  put(4, 18, "aantal tikken:       x  0,17");
}

TEST(BillScreenBytes, DrawnFromAClearedScreenTheCallerSeesItAllInFewBytes) {
  struct Line {
    const char* name;
    TerminalType type;
    Charset charset;
  };
  const Line lines[] = {{"ANSI, code page 437", TerminalType::kAnsi, Charset::kCp437},
                        {"AVATAR, code page 437", TerminalType::kAvatar, Charset::kCp437},
                        {"ANSI, UTF-8", TerminalType::kAnsi, Charset::kUtf8},
                        {"AVATAR, UTF-8", TerminalType::kAvatar, Charset::kUtf8}};
  for (const Line& line : lines) {
    SCOPED_TRACE(line.name);
    RenderHarness h(kit::MakeLineRenderer(line.type, line.charset));
    DrawBill(h);
    const std::string bytes = h.Render();
    for (test::WrapMode wrap : {test::WrapMode::kImmediate, test::WrapMode::kDeferred}) {
      test::TerminalDecoder dec(line.type, line.charset, wrap);
      dec.Feed(bytes);
      EXPECT_EQ(test::ScreenDifference(dec.screen(), test::CallerView(h.screen(), line.charset), false), "");
      EXPECT_EQ(dec.RowText(1, 2, 30), "Uw rekening van De Zoemer BBS");
    }
    // Few bytes: the cells each once (the glyphs of each row from its first to its last drawn cell),
    // and no more than a few moves and colour changes a row. A kit that sends a move and a colour for
    // every call, as the door draws cell by cell, needs over four times as many.
    std::size_t budget = 0;
    for (int row = 1; row <= kit::kRows; ++row) {
      int first = 0, last = 0;
      for (int col = 1; col <= kit::kColumns; ++col) {
        if (h.screen().at(col, row).ch == ' ') continue;
        if (first == 0) first = col;
        last = col;
      }
      if (first == 0) continue;
      for (int col = first; col <= last; ++col) {
        const std::uint8_t ch = h.screen().at(col, row).ch;
        budget += line.charset == Charset::kUtf8 ? kit::Cp437ToUtf8(ch).size : 1;
      }
      budget += kPerRowControls;
    }
    EXPECT_LE(bytes.size(), budget);
    std::printf("[ bytes    ] bill screen from a cleared screen, %s: %zu (budget %zu)\n", line.name,
                bytes.size(), budget);
    RecordProperty(line.name, static_cast<int>(bytes.size()));
  }
}

}  // namespace
