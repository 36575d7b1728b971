// The renderers for each kind of terminal, and the set-up of the sysop's own terminal.
#include "kit/terminal/line_renderer.h"

#include "kit/terminal/ansi_encoder.h"
#include "kit/terminal/avatar_encoder.h"
#include "kit/terminal/screen_diff_renderer.h"
#include "kit/terminal/teletype_renderer.h"

namespace kit {

std::unique_ptr<LineRenderer> MakeLineRenderer(TerminalType type, Charset charset) {
  switch (type) {
    case TerminalType::kAnsi:
      return std::make_unique<ScreenDiffRenderer>(
          std::make_unique<AnsiEncoder>(charset, AnsiColours::kBoldBright), ScreenDiffRenderer::Options{});
    case TerminalType::kAvatar:
      return std::make_unique<ScreenDiffRenderer>(std::make_unique<AvatarEncoder>(charset),
                                                  ScreenDiffRenderer::Options{});
    case TerminalType::kPlain:
      break;
  }
  return std::make_unique<TeletypeRenderer>(charset);
}

std::unique_ptr<LineRenderer> MakeLocalRenderer() {
  ScreenDiffRenderer::Options options;
  options.drawBottomRightCell = true;  // line wrap is off while the door runs (LocalTerminalSetup)
  return std::make_unique<ScreenDiffRenderer>(
      std::make_unique<AnsiEncoder>(Charset::kUtf8, AnsiColours::kSixteen), options);
}

// DECAWM off (ESC [ ? 7 l): a character in column 80, the bottom right one included, neither wraps
// nor scrolls the screen.
std::string_view LocalTerminalSetup() {
  return "\x1b[?7l";
}

// Attributes reset, line wrap and the cursor back on, and the cursor on a fresh line below the 25
// rows the door used (row 25, then CR LF), where the shell's prompt comes out clean.
std::string_view LocalTerminalReset() {
  return "\x1b[0m\x1b[?7h\x1b[?25h\x1b[25H\r\n";
}

}  // namespace kit
