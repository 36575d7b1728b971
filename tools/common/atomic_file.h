// Replacing a file for the tools so that it never holds half of its new contents (dos::ReplaceFile with
// the rules of a program run by hand).
#pragma once

#include <string>
#include <string_view>

namespace tools {

// Writes `bytes` to `name` (to the file a link points to). A new file gets mode 0666 less the umask; a
// replaced file keeps its mode, and, when root replaces it, its owner.
// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGXFSZ (the file size limit) while the temporary file exists
// remove it, say so on standard error and end the program with exit code 128 + the signal number.
// False with a message naming the file and the cause when the file could not be written.
bool ReplaceFile(const std::string& name, std::string_view bytes, std::string& error);

}  // namespace tools
