#include "support/recording_renderer.h"

#include "kit/door/kit_state.h"

namespace test {

RecordingRenderer& RecordCallerOutput() {
  auto renderer = std::make_unique<RecordingRenderer>();
  RecordingRenderer& ref = *renderer;
  kit::gKit.callerRenderer = std::move(renderer);
  return ref;
}

}  // namespace test
