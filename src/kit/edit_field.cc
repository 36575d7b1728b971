// Placeholder until the line editor lands.
#include "kit/door.h"

char DoorEditField(std::string& text, int, const DoorCharSet&, const DoorCharSet& ending, char) {
  for (;;) {
    const char c = DoorReadKey();
    if (ending.test(static_cast<unsigned char>(c))) return c;
    if (c != 0) text += c;
  }
}
