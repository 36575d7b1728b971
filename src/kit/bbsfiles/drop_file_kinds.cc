#include "kit/bbsfiles/drop_file_kinds.h"

#include <algorithm>
#include <tuple>

#include "dos/host_path.h"
#include "dos/whole_file.h"
#include "kit/bbsfiles/chain_txt.h"
#include "kit/bbsfiles/door32_sys.h"
#include "kit/bbsfiles/door_sys.h"
#include "kit/bbsfiles/dorinfo_def.h"

namespace kit {
namespace {

// In the order of DropFileKind.
constexpr DropFileFormat kFormats[] = {
    {DropFileKind::kDoorSys, "DOOR.SYS", kDoorSysLines, ReadDoorSys, "lines 10 and 36"},
    {DropFileKind::kDoor32Sys, "DOOR32.SYS", kDoor32SysLines, ReadDoor32Sys, "lines 6 and 7"},
    {DropFileKind::kChainTxt, "CHAIN.TXT", kChainTxtLines, ReadChainTxt, "lines 3 and 2"},
    {DropFileKind::kDorinfo, "DORINFOx.DEF", kDorinfoLines, ReadDorinfo, "lines 7 and 8"},
};

// The node in DORINFOx.DEF's x: all digits are decimal, else hex digits are hex.
std::optional<int> DorinfoNode(std::string_view x) {
  if (x.empty() || x.size() > 3) return std::nullopt;
  const bool decimal = std::all_of(x.begin(), x.end(), [](char c) { return c >= '0' && c <= '9'; });
  int node = 0;
  for (char c : x) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    node = node * (decimal ? 10 : 16) + digit;
  }
  return node;
}

}  // namespace

const DropFileFormat& FormatOf(DropFileKind kind) {
  return kFormats[static_cast<int>(kind)];
}

std::optional<DropFileName> DropFileOfName(std::string_view fileName) {
  const std::string name = dropfile::Upper(fileName);
  for (const DropFileFormat& format : kFormats) {
    if (format.kind != DropFileKind::kDorinfo && name == format.name) return DropFileName{format.kind};
  }
  constexpr std::string_view kPrefix = "DORINFO", kSuffix = ".DEF";
  const std::string_view n(name);
  if (n.size() > kPrefix.size() + kSuffix.size() && n.substr(0, kPrefix.size()) == kPrefix &&
      n.substr(n.size() - kSuffix.size()) == kSuffix) {
    if (const auto node = DorinfoNode(n.substr(kPrefix.size(), n.size() - kPrefix.size() - kSuffix.size())))
      return DropFileName{DropFileKind::kDorinfo, *node};
  }
  return std::nullopt;
}

std::vector<FoundDropFile> FindDropFiles(const std::string& directory) {
  std::vector<FoundDropFile> found;
  const std::string dir = directory.empty() ? std::string(".") : directory;
  for (const std::string& entry : dos::DirectoryEntries(dir)) {
    if (const auto what = DropFileOfName(entry)) {
      found.push_back({*what, entry, dos::JoinPath(dir, entry)});
    }
  }
  std::sort(found.begin(), found.end(), [](const FoundDropFile& a, const FoundDropFile& b) {
    return std::tie(a.what.kind, a.what.node, a.name) < std::tie(b.what.kind, b.what.node, b.name);
  });
  return found;
}

}  // namespace kit
