/*
 * Defines the kit's two global records, reset together.
 */
#include "kit/session/kit_state.h"

DoorValues gDoorValues;

namespace kit {

KitState gKit;

void ResetKit() {
  // Frees the renderers; the platform pointer is only cleared.
  gKit = KitState{};
  gDoorValues = DoorValues{};
}

}  // namespace kit
