#include "logsearch/log_search.h"

#include "logsearch/log_source.h"
#include "logsearch/login_clock_matcher.h"
#include "logsearch/login_seconds_matcher.h"
#include "logsearch/upper_case.h"

namespace logsearch {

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
  return FindLoginSecondsIn(log, userName, loginTime);
}

LoginClock FindLoginClock(const std::string& hostPath, std::string_view userName) {
  FileLogSource log;
  LoginClock failed;
  if ((failed.error = log.Open(hostPath)) != 0) return failed;
  return FindLoginClockIn(log, userName);
}

}  // namespace logsearch
