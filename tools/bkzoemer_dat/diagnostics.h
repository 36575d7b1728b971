// Errors and warnings about a table or a bkzoemer.dat, each with the place it is about
// ("areacodes.txt:7", "bkzoemer.dat: record 3"), printed one a line in the compiler's form.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace datfile {

enum class Severity { kWarning, kError };

struct Diagnostic {
  Severity severity = Severity::kError;
  std::string where;
  std::string message;
  std::size_t order = 0;  // the line or record it is about, to print them in the order of the file
};

using Diagnostics = std::vector<Diagnostic>;

bool HasErrors(const Diagnostics& diagnostics);
std::size_t CountOf(const Diagnostics& diagnostics, Severity severity);
// Sorts by `order`, keeping the order of those about the same place.
void SortByPlace(Diagnostics& diagnostics);
// "where: error: message" or "where: warning: message", one a line.
void Print(const Diagnostics& diagnostics, std::FILE* to);

}  // namespace datfile
