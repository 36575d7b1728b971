#include "logsearch/log_search.h"

#include "logsearch/log_source.h"
#include "logsearch/login_clock_matcher.h"
#include "logsearch/login_seconds_matcher.h"
#include "logsearch/upper_case.h"

namespace logsearch {
namespace {

// A log this large is read in place where it can be mapped: the copy of every byte that a read makes
// then costs more than the mapping.
constexpr std::uint64_t kMapFrom = std::uint64_t{1} << 20;

// Searches the log open in `file`, mapped where that pays and the system allows it.
template <typename Search>
auto SearchFile(FileLogSource& file, Search search) {
  if (file.Size() >= kMapFrom) {
    MappedLogSource mapped;
    if (mapped.Map(file.file())) return search(static_cast<LogSource&>(mapped));
  }
  return search(static_cast<LogSource&>(file));
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(LogUpper(static_cast<unsigned char>(c)));
  return upper;
}

LoginSeconds FindLoginSeconds(const std::string& hostPath, std::string_view userName,
                              std::string_view loginTime) {
  FileLogSource log;
  LoginSeconds failed;
  if ((failed.error = log.Open(hostPath)) != 0) return failed;
  return SearchFile(log, [&](LogSource& source) { return FindLoginSecondsIn(source, userName, loginTime); });
}

LoginClock FindLoginClock(const std::string& hostPath, std::string_view userName) {
  FileLogSource log;
  LoginClock failed;
  if ((failed.error = log.Open(hostPath)) != 0) return failed;
  return SearchFile(log, [&](LogSource& source) { return FindLoginClockIn(source, userName); });
}

}  // namespace logsearch
