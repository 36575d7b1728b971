// Warnings about the contents of a table of local area codes that the door would read without
// complaint but not as a sysop likely meant: an area code given twice (the door only ever uses the
// first), and an area that is not among its own local area codes (its callers would pay the
// interlocal rate even on a BBS in that area). The same for a text table and for bkzoemer.dat.
#pragma once

#include <string>
#include <vector>

#include "bkzoemer_dat/diagnostics.h"
#include "formats/area_code_record.h"

namespace datfile {

struct PlacedRecord {
  std::string where;      // "areacodes.txt:7" or "bkzoemer.dat: record 3"
  std::string placeName;  // how another warning refers to it: "line 7", "record 3"
  std::size_t order = 0;  // the line or record number
  LocalAreaCodeRecord record;
};

Diagnostics CheckContents(const std::vector<PlacedRecord>& records);

}  // namespace datfile
