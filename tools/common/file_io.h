// Reading a whole file for the tools, with a message a sysop can act on when it fails.
#pragma once

#include <string>

namespace tools {

// The file's bytes in `bytes`; false with "cannot read PATH: cause" in `error`.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace tools
