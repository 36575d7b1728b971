// A DOS path on drive C: as the BBS's files give one ("C:\LOGS\RA.LOG"), naming a file under a host
// directory of the test's: on POSIX drive C: is mapped onto that directory (BKZOEMER_DRIVE_C, while the
// object lives); on Windows the DOS path is the system's own, and the directory takes the place of C:'s
// root. One file for each system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/scoped_env.h"

namespace test {

class DriveC {
 public:
  explicit DriveC(const std::string& root);
  // `dosPath` ("C:\\logs\\ra.log", "\\RA") as the door is to be given it.
  std::string Path(std::string_view dosPath) const;

 private:
  std::string root_;
  std::optional<ScopedEnv> mapping_;
};

}  // namespace test
