// Gathering the call context at start-up. Every file is opened, read and closed in turn; a failure ends
// the program with its run-time error number.
#include "door/call_context.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "areacodes/area_code_table.h"
#include "door/login_second.h"
#include "dos/clock.h"
#include "dos/environment.h"
#include "dos/record_file.h"
#include "dos/run_time_error.h"
#include "kit/bbsfiles/config_ra.h"
#include "kit/session/door.h"
#include "state/program_state.h"
#include "tariff/tariff.h"

namespace {
constexpr std::string_view kConfigFileName = "config.ra";  // found as CONFIG.RA too: DOS names are case-free
}

void ReadConfigDirectory() {
  BoundedText<80>& directory = CallContext.configDirectory;
  directory = dos::GetEnv("RA");
  // Cut to 80 again after the backslash, so an 80-character value stays without one.
  if (directory.empty() || directory[directory.size() - 1] != '\\') directory = directory.str() + "\\";
}

void ReadConfigRecord() {
  const std::string path = CallContext.configDirectory.str() + std::string(kConfigFileName);
  dos::RecordFile file(kit::kConfigRaSize);
  file.Open(path);
  // An ordinary CONFIG.RA holds one record; of a longer file the last record read stays.
  std::array<std::uint8_t, kit::kConfigRaSize> record{};
  std::int32_t counter = 0;
  for (;;) {
    bool atEnd = true;
    dos::CheckIo(file.Eof(atEnd), "Eof", path);
    if (atEnd) break;
    dos::CheckIo(file.Seek(counter), "Seek", path);
    dos::CheckIo(file.Read(record.data()), "Read", path);
    ++counter;
  }
  dos::CheckIo(file.Close(), "Close", path);
  const kit::ConfigRaFields fields = kit::ReadConfigRa(record);
  CallContext.systemName = fields.systemName;
  CallContext.logPath = fields.logPath;
}

void TakeSystemName() {
  CallContext.systemName = DoorSystemName.view();
}

void BuildDateText() {
  CallContextRecord& cc = CallContext;
  dos::GetDate(cc.year, cc.month, cc.day, cc.dayOfWeek);
  cc.dayText = DecimalText(cc.day);
  cc.monthText = DecimalText(cc.month);
  cc.yearText = DecimalText(cc.year);
  if (cc.dayText.size() == 1) cc.dayText = TwoDigitText(cc.day);
  if (cc.monthText.size() == 1) cc.monthText = TwoDigitText(cc.month);
  std::string date(cc.dayText.view());
  date += '-';
  date += cc.monthText.view();
  date += '-';
  date += cc.yearText.view();
  cc.dateText = date;
}

void TakeCallerAreaCode() {
  const std::string_view phone = DoorDataPhone.view();
  CallContext.callerAreaCode.Clear();
  if (phone.size() >= 5 && phone[4] == '-') CallContext.callerAreaCode = phone.substr(0, 4);
  // Tested second, so that "020--1234" (a hyphen fourth and fifth) gives 020.
  if (phone.size() >= 4 && phone[3] == '-') CallContext.callerAreaCode = phone.substr(0, 3);
}

void GatherCallContext() {
  CallContextRecord& cc = CallContext;
  dos::GetTime(cc.hour, cc.minute, cc.second);
  MeterRemembered.hour = cc.hour;
  MeterRemembered.minute = cc.minute;
  MeterRemembered.second = cc.second;

  // A session from text drop files has no CONFIG.RA: the BBS's name comes from the kit.
  const bool remoteAccess = DoorSessionFrom == DoorSessionSource::kRemoteAccess;
  if (remoteAccess) ReadConfigDirectory();
  TickCount = 0;
  MeterRemembered.tickCount = 1;
  ReadOwnAreaCode();
  if (remoteAccess) {
    ReadConfigRecord();
  } else {
    TakeSystemName();
  }
  cc.userName = DoorUserName.view();
  ScanLogForLoginSeconds();
  BuildDateText();
  TakeCallerAreaCode();
  LoadLocalAreaCodes();
  ComputeTariff();
}
