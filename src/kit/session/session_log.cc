#include "kit/session/session_log.h"

#include "dos/clock.h"
#include "kit/session/kit_state.h"

namespace kit {

void LogToBbs(char mark, std::string_view text) {
  const std::string& path = gKit.session.bbsLogPath;
  if (path.empty()) return;
  AppendLogRecord(path, BbsLogRecord(mark, dos::ActiveClock().Now(), gKit.options.names.logTag, text));
}

}  // namespace kit
