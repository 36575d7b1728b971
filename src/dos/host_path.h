// Host paths as the system spells them (the door's own paths, and DOS paths once mapped by dos_path.h):
// the separator at the end of a directory, joining a name onto a directory, the directory and the name
// of a path, a path made absolute, and whether a path names anything or a directory. POSIX paths
// separate with '/'; Windows paths with '\' or '/', after a drive ("C:\BBS", "C:BBS") or a share
// ("\\server\share").
#pragma once

#include <string>

namespace dos {

// `directory` ending in a separator: unchanged when it ends in one already, empty when empty.
std::string WithSeparator(std::string directory);
// `name` in `directory`, with one separator between them; `name` alone when `directory` is empty.
std::string JoinPath(const std::string& directory, const std::string& name);
// The directory that holds the file `path` names: "." when `path` has no directory, the root itself
// when the file is in the root.
std::string DirectoryPart(const std::string& path);
// The name after the last separator (the whole of a path without one).
std::string NamePart(const std::string& path);
// `path` made absolute against the current directory ("." is the current directory itself); an absolute
// or empty path, or one the current directory cannot be had for, is given back as it is.
std::string AbsolutePath(const std::string& path);

// Whether `path` names anything that the system can give the status of (a link to nothing does not).
bool PathExists(const std::string& path);
// Whether `path` names a directory (or a link to one).
bool IsDirectory(const std::string& path);

}  // namespace dos
