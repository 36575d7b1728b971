// Reading the table line by line, and writing one record as a table line.
#include "bkzoemer_dat/table_text.h"

#include "bkzoemer_dat/code_syntax.h"
#include "bkzoemer_dat/dat_records.h"

namespace datfile {
namespace {

constexpr int kLocalCodeCount = 9;
constexpr char kEndOfFile = 26;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Parses the words of one line; false when any of them is wrong (each problem is added).
bool ParseLine(const std::vector<std::string_view>& words, const std::string& where, std::size_t lineNumber,
               LocalAreaCodeRecord& record, Diagnostics& diagnostics) {
  bool good = true;
  auto problem = [&](const std::string& message) {
    diagnostics.push_back({Severity::kError, where, message, lineNumber});
    good = false;
  };
  std::string why;
  if (words[0] == kEmptyPlace) {
    problem(
        "a line must start with an area code; '-' can only hold an empty place among its local area codes");
  } else if (!ParseCode(words[0], record.AreaCode, why)) {
    problem(why);
  }
  const std::size_t localCount = words.size() - 1;
  if (localCount > kLocalCodeCount) {
    problem(std::string(words[0]) + " has " + std::to_string(localCount) +
            " local area codes; the door shows at most nine");
    return false;
  }
  for (std::size_t k = 0; k < localCount; ++k) {
    const std::string_view word = words[k + 1];
    if (word == kEmptyPlace) {
      record.LocalCodes[k] = 0;
    } else if (!ParseCode(word, record.LocalCodes[k], why)) {
      problem(why);
    }
  }
  return good;
}

}  // namespace

ParsedTable ParseTable(std::string_view text, const std::string& fileName) {
  ParsedTable table;
  // A binary file is told by its zero bytes anywhere, before the text is cut at character 26: a
  // bkzoemer.dat whose first area code is 026 begins with that very byte.
  if (HoldsZeroBytes(text)) {
    table.diagnostics.push_back({Severity::kError, fileName,
                                 "this is not a text table but a binary file (a bkzoemer.dat?); "
                                 "'bkzoemer-dat list' prints one as a table"});
    return table;
  }
  if (const std::size_t end = text.find(kEndOfFile); end != std::string_view::npos)
    text = text.substr(0, end);
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // the byte-order mark some editors write
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // A line ends at LF, CR LF or a lone CR (as the door reads its text files).
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    ++lineNumber;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    ++table.codeLines;
    TableLine parsed{lineNumber, {}};
    if (ParseLine(words, fileName + ":" + std::to_string(lineNumber), static_cast<std::size_t>(lineNumber),
                  parsed.record, table.diagnostics)) {
      table.lines.push_back(parsed);
    }
  }
  return table;
}

std::string TableLineFor(const LocalAreaCodeRecord& record, const std::string& note) {
  std::string line = CodeText(record.AreaCode);
  int last = kLocalCodeCount - 1;
  while (last >= 0 && record.LocalCodes[last] == 0) --last;
  // The area code in a column of its own, then the local codes in columns of five.
  line.resize(6, ' ');
  for (int k = 0; k <= last; ++k) {
    std::string code = record.LocalCodes[k] == 0 ? std::string(kEmptyPlace) : CodeText(record.LocalCodes[k]);
    if (k < last) code.resize(5, ' ');
    line += code;
  }
  while (line.back() == ' ') line.pop_back();
  if (!note.empty()) line += "   # " + note;
  return line;
}

}  // namespace datfile
