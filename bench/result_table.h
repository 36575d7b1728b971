// The benchmarks' results: one row per figure (what was measured, the target, the anchor measured in
// the same run, and whether the figure meets its target), notes with the details behind the rows, and
// the printed table.
#pragma once

#include <string>
#include <vector>

namespace bench {

enum class Verdict { kPass, kFallsShort, kInfo };

struct ResultRow {
  std::string figure;  // what: "Idle CPU, 60 s watching the bill"
  std::string value;   // the figure as measured
  std::string target;
  std::string anchor;
  Verdict verdict = Verdict::kInfo;
};

class ResultTable {
 public:
  void Add(ResultRow row) { rows_.push_back(std::move(row)); }
  void Note(std::string text) { notes_.push_back(std::move(text)); }
  bool AllPass() const;
  // The table as fixed-width text, then the notes.
  std::string Text() const;

 private:
  std::vector<ResultRow> rows_;
  std::vector<std::string> notes_;
};

// Small formatting and statistics helpers shared by the benchmarks.
std::string Fixed(double value, int decimals);
double Median(std::vector<double> values);
// The nearest-rank percentile (p from 0 to 100) of `values`; 0 when empty.
double Percentile(std::vector<double> values, double p);
inline Verdict AtMost(double value, double limit) {
  return value <= limit ? Verdict::kPass : Verdict::kFallsShort;
}

}  // namespace bench
