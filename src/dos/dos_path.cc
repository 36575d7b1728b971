/*
 * Forms a drive's setting name, folding a to z so 'c' and 'C' agree.
 */
#include "dos/dos_path.h"

namespace dos {

std::string DriveSettingName(char driveLetter) {
  if (driveLetter >= 'a' && driveLetter <= 'z') driveLetter = static_cast<char>(driveLetter - 'a' + 'A');
  return std::string("BKZOEMER_DRIVE_") + driveLetter;
}

}  // namespace dos
