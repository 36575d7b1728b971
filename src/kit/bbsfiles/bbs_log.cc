#include "kit/bbsfiles/bbs_log.h"

#include <cstdio>

#include "dos/whole_file.h"

namespace kit {

std::string BbsLogRecord(char mark, const dos::DateTime& when, std::string_view tag, std::string_view text) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* month = when.month >= 1 && when.month <= 12 ? kMonths[when.month - 1] : "???";
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%c %02u %s %02u:%02u:%02u ", mark,
                static_cast<unsigned>(when.day) % 100, month, static_cast<unsigned>(when.hour) % 100,
                static_cast<unsigned>(when.minute) % 100, static_cast<unsigned>(when.second) % 100);
  std::string record = stamp;
  record += tag;
  record += ' ';
  for (char c : text) record += (c == '\r' || c == '\n') ? ' ' : c;  // one record, one line
  record += "\r\n";
  return record;
}

bool AppendLogRecord(const std::string& hostPath, std::string_view record) {
  return dos::AppendToFile(hostPath, record);
}

}  // namespace kit
