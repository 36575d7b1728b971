// The drop files by their names: found in any case, DORINFOx.DEF with the node in decimal or hex.
#include "kit/bbsfiles/drop_file_kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// For a known file whose name carries no node the expected node is -1. The kind and node of the
// unknown names are mere fillers, which the loop never compares.
TEST(DropFileNames, FoundInAnyCaseWithTheNodeInDecimalOrHex) {
  struct Case {
    const char* name;
    bool known;
    kit::DropFileKind kind;
    int node;
  };
  // Digits alone are decimal, so DORINFO10 is node 10 and not 16; a letter from A to F makes the
  // node hex, so 1F is 16 + 15 = 31. G is no digit in either.
  const Case cases[] = {
      {"DOOR.SYS", true, kit::DropFileKind::kDoorSys, -1},
      {"door32.sys", true, kit::DropFileKind::kDoor32Sys, -1},
      {"Chain.Txt", true, kit::DropFileKind::kChainTxt, -1},
      {"DORINFO1.DEF", true, kit::DropFileKind::kDorinfo, 1},
      {"dorinfoa.def", true, kit::DropFileKind::kDorinfo, 10},
      {"DORINFO10.DEF", true, kit::DropFileKind::kDorinfo, 10},
      {"DORINFO1F.DEF", true, kit::DropFileKind::kDorinfo, 31},
      {"DORINFO.DEF", false, {}, 0},
      {"DORINFO1234.DEF", false, {}, 0},
      {"DORINFOG.DEF", false, {}, 0},
      {"EXITINFO.BBS", false, {}, 0},
      {"DOOR.SYS.bak", false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto what = kit::DropFileOfName(c.name);
    // This has to be an ASSERT: after a mismatch the lines below would dereference an empty
    // optional.
    ASSERT_EQ(what.has_value(), c.known);
    if (!c.known) continue;
    EXPECT_EQ(what->kind, c.kind);
    EXPECT_EQ(what->node, c.node);
  }
}

}  // namespace
