// Placeholder.
#include "door/log_scan.h"
std::string FindLoginSeconds(std::string_view, std::string_view, std::string_view, bool& found) {
  found = false;
  return {};
}
void ScanLogForLoginSeconds() {}
