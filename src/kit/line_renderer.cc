// Placeholder until the terminal encoders land: renders nothing.
#include "kit/line_renderer.h"

namespace kit {
namespace {
class NullRenderer final : public LineRenderer {
 public:
  void OnClear() override {}
  void OnMove(int, int) override {}
  void OnWrite(int, int, std::string_view, std::uint8_t) override {}
  void OnBell() override {}
  void Render(const ScreenBuffer&, int, int, int, std::string&) override {}
  void Invalidate() override {}
};
}  // namespace

std::unique_ptr<LineRenderer> MakeLineRenderer(TerminalType, Charset) { return std::make_unique<NullRenderer>(); }
std::unique_ptr<LineRenderer> MakeLocalRenderer() { return std::make_unique<NullRenderer>(); }
std::string_view LocalTerminalSetup() { return {}; }
std::string_view LocalTerminalReset() { return {}; }

}  // namespace kit
