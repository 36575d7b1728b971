// The kit's state as tests, fuzz targets and benchmarks see it: read only. They drive the kit through
// its operations (door.h) and look at what it holds here; the one thing they may change is the
// renderer of the caller's line, to watch what the kit sends.
#pragma once

#include <memory>

#include "kit/session/kit_state.h"
#include "kit/terminal/line_renderer.h"

namespace kit {

// The kit's state as it stands.
inline const KitState& KitView() {
  return gKit;
}

// Puts `renderer` in place of the caller line's renderer of a started session.
inline void ReplaceCallerRenderer(std::unique_ptr<LineRenderer> renderer) {
  gKit.callerRenderer = std::move(renderer);
}

}  // namespace kit
