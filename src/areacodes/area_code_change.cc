#include "areacodes/area_code_change.h"
void ChangeAreaCode() {}
