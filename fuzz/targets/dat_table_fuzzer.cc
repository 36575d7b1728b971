// bkzoemer-dat's readable table of area codes, as any text a sysop's editor may save: every line that
// parses gives a record whose own table line (TableLineFor, as 'bkzoemer-dat list' prints it) parses
// again to the same record, without a diagnostic; lines with errors are reported and not kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bkzoemer_dat/table_text.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 16384) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const datfile::ParsedTable table = datfile::ParseTable(text, "fuzz.txt");
  FUZZ_CHECK(table.lines.size() <= table.codeLines, "more records than code lines");
  FUZZ_CHECK(table.lines.size() == table.codeLines || !table.diagnostics.empty(),
             "a code line was dropped without a diagnostic");
  for (const datfile::TableLine& line : table.lines) {
    const std::string again = datfile::TableLineFor(line.record, "");
    const datfile::ParsedTable reparsed = datfile::ParseTable(again, "again.txt");
    FUZZ_CHECK(reparsed.diagnostics.empty() && reparsed.lines.size() == 1,
               "the printed line does not parse: " + fuzzsupport::Shown(again));
    const LocalAreaCodeRecord& a = line.record;
    const LocalAreaCodeRecord& b = reparsed.lines[0].record;
    bool same = a.AreaCode == b.AreaCode;
    for (int k = 0; k < 9; ++k) same = same && a.LocalCodes[k] == b.LocalCodes[k];
    FUZZ_CHECK(same, "the printed line gives another record: " + fuzzsupport::Shown(again));
  }
  return 0;
}
