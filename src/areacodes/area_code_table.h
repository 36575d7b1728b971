// The two area-code files beside the program and what is decided from them: bkzoemer.ctl (the BBS's own
// area code, first line) and bkzoemer.dat (52-byte records, each an area code and the nine area codes
// local to it); the nine LocalAreaCodes of the caller's area, their grid on the screen, and CallZone.
// The caller's area code is set by others (start-up, the area-code change); the tariff reads the zone.
#pragma once

#include "areacodes/area_code_record.h"

// Reads the own area code from the start of bkzoemer.ctl's first line in DoorProgramDir (at most 4
// characters) into CallContext. A failed open ends the program with the open's run-time error number.
void ReadOwnAreaCode();

// Finds the caller's record in bkzoemer.dat, fills LocalAreaCodes, blanks the grid rows (background 0)
// and sets CallZone. Missing file: run-time error 103; short last record: 100.
void LoadLocalAreaCodes();

// Writes the panel's title "  Lokale Netnummers" at (56, 12) in the current colours.
void WriteLocalAreaCodesTitle();

// Writes the nine LocalAreaCodes at their places in the 3 by 3 grid (columns 59, 64, 69 of rows 14 to
// 16), column by column, in the current colours.
void WriteLocalAreaCodes();
