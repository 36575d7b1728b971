// Replacing a file so that it never holds half of its new contents: the bytes go to a temporary file
// in the target's directory, which is flushed to the disk and then renamed over the target. A failed
// or interrupted run leaves the target as it was and removes the temporary file. Knows nothing of
// what the bytes mean.
#pragma once

#include <string>
#include <string_view>

namespace tools {

// Writes `bytes` to `name` (to the file a link points to). A new file gets mode 0666 less the umask; a
// replaced file keeps its mode, and, when root replaces it, its owner.
// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGXFSZ (the file size limit) while the temporary file exists
// remove it, say so on standard error and end the program with exit code 128 + the signal number.
// False with a message naming the file and the cause when the file could not be written.
bool ReplaceFile(const std::string& target, std::string_view bytes, std::string& error);

}  // namespace tools
