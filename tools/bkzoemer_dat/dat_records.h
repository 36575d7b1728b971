// bkzoemer.dat as bytes: 52-byte LocalAreaCodeRecords one after the other, no header, no trailer
// (the record layout is areacodes/area_code_record.h's). Besides the records, it tells what a table
// cannot hold: a short last record, and unused bytes (offsets 4 to 7, 44 to 51) that are not zero.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/area_code_record.h"

namespace datfile {

struct DatContents {
  std::vector<LocalAreaCodeRecord> records;
  std::vector<bool> unusedBytesSet;  // per record: an unused byte is not zero
  std::size_t trailingBytes = 0;     // bytes of a short last record (the door cannot read it)
};

DatContents DecodeDat(std::string_view bytes);

// How a bkzoemer.dat is told from a text table: every record holds zero bytes (its numbers are small),
// and a text holds none.
inline bool HoldsZeroBytes(std::string_view bytes) {
  return bytes.find('\0') != std::string_view::npos;
}
// A file that is not empty and holds no zero byte is a text, never a bkzoemer.dat.
inline bool IsText(std::string_view bytes) {
  return !bytes.empty() && !HoldsZeroBytes(bytes);
}
std::string EncodeDat(const std::vector<LocalAreaCodeRecord>& records);

}  // namespace datfile
