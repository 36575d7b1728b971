// bkzoemer-dat list DAT: a bkzoemer.dat printed as the readable table that compiles back into it.
#include <cstdio>

#include "bkzoemer_dat/commands.h"
#include "bkzoemer_dat/dat_checks.h"
#include "bkzoemer_dat/dat_records.h"
#include "bkzoemer_dat/table_text.h"
#include "common/file_io.h"

namespace datfile {
namespace {

constexpr char kListHelp[] = R"(Usage: bkzoemer-dat list DAT

Prints DAT, a bkzoemer.dat, as a table of area codes on standard output, one line
per record in the order of the file: the area code, then its local area codes
("-" for an empty place before the last one). 'bkzoemer-dat compile' turns the
listing back into the same bytes.

Codes are written as the door writes them: a leading zero, at most four
characters. A file that no table can give back is listed all the same and
reported on standard error, and the exit code is then 1:
  - a number below 1 or above 999 (the door reads 1234 as 0123); the line shows
    what the door reads, with a comment;
  - unused bytes of a record that are not zero (a compiled table has zeros);
  - a short last record (the door stops with run-time error 100 on it).

Exit codes: 0 listed, 1 DAT could not be read or the listing does not give back
the same file, 2 a usage error.
)";

}  // namespace

int RunList(const Arguments& arguments) {
  CommandLine line;
  if (!ParseCommandLine(arguments, "list", 1, line)) return kExitUsage;
  if (line.help) {
    std::fputs(kListHelp, stdout);
    return kExitDone;
  }
  const std::string& datPath = line.files[0];
  std::string bytes, error;
  if (!tools::ReadWholeFile(datPath, bytes, error)) {
    std::fprintf(stderr, "bkzoemer-dat: %s\n", error.c_str());
    return kExitFileProblem;
  }
  if (IsText(bytes)) {
    std::fprintf(stderr,
                 "bkzoemer-dat: %s is a text table, not a bkzoemer.dat; 'bkzoemer-dat check' reads it, "
                 "'bkzoemer-dat compile' makes a bkzoemer.dat of it\n",
                 datPath.c_str());
    return kExitFileProblem;
  }
  const DatContents contents = DecodeDat(bytes);
  const Diagnostics problems = CheckDatLayout(contents, datPath, Severity::kWarning);

  std::printf("# Local area codes from %s, %zu record%s.\n", datPath.c_str(), contents.records.size(),
              contents.records.size() == 1 ? "" : "s");
  std::printf("# Each line: an area code, then the area codes local to it (\"-\": an empty place).\n");
  for (std::size_t k = 0; k < contents.records.size(); ++k) {
    const LocalAreaCodeRecord& record = contents.records[k];
    const std::string note = HasUnwritableNumber(record) ? "record " + std::to_string(k + 1) +
                                                               " as the door reads it, see the warning"
                                                         : std::string();
    std::printf("%s\n", TableLineFor(record, note).c_str());
  }
  if (contents.trailingBytes != 0) {
    std::printf("# (the file ends in a short record of %zu bytes, not listed)\n", contents.trailingBytes);
  }
  Print(problems, stderr);
  if (!problems.empty()) {
    std::fprintf(stderr, "bkzoemer-dat: compiling this listing would not give back %s byte for byte\n",
                 datPath.c_str());
    return kExitFileProblem;
  }
  return kExitDone;
}

}  // namespace datfile
