// Duplicate areas and areas missing from their own list, compared by code text as the door compares.
#include "bkzoemer_dat/table_checks.h"

#include <map>

namespace datfile {
namespace {

// The door compares code texts, not numbers, so this does too (1234 and 123 are both 0123 to it).
bool ListsItself(const LocalAreaCodeRecord& record) {
  const std::string own = CodeText(record.AreaCode);
  for (std::int32_t code : record.LocalCodes) {
    if (code != 0 && CodeText(code) == own) return true;
  }
  return false;
}

}  // namespace

Diagnostics CheckContents(const std::vector<PlacedRecord>& records) {
  Diagnostics diagnostics;
  std::map<std::string, const PlacedRecord*> firstOf;
  for (const PlacedRecord& placed : records) {
    const std::string code = CodeText(placed.record.AreaCode);
    const auto [first, isNew] = firstOf.emplace(code, &placed);
    if (!isNew) {
      diagnostics.push_back({Severity::kWarning, placed.where,
                             code + " is listed again (first at " + first->second->placeName +
                                 "); the door only uses the first one",
                             placed.order});
      continue;
    }
    if (!ListsItself(placed.record)) {
      diagnostics.push_back({Severity::kWarning, placed.where,
                             code + " is not among its own local area codes, so on a BBS in " + code +
                                 " its callers would pay the interlocal rate",
                             placed.order});
    }
  }
  return diagnostics;
}

}  // namespace datfile
