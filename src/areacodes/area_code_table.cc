// Reading bkzoemer.ctl and bkzoemer.dat, and the nine local area codes with the zone they decide. The
// file access goes through the DOS services, so every failure ends the program with its run-time error.
#include "areacodes/area_code_table.h"

#include <array>

#include "dos/record_file.h"
#include "dos/run_time_error.h"
#include "dos/text_file.h"
#include "kit/session/door.h"
#include "layout/bill_writes.h"
#include "state/program_state.h"

namespace {

constexpr std::string_view kControlFileName = "bkzoemer.ctl";
constexpr std::string_view kTableFileName = "bkzoemer.dat";
constexpr std::size_t kCodeLength = 4;

std::string InProgramDir(std::string_view name) {
  return DoorProgramDir + std::string(name);
}

void ClearLocalAreaCodes() {
  for (auto& code : LocalAreaCodes) code.Clear();
}

}  // namespace

void ReadOwnAreaCode() {
  const std::string path = InProgramDir(kControlFileName);
  dos::TextFile file;
  file.Open(path);
  // The line ends at CR, at a bare LF as Unix tools write it, or at CR LF; character 26 ends the file.
  // So a bkzoemer.ctl saved with LF line ends gives its code without the line feed.
  std::string line;
  dos::CheckIo(file.ReadLine(line, kCodeLength), "ReadLn", path);
  CallContext.ownAreaCode = line;
  dos::CheckIo(file.Close(), "Close", path);
}

void LoadLocalAreaCodes() {
  CallContextRecord& cc = CallContext;
  // "020 " as a text editor may leave it is the code 020; only the fourth character is looked at.
  if (cc.ownAreaCode.size() >= 4 && cc.ownAreaCode[3] == ' ')
    cc.ownAreaCode = cc.ownAreaCode.view().substr(0, 3);

  const std::string path = InProgramDir(kTableFileName);
  dos::RecordFile file(LocalAreaCodeRecord::kSize);
  file.Open(path);
  std::int32_t counter = 0;
  std::array<std::uint8_t, LocalAreaCodeRecord::kSize> bytes{};
  for (;;) {
    bool atEnd = true;
    dos::CheckIo(file.Eof(atEnd), "Eof", path);
    if (atEnd) break;
    dos::CheckIo(file.Seek(counter), "Seek", path);
    dos::CheckIo(file.Read(bytes.data()), "Read", path);
    const LocalAreaCodeRecord record = LocalAreaCodeRecord::Decode(bytes.data());
    if (cc.callerAreaCode == CodeText(record.AreaCode)) {
      for (int k = 0; k < 9; ++k) LocalAreaCodes[k] = CodeText(record.LocalCodes[k]);
      break;  // the first record of an area code is the one that counts
    }
    ++counter;
    ClearLocalAreaCodes();
  }

  BlankAreaCodeGrid();

  for (auto& code : LocalAreaCodes) {
    if (code == "00" || code == "0") code.Clear();  // a zero entry of the table shows as nothing
  }
  dos::CheckIo(file.Close(), "Close", path);

  CallZone = 2;
  for (const auto& code : LocalAreaCodes) {
    if (code == cc.ownAreaCode.view()) CallZone = 1;
  }
}
