// The four kinds of text drop file in one table (what each is called, how many lines its reader looks
// at, its reader, and the lines that name the caller), and the files of a node's directory by their
// names, found without regard to case: DOOR.SYS, DOOR32.SYS, CHAIN.TXT and DORINFOx.DEF, where x is the
// node number in decimal (DORINFO1.DEF, DORINFO10.DEF) or in hex (DORINFOA.DEF), one to three
// characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/bbsfiles/drop_file_fields.h"

namespace kit {

struct DropFileFormat {
  DropFileKind kind;
  std::string_view name;  // "DOOR.SYS", "DOOR32.SYS", "CHAIN.TXT" or "DORINFOx.DEF"
  std::size_t lines;      // the lines of the file its reader looks at
  DropFileFields (*read)(std::string_view text);
  std::string_view nameLines;  // where the caller's name stands: "lines 10 and 36"
};
const DropFileFormat& FormatOf(DropFileKind kind);

// How much of a text drop file is read: its first megabyte (no drop file is anywhere near as long; a
// longer one is read as far as that).
inline constexpr std::size_t kMaxTextDropFile = 1024 * 1024;

struct DropFileName {
  DropFileKind kind;
  int node = -1;  // the node of a DORINFOx.DEF, else -1
};
// What a file of this name is, or nothing when it is none of the four.
std::optional<DropFileName> DropFileOfName(std::string_view fileName);

struct FoundDropFile {
  DropFileName what;
  std::string name;  // as it is in the directory
  std::string path;  // host path
};
// The drop files in `directory` (entries of any type: reading tells a file from anything else), by
// kind in the order of DropFileKind, DORINFOx.DEF files by node, names of one kind in byte order.
std::vector<FoundDropFile> FindDropFiles(const std::string& directory);

}  // namespace kit
