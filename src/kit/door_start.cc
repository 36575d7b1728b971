// Placeholder until the session start lands.
#include "kit/door.h"
#include "kit/kit_state.h"

void DoorStart() {
  kit::LineRequest request;
  kit::gKit.platform->OpenLine(request);
  kit::gKit.started = true;
}
