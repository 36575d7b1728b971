#include "kit_writes.h"

#include "kit/session/kit_view.h"

namespace bench {

WriteRecordingPlatform::WriteRecordingPlatform(kit::Platform& inner) : ForwardingPlatform(inner) {}

void WriteRecordingPlatform::WaitForInput(std::int64_t deadlineWallMicros) {
  Collect();
  writesAtWait_.push_back(writes_.size());
  ForwardingPlatform::WaitForInput(deadlineWallMicros);
}

std::vector<KitWrite> WriteRecordingPlatform::WritesBetweenWaits(int from, int to) const {
  auto at = [&](int wait) {
    if (wait < 0) return std::size_t{0};
    return wait < static_cast<int>(writesAtWait_.size()) ? writesAtWait_[static_cast<std::size_t>(wait)]
                                                         : writes_.size();
  };
  return {writes_.begin() + static_cast<std::ptrdiff_t>(at(from)),
          writes_.begin() + static_cast<std::ptrdiff_t>(at(to))};
}

int WriteRecordingPlatform::PendingSignal() {
  Collect();
  return ForwardingPlatform::PendingSignal();
}

void WriteRecordingPlatform::Collect() {
  const kit::KitState& kit = kit::KitView();
  if (kit.screenClears != clearsSeen_ || !started_) {
    // A clear, or the screen the kit starts with before the first check: no writes of the program's.
    if (kit.screenClears != clearsSeen_) writes_.push_back(KitWrite{.clear = true});
    clearsSeen_ = kit.screenClears;
    writesSeen_ = kit.cellWrites;
    started_ = true;
    return;
  }
  KitWrite write;
  int last = -2;
  for (int i = 0; i < kit::kColumns * kit::kRows; ++i) {
    const int col = i % kit::kColumns + 1;
    const int row = i / kit::kColumns + 1;
    const kit::Cell& cell = kit.screen.at(col, row);
    if (kit.cellWrittenAt[static_cast<std::size_t>(i)] <= writesSeen_) continue;
    if (last != i - 1 && !write.text.empty()) {  // a second stretch: one check saw two writes
      writes_.push_back(write);
      write = KitWrite{};
    }
    if (write.text.empty()) {
      write.col = col;
      write.row = row;
      write.attr = cell.attr;
    }
    write.text.push_back(static_cast<char>(cell.ch));
    last = i;
  }
  if (!write.text.empty()) writes_.push_back(write);
  writesSeen_ = kit.cellWrites;
}

}  // namespace bench
