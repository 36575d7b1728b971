// Small files read whole and appended to whole: the BBS's drop files and records, and its log, which
// the door only ever appends one line to. Only a regular file is read (a FIFO, a directory or a device
// in its place is refused, and cannot hang the door), through the DOS services' one way of opening.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// Reads the file at `hostPath` whole. False, with `bytes` empty, when it cannot be opened or read, is
// no regular file, or holds more than `limit` bytes.
bool ReadWholeFile(const std::string& hostPath, std::size_t limit, std::vector<std::uint8_t>& bytes);
// Reads the first `limit` bytes of the file (all of a shorter one). False, with `text` empty, when it
// cannot be opened or read, or is no regular file.
bool ReadFileStart(const std::string& hostPath, std::size_t limit, std::string& text);

// Appends `bytes` to the existing file at `hostPath` in one write, so that the lines of several
// writers at once never mix; never creates the file. False when it cannot be opened or written whole.
bool AppendToFile(const std::string& hostPath, std::string_view bytes);

// The names in the directory at `hostPath`, "." and ".." left out, in the order the system gives them;
// empty when it cannot be read.
std::vector<std::string> DirectoryEntries(const std::string& hostPath);

}  // namespace dos
