// The directory of the running program's own file.
#pragma once

#include <string>

namespace dos {

// The directory of the door's real executable file (links resolved), ending in a separator.
std::string ProgramDirectory();

}  // namespace dos
