// CHAIN.TXT as any text: the reader's fields against a plain reading of its lines (the name from line
// 3 or 2, the BBS's name from 22, the remote flag of line 15, a login second only where line 24 or 25
// is not 0), and a whole session opened from it alone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/bbsfiles/chain_txt.h"
#include "support/drop_session_checks.h"

namespace {

constexpr std::size_t kLargest = 8192;

// The number that a line's digits make after an optional plus sign, or -1.
long LeadingDigits(const std::string& line) {
  std::size_t i = !line.empty() && line[0] == '+' ? 1 : 0;
  long value = -1;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && value < 1'000'000; ++i)
    value = (value < 0 ? 0 : value * 10) + (line[i] - '0');
  return value;
}

void CheckFields(std::string_view text, const kit::DropFileFields& f) {
  const std::vector<std::string> lines = fuzzsupport::PlainDosLines(text);
  auto line = [&](std::size_t n) { return fuzzsupport::PlainLine(lines, n); };
  fuzzsupport::CheckFieldRanges(f);
  FUZZ_CHECK(f.userName == fuzzsupport::FirstGiven({line(3), line(2)}), "name not from line 3 or 2");
  FUZZ_CHECK(f.systemName == fuzzsupport::FirstGiven({line(22)}), "BBS name not from line 22");
  if (line(15) == "1") FUZZ_CHECK(f.localLogin == false, "remote flag 1 not read");
  if (line(15) == "0") FUZZ_CHECK(f.localLogin == true, "remote flag 0 not read");
  if (f.loginTime) {
    FUZZ_CHECK(f.loginTime->second >= 0, "CHAIN.TXT's login has its second");
    const long second = f.loginTime->hour * 3600L + f.loginTime->minute * 60L + f.loginTime->second;
    FUZZ_CHECK(second == LeadingDigits(line(24)), "login not from line 24");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kit::DropFileFields fields = kit::ReadChainTxt(text);
  CheckFields(text, fields);
  fuzzsupport::RunDropFileSession("chain.txt", text, fields.userName);
  return 0;
}
