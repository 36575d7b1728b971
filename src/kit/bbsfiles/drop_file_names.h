// The text drop files by their names, found in a node's directory without regard to case: DOOR.SYS,
// DOOR32.SYS, CHAIN.TXT and DORINFOx.DEF, where x is the node number in decimal (DORINFO1.DEF,
// DORINFO10.DEF) or in hex (DORINFOA.DEF), one to three characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/bbsfiles/drop_file_fields.h"

namespace kit {

struct DropFileName {
  DropFileKind kind;
  int node = -1;  // the node of a DORINFOx.DEF, else -1
};
// What a file of this name is, or nothing when it is none of the four.
std::optional<DropFileName> DropFileOfName(std::string_view fileName);

// "DOOR.SYS", "DOOR32.SYS", "CHAIN.TXT" or "DORINFOx.DEF".
std::string_view DropFileKindName(DropFileKind kind);

struct FoundDropFile {
  DropFileName what;
  std::string name;  // as it is in the directory
  std::string path;  // host path
};
// The drop files in `directory` (entries of any type: reading tells a file from anything else), by
// kind in the order of DropFileKind, DORINFOx.DEF files by node, names of one kind in byte order.
std::vector<FoundDropFile> FindDropFiles(const std::string& directory);

// The fields of `text` read as a drop file of `kind`.
DropFileFields ReadDropFile(DropFileKind kind, std::string_view text);

}  // namespace kit
