// bkzoemer-dat check FILE: the problems of a table or of a bkzoemer.dat, without changing anything.
#include <cstdio>
#include <string_view>

#include "bkzoemer_dat/commands.h"
#include "bkzoemer_dat/dat_checks.h"
#include "bkzoemer_dat/dat_records.h"
#include "bkzoemer_dat/table_checks.h"
#include "bkzoemer_dat/table_text.h"
#include "common/file_io.h"

namespace datfile {
namespace {

constexpr char kCheckHelp[] = R"(Usage: bkzoemer-dat check FILE

Looks for problems in FILE and changes nothing. FILE is taken for a bkzoemer.dat
when its name ends in .dat (in any case) or it holds a NUL byte (every record
that compile writes has some); any other file is read as a table of area codes.

A table is checked as compile checks it: errors for a code that is not digits,
has more than four digits or lacks its leading zero, and for a line with more
than nine local area codes; warnings for an area code listed twice and for one
that is not among its own local area codes.

A bkzoemer.dat gets errors for a short last record (the door stops with run-time
error 100 when it reaches it) and for numbers that no table gives (below 1 or
above 999: the door reads 1234 as 0123); warnings for an area code given twice,
for one that is not among its own local area codes, and for unused bytes that
are not zero.

Exit codes: 0 no errors (warnings may have been printed), 1 errors found or FILE
could not be read, 2 a usage error.
)";

bool EndsWithDat(std::string_view path) {
  if (path.size() < 4) return false;
  std::string_view end = path.substr(path.size() - 4);
  return end[0] == '.' && (end[1] | 0x20) == 'd' && (end[2] | 0x20) == 'a' && (end[3] | 0x20) == 't';
}

Diagnostics CheckTable(const std::string& text, const std::string& path, std::size_t& count) {
  ParsedTable table = ParseTable(text, path);
  std::vector<PlacedRecord> placed;
  for (const TableLine& tableLine : table.lines) {
    const auto number = static_cast<std::size_t>(tableLine.lineNumber);
    placed.push_back(
        {path + ":" + std::to_string(number), "line " + std::to_string(number), number, tableLine.record});
  }
  Diagnostics diagnostics = table.diagnostics;
  const Diagnostics contentWarnings = CheckContents(placed);
  diagnostics.insert(diagnostics.end(), contentWarnings.begin(), contentWarnings.end());
  count = table.codeLines;
  return diagnostics;
}

Diagnostics CheckDat(const std::string& bytes, const std::string& path, std::size_t& count) {
  const DatContents contents = DecodeDat(bytes);
  Diagnostics diagnostics = CheckDatLayout(contents, path, Severity::kError);
  const Diagnostics contentWarnings = CheckContents(PlaceRecords(contents, path));
  diagnostics.insert(diagnostics.end(), contentWarnings.begin(), contentWarnings.end());
  count = contents.records.size();
  return diagnostics;
}

std::string Counted(std::size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

int RunCheck(const Arguments& arguments) {
  CommandLine line;
  if (!ParseCommandLine(arguments, "check", 1, line)) return kExitUsage;
  if (line.help) {
    std::fputs(kCheckHelp, stdout);
    return kExitDone;
  }
  const std::string& path = line.files[0];
  std::string bytes, error;
  if (!tools::ReadWholeFile(path, bytes, error)) {
    std::fprintf(stderr, "bkzoemer-dat: %s\n", error.c_str());
    return kExitFileProblem;
  }
  const bool isDat = EndsWithDat(path) || HoldsZeroBytes(bytes);
  std::size_t count = 0;
  Diagnostics diagnostics = isDat ? CheckDat(bytes, path, count) : CheckTable(bytes, path, count);
  SortByPlace(diagnostics);
  Print(diagnostics, stderr);

  const std::size_t errors = CountOf(diagnostics, Severity::kError);
  const std::size_t warnings = CountOf(diagnostics, Severity::kWarning);
  std::string summary = path + " (" + (isDat ? "a bkzoemer.dat" : "a table") +
                        "): " + Counted(count, isDat ? "record" : "area code") + ", ";
  if (errors == 0 && warnings == 0) {
    summary += "no problems found.";
  } else {
    summary += Counted(errors, "error") + ", " + Counted(warnings, "warning") + ".";
  }
  std::printf("%s\n", summary.c_str());
  return errors == 0 ? kExitDone : kExitFileProblem;
}

}  // namespace datfile
