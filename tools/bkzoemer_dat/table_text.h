// The readable table of local area codes: one area code a line, as dialled, followed by up to nine
// area codes local to it, separated by blanks; "-" holds an empty place of the door's 3 by 3 grid;
// "#" starts a comment; blank lines are skipped; lines may end in LF or CR LF, and a character 26 (as
// DOS editors write it) ends the text. Turns such a text into records and records back into such a
// text; the byte layout of the records is bkzoemer.dat's (dat_records.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bkzoemer_dat/diagnostics.h"
#include "formats/area_code_record.h"

namespace datfile {

struct TableLine {
  int lineNumber = 0;  // from 1
  LocalAreaCodeRecord record;
};

struct ParsedTable {
  std::vector<TableLine> lines;  // in the order of the text; only lines without errors
  Diagnostics diagnostics;       // errors of the lines, in the order of the text
  std::size_t codeLines = 0;     // lines that are not blank or comment only, with or without errors
};

// `fileName` names the text in the diagnostics ("areacodes.txt:7").
ParsedTable ParseTable(std::string_view text, const std::string& fileName);

// One line of the table for `record`: the area code, then the local codes up to the last one that is not
// empty, codes written as the door writes them (CodeText). `note`, when not empty, follows as a comment.
std::string TableLineFor(const LocalAreaCodeRecord& record, const std::string& note);

}  // namespace datfile
