/*
 * Path swaps a leading C: for root, so C:\LOGS\RA.LOG becomes root\LOGS\RA.LOG; \RA is simply
 * appended.
 */
#include "support/drive_c.h"

namespace test {

DriveC::DriveC(const std::string& root) : root_(root) {}

std::string DriveC::Path(std::string_view dosPath) const {
  std::string_view rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':' && (rest[0] == 'C' || rest[0] == 'c')) rest.remove_prefix(2);
  return root_ + std::string(rest);
}

}  // namespace test
