/*
 * Maps drive C: onto root while the object lives, so Path returns DOS paths unchanged.
 */
#include "dos/dos_path.h"
#include "support/drive_c.h"

namespace test {

DriveC::DriveC(const std::string& root)
    : root_(root), mapping_(std::in_place, dos::DriveSettingName('C'), root) {}

std::string DriveC::Path(std::string_view dosPath) const {
  return std::string(dosPath);
}

}  // namespace test
