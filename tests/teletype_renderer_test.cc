// The plain-text renderer: kit calls and the exact bytes a terminal without cursor addressing gets.
#include "kit/terminal/teletype_renderer.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/render_harness.h"
#include "support/terminal_decoder.h"

namespace {

using kit::Charset;
using kit::MakeAttr;
using test::Printable;
using test::RenderHarness;

constexpr std::uint8_t kGrey = MakeAttr(7, 0);

struct TeletypeCase {
  const char* what;
  Charset charset;
  std::function<void(RenderHarness&)> calls;
  std::string expected;
};

TEST(TeletypeRenderer, PlacesTextOnlyAsFarAsCrLfBackspaceAndSpacesReach) {
  const TeletypeCase cases[] = {
      {"text as written", Charset::kCp437, [](RenderHarness& h) { h.Write(1, 1, "Hello", kGrey); }, "Hello"},
      {"the next row: CR LF", Charset::kCp437,
       [](RenderHarness& h) {
         h.Write(1, 1, "Hello", kGrey);
         h.Write(1, 2, "x", kGrey);
       },
       "Hello\r\nx"},
      {"down two and right: CR LF per row, then spaces", Charset::kCp437,
       [](RenderHarness& h) {
         h.Write(1, 1, "ab", kGrey);
         h.Write(4, 3, "c", kGrey);
       },
       "ab\r\n\r\n   c"},
      {"right: spaces", Charset::kCp437,
       [](RenderHarness& h) {
         h.Write(1, 1, "Hello", kGrey);
         h.Write(10, 1, "x", kGrey);
       },
       "Hello    x"},
      {"left, near the start: CR and spaces", Charset::kCp437,
       [](RenderHarness& h) {
         h.Write(1, 1, "Hello", kGrey);
         h.Write(2, 1, "a", kGrey);
       },
       "Hello\r a"},
      {"left, a little: backspaces", Charset::kCp437,
       [](RenderHarness& h) {
         h.Write(1, 1, "Hello", kGrey);
         h.Write(4, 1, "x", kGrey);
       },
       "Hello\b\bx"},
      {"up is impossible: a new line", Charset::kCp437,
       [](RenderHarness& h) {
         h.Write(1, 3, "a", kGrey);
         h.Write(5, 2, "b", kGrey);
       },
       "\r\n\r\na\r\n    b"},
      {"a clear is a new line", Charset::kCp437,
       [](RenderHarness& h) {
         h.Write(1, 1, "ab", kGrey);
         h.Clear();
         h.Write(1, 1, "c", kGrey);
       },
       "ab\r\nc"},
      {"after column 80 a new line begins", Charset::kCp437,
       [](RenderHarness& h) {
         h.Write(1, 1, std::string(80, '-'), kGrey);
         h.Write(1, 2, "x", kGrey);
       },
       std::string(80, '-') + "\r\nx"},
      {"the cursor is placed at the render", Charset::kCp437,
       [](RenderHarness& h) {
         h.Write(1, 1, "ab", kGrey);
         h.MoveTo(5, 1);
       },
       "ab  "},
      {"only the last of several moves counts", Charset::kCp437,
       [](RenderHarness& h) {
         h.MoveTo(30, 20);
         h.MoveTo(1, 1);
         h.Write(1, 1, "a", kGrey);
       },
       "a"},
      {"bells in the order sounded", Charset::kCp437,
       [](RenderHarness& h) {
         h.Write(1, 1, "a", kGrey);
         h.Bell();
         h.Write(2, 1, "b", kGrey);
       },
       "a\ab"},
      {"no colours", Charset::kCp437, [](RenderHarness& h) { h.Write(1, 1, "a", MakeAttr(15, 4)); }, "a"},
      {"control bytes as visible substitutes", Charset::kCp437,
       [](RenderHarness& h) { h.Write(1, 1, std::string("\x1b[2J\x07\x00", 6), kGrey); }, "?[2J? "},
      {"UTF-8 glyphs", Charset::kUtf8, [](RenderHarness& h) { h.Write(1, 1, "\xdb\x01\x1b", kGrey); },
       "\u2588\u263a\u2190"},
  };
  for (const TeletypeCase& c : cases) {
    SCOPED_TRACE(c.what);
    RenderHarness h(kit::MakeLineRenderer(kit::TerminalType::kPlain, c.charset));
    c.calls(h);
    EXPECT_EQ(Printable(h.Render()), Printable(c.expected));
    EXPECT_EQ(h.Render(), "");
  }
}

}  // namespace
