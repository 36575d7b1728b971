// The system's own words that the tools pass on in their messages, as each system says them.
#pragma once

#include <string>

namespace test {

// What the system says of a file that is not there: "No such file or directory" on POSIX, "The system
// cannot find the file specified" on Windows.
std::string NoSuchFileText();

}  // namespace test
