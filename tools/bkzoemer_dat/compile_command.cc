// bkzoemer-dat compile TABLE DAT: the readable table into the door's bkzoemer.dat, replaced in one step.
#include <cstdio>

#include "bkzoemer_dat/commands.h"
#include "bkzoemer_dat/dat_records.h"
#include "bkzoemer_dat/table_checks.h"
#include "bkzoemer_dat/table_text.h"
#include "common/atomic_file.h"
#include "common/file_io.h"

namespace datfile {
namespace {

constexpr char kCompileHelp[] = R"(Usage: bkzoemer-dat compile TABLE DAT

Reads TABLE, a text table of area codes, and writes DAT (the door's bkzoemer.dat,
which it reads from its own directory): one 52-byte record per line, in the order
of the lines.

Each line of the table holds an area code as it is dialled, then up to nine area
codes that are local to it, separated by blanks:

  020   020  023  075  0294

"-" holds an empty place in the door's 3 by 3 grid of local area codes; "#" starts
a comment; blank lines are skipped.

When the table has errors (a code that is not digits, has more than four digits,
lacks its leading zero, or a line with more than nine local area codes), each is
listed with its line number and DAT is not touched. DAT is replaced in one step:
the records go to a temporary file beside it, which is flushed to the disk and
renamed over DAT, so the door never reads a half-written table. An existing DAT
that holds text (no NUL byte) is not replaced: it is likely the table itself.

Warnings, which do not stop the compile: an area code that is listed twice (the
door only uses its first line), and an area code that is not among its own local
area codes (on a BBS in that area its callers would pay the interlocal rate).

Exit codes: 0 written, 1 errors in the table or DAT could not be written,
2 a usage error.
)";

// An existing file that is a text (the table itself, say), never a bkzoemer.dat.
bool LooksLikeText(const std::string& path) {
  std::string bytes, error;
  return tools::ReadWholeFile(path, bytes, error) && IsText(bytes);
}

}  // namespace

int RunCompile(const Arguments& arguments) {
  CommandLine line;
  if (!ParseCommandLine(arguments, "compile", 2, line)) return kExitUsage;
  if (line.help) {
    std::fputs(kCompileHelp, stdout);
    return kExitDone;
  }
  const std::string& tablePath = line.files[0];
  const std::string& datPath = line.files[1];

  std::string text, error;
  if (!tools::ReadWholeFile(tablePath, text, error)) {
    std::fprintf(stderr, "bkzoemer-dat: %s\n", error.c_str());
    return kExitFileProblem;
  }
  ParsedTable table = ParseTable(text, tablePath);
  std::vector<PlacedRecord> placed;
  std::vector<LocalAreaCodeRecord> records;
  for (const TableLine& tableLine : table.lines) {
    const auto number = static_cast<std::size_t>(tableLine.lineNumber);
    placed.push_back({tablePath + ":" + std::to_string(number), "line " + std::to_string(number), number,
                      tableLine.record});
    records.push_back(tableLine.record);
  }
  Diagnostics diagnostics = table.diagnostics;
  if (!HasErrors(diagnostics)) {
    const Diagnostics contentWarnings = CheckContents(placed);
    diagnostics.insert(diagnostics.end(), contentWarnings.begin(), contentWarnings.end());
  }
  SortByPlace(diagnostics);
  Print(diagnostics, stderr);
  if (const std::size_t errors = CountOf(diagnostics, Severity::kError); errors != 0) {
    std::fprintf(stderr, "bkzoemer-dat: %zu error%s in %s; %s was not written\n", errors,
                 errors == 1 ? "" : "s", tablePath.c_str(), datPath.c_str());
    return kExitFileProblem;
  }
  if (records.empty()) {
    std::fprintf(stderr,
                 "bkzoemer-dat: warning: %s holds no area codes, so the door finds no local area codes "
                 "for any caller\n",
                 tablePath.c_str());
  }

  if (LooksLikeText(datPath)) {
    std::fprintf(stderr,
                 "bkzoemer-dat: %s holds text, not the records of a bkzoemer.dat; it is not replaced "
                 "(were the two file names swapped?)\n",
                 datPath.c_str());
    return kExitFileProblem;
  }
  if (!tools::ReplaceFile(datPath, EncodeDat(records), error)) {
    std::fprintf(stderr, "bkzoemer-dat: %s\n", error.c_str());
    return kExitFileProblem;
  }
  std::printf("Wrote %s: %zu area code%s.\n", datPath.c_str(), records.size(),
              records.size() == 1 ? "" : "s");
  return kExitDone;
}

}  // namespace datfile
