// The checks of a bkzoemer.dat's layout and numbers, record by record.
#include "bkzoemer_dat/dat_checks.h"

#include "bkzoemer_dat/code_syntax.h"

namespace datfile {
namespace {

std::string RecordPlace(const std::string& fileName, std::size_t k) {
  return fileName + ": record " + std::to_string(k + 1) + " (byte " +
         std::to_string(k * LocalAreaCodeRecord::kSize) + ")";
}

}  // namespace

bool HasUnwritableNumber(const LocalAreaCodeRecord& record) {
  if (!TableCanWrite(record.AreaCode)) return true;
  for (std::int32_t code : record.LocalCodes) {
    if (code != 0 && !TableCanWrite(code)) return true;
  }
  return false;
}

Diagnostics CheckDatLayout(const DatContents& contents, const std::string& fileName, Severity valueSeverity) {
  Diagnostics diagnostics;
  for (std::size_t k = 0; k < contents.records.size(); ++k) {
    const LocalAreaCodeRecord& record = contents.records[k];
    const std::string where = RecordPlace(fileName, k);
    if (!TableCanWrite(record.AreaCode)) {
      diagnostics.push_back({valueSeverity, where,
                             "the area code is the number " + std::to_string(record.AreaCode) +
                                 ", which no table gives; the door reads it as " + CodeText(record.AreaCode),
                             k});
    }
    for (int i = 0; i < 9; ++i) {
      const std::int32_t code = record.LocalCodes[i];
      if (code == 0 || TableCanWrite(code)) continue;
      diagnostics.push_back({valueSeverity, where,
                             "local area code " + std::to_string(i + 1) + " is the number " +
                                 std::to_string(code) + ", which no table gives; the door shows it as " +
                                 CodeText(code),
                             k});
    }
    if (contents.unusedBytesSet[k]) {
      diagnostics.push_back(
          {Severity::kWarning, where,
           "bytes 4 to 7 or 44 to 51 of the record are not zero; the door does not read them, "
           "but a compiled table has zeros there",
           k});
    }
  }
  if (contents.trailingBytes != 0) {
    diagnostics.push_back(
        {valueSeverity, RecordPlace(fileName, contents.records.size()),
         "the file ends in a short record of " + std::to_string(contents.trailingBytes) +
             " bytes (a record has 52); the door stops with run-time error 100 when it reaches it",
         contents.records.size()});
  }
  return diagnostics;
}

std::vector<PlacedRecord> PlaceRecords(const DatContents& contents, const std::string& fileName) {
  std::vector<PlacedRecord> placed;
  for (std::size_t k = 0; k < contents.records.size(); ++k) {
    placed.push_back({RecordPlace(fileName, k), "record " + std::to_string(k + 1), k, contents.records[k]});
  }
  return placed;
}

}  // namespace datfile
