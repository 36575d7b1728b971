// The two area-code files beside the program and what is decided from them: bkzoemer.ctl (the BBS's own
// area code, first line) and bkzoemer.dat (52-byte records, each an area code and the nine area codes
// local to it); the nine LocalAreaCodes of the caller's area and CallZone. The caller's area code is
// set by others (start-up, the area-code change); the tariff reads the zone; the screens write the grid
// (layout/bill_writes.h).
#pragma once

#include "formats/area_code_record.h"

// Reads the own area code from the start of bkzoemer.ctl's first line in DoorProgramDir (at most 4
// characters) into CallContext. A failed open ends the program with the open's run-time error number.
void ReadOwnAreaCode();

// Finds the caller's record in bkzoemer.dat, fills LocalAreaCodes, blanks the grid rows (background 0)
// and sets CallZone. Missing file: run-time error 103; short last record: 100.
void LoadLocalAreaCodes();
