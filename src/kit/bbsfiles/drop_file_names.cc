#include "kit/bbsfiles/drop_file_names.h"

#include <dirent.h>

#include <algorithm>
#include <tuple>

#include "kit/bbsfiles/chain_txt.h"
#include "kit/bbsfiles/door32_sys.h"
#include "kit/bbsfiles/door_sys.h"
#include "kit/bbsfiles/dorinfo_def.h"

namespace kit {
namespace {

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

std::optional<DropFileName> DropFileOfName(std::string_view fileName) {
  const std::string name = dropfile::Upper(fileName);
  if (name == "DOOR.SYS") return DropFileName{DropFileKind::kDoorSys};
  if (name == "DOOR32.SYS") return DropFileName{DropFileKind::kDoor32Sys};
  if (name == "CHAIN.TXT") return DropFileName{DropFileKind::kChainTxt};
  constexpr std::string_view kPrefix = "DORINFO", kSuffix = ".DEF";
  const std::string_view n(name);
  if (n.size() > kPrefix.size() + kSuffix.size() && n.substr(0, kPrefix.size()) == kPrefix &&
      n.substr(n.size() - kSuffix.size()) == kSuffix) {
    if (const auto node = DorinfoNode(n.substr(kPrefix.size(), n.size() - kPrefix.size() - kSuffix.size())))
      return DropFileName{DropFileKind::kDorinfo, *node};
  }
  return std::nullopt;
}

std::string_view DropFileKindName(DropFileKind kind) {
  switch (kind) {
    case DropFileKind::kDoorSys:
      return "DOOR.SYS";
    case DropFileKind::kDoor32Sys:
      return "DOOR32.SYS";
    case DropFileKind::kChainTxt:
      return "CHAIN.TXT";
    case DropFileKind::kDorinfo:
      return "DORINFOx.DEF";
  }
  return "";
}

std::vector<FoundDropFile> FindDropFiles(const std::string& directory) {
  std::vector<FoundDropFile> found;
  const std::string dir = directory.empty() ? std::string(".") : directory;
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return found;
  while (const dirent* entry = readdir(listing)) {
    if (const auto what = DropFileOfName(entry->d_name)) {
      found.push_back({*what, entry->d_name, dir + (dir.back() == '/' ? "" : "/") + entry->d_name});
    }
  }
  closedir(listing);
  std::sort(found.begin(), found.end(), [](const FoundDropFile& a, const FoundDropFile& b) {
    return std::tie(a.what.kind, a.what.node, a.name) < std::tie(b.what.kind, b.what.node, b.name);
  });
  return found;
}

DropFileFields ReadDropFile(DropFileKind kind, std::string_view text) {
  switch (kind) {
    case DropFileKind::kDoorSys:
      return ReadDoorSys(text);
    case DropFileKind::kDoor32Sys:
      return ReadDoor32Sys(text);
    case DropFileKind::kChainTxt:
      return ReadChainTxt(text);
    case DropFileKind::kDorinfo:
      return ReadDorinfo(text);
  }
  return {};
}

}  // namespace kit
