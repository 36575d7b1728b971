// The program's writes as it makes them, taken from a session on the simulated machine: the kit checks
// the line (Platform::PendingSignal) after every DoorOutput and DoorClrScr, and counts its writes into
// its screen model (the cells' write counts in kit/session/kit_view.h), so a platform that looks at each
// check finds the cells of one write written since the check before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/forwarding_platform.h"

namespace bench {

// One DoorOutput (text from (col, row), in row-major order, running on past column 80), or a clear.
struct KitWrite {
  bool clear = false;
  int col = 1;
  int row = 1;
  std::string text;
  std::uint8_t attr = 0;
};

class WriteRecordingPlatform : public test::ForwardingPlatform {
 public:
  explicit WriteRecordingPlatform(kit::Platform& inner);

  int PendingSignal() override;
  void WaitForInput(std::int64_t deadlineWallMicros) override;
  const std::vector<KitWrite>& writes() const { return writes_; }
  // The writes made between the kit's waits `from` and `to` (counted from 0; -1 is the session's start).
  std::vector<KitWrite> WritesBetweenWaits(int from, int to) const;

 private:
  // Takes the writes since the last check.
  void Collect();

  std::vector<KitWrite> writes_;
  std::vector<std::size_t> writesAtWait_;  // how many writes had been made at each wait
  std::uint32_t clearsSeen_ = 0;
  std::uint64_t writesSeen_ = 0;  // the kit's count of writes at the last check
  bool started_ = false;
};

}  // namespace bench
