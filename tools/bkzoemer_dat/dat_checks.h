// What in a bkzoemer.dat no table can give and so no listing can give back: a short last record (the
// door stops with run-time error 100 when it reaches one), numbers outside 1 to 999 (the door's code
// text of them is not what a table says: 1234 reads as 0123), and unused bytes that are not zero.
#pragma once

#include <string>
#include <vector>

#include "bkzoemer_dat/dat_records.h"
#include "bkzoemer_dat/diagnostics.h"
#include "bkzoemer_dat/table_checks.h"

namespace datfile {

// Records are named "FILE: record N", counted from 1. Short records and odd numbers get
// `valueSeverity`; unused bytes that are set always get a warning, since the door does not read them.
Diagnostics CheckDatLayout(const DatContents& contents, const std::string& fileName, Severity valueSeverity);

// True when `record` holds a number that a table cannot hold.
bool HasUnwritableNumber(const LocalAreaCodeRecord& record);

// The records with their places, for CheckContents.
std::vector<PlacedRecord> PlaceRecords(const DatContents& contents, const std::string& fileName);

}  // namespace datfile
