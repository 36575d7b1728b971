// Placeholder.
#include "door/call_context.h"
void GatherCallContext() {}
