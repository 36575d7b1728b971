// Counting, sorting and printing diagnostics.
#include "bkzoemer_dat/diagnostics.h"

#include <algorithm>

namespace datfile {

bool HasErrors(const Diagnostics& diagnostics) {
  for (const Diagnostic& d : diagnostics) {
    if (d.severity == Severity::kError) return true;
  }
  return false;
}

std::size_t CountOf(const Diagnostics& diagnostics, Severity severity) {
  return static_cast<std::size_t>(std::count_if(diagnostics.begin(), diagnostics.end(),
                                                [&](const Diagnostic& d) { return d.severity == severity; }));
}

void SortByPlace(Diagnostics& diagnostics) {
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.order < b.order; });
}

void Print(const Diagnostics& diagnostics, std::FILE* to) {
  for (const Diagnostic& d : diagnostics) {
    std::fprintf(to, "%s: %s: %s\n", d.where.c_str(), d.severity == Severity::kError ? "error" : "warning",
                 d.message.c_str());
  }
}

}  // namespace datfile
