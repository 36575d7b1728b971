#include "sim_node.h"

#include <algorithm>

#include "kit/session/kit_view.h"

namespace bench {

void RecordingPlatform::WaitForInput(std::int64_t deadlineWallMicros) {
  FlushPoint p;
  p.sentBytes = sim_.sentToCaller().size();
  p.wallMicros = sim_.Now();
  p.screen = kit::KitView().screen;
  p.cursorCol = std::min(kit::KitView().cursorCol, kit::kColumns);
  p.cursorRow = kit::KitView().cursorRow;
  points_.push_back(p);
  sim_.WaitForInput(deadlineWallMicros);
}

void MakeRemoteNode(test::SimDoor& door, const std::string& buildDir, kit::TerminalType terminal) {
  bbsfiles::ExitInfo& exitInfo = *door.exitInfo;
  exitInfo.lineSpeed = 38400;
  exitInfo.attribute = static_cast<std::uint8_t>(terminal == kit::TerminalType::kPlain
                                                     ? exitInfo.attribute & ~bbsfiles::kAttrAnsi
                                                     : exitInfo.attribute | bbsfiles::kAttrAnsi);
  if (terminal == kit::TerminalType::kAvatar) {
    exitInfo.attribute2 = static_cast<std::uint8_t>(exitInfo.attribute2 | bbsfiles::kAttr2Avatar);
    exitInfo.doesAvatar = 1;
  }
  door.dorinfo->comPort = "COM1";
  door.dorinfo->minutesLeft = exitInfo.timeLimit;
  door.options.programDirectory = buildDir;
}

}  // namespace bench
