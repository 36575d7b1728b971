// Carrier loss at every point of a session: a caller's line that fails after its k-th byte, for every k
// from the first byte of the bill to the last byte of a session that goes through the meter, the menu,
// the area-code field (N and an edit), the price box (P and a key) and ends with Q. Whatever k is, the
// door ends with exit code 0 (4 when the line fails only as the door hands it back after Q),
// EXITINFO.BBS is back byte for byte as the BBS wrote it, the terminal is restored and the BBS's log
// says why the session ended.
#include <gtest/gtest.h>

#include <string>

#include "kit/session/kit_view.h"
#include "state/program_state.h"
#include "support/sim_door.h"

namespace {

// The caller watches the meter tick once, changes the area code to 010, looks at the prices, sees the
// meter tick again and leaves.
void Caller(kit::SimPlatform& p) {
  p.CallerSendsAt(p.AtSeconds(1.1), "n");
  p.CallerSendsAt(p.AtSeconds(1.15), "01");
  p.CallerSendsAt(p.AtSeconds(1.2), "\x1b[D\x1b[3~");  // Left, Delete: "0"
  p.CallerSendsAt(p.AtSeconds(1.3), "10\r");
  p.CallerSendsAt(p.AtSeconds(1.4), "p");
  p.CallerSendsAt(p.AtSeconds(1.5), " ");
  p.CallerSendsAt(p.AtSeconds(2.1), "q");
}

class FaultCarrierLoss : public testing::TestWithParam<kit::TerminalType> {};

TEST_P(FaultCarrierLoss, EveryByteOfASessionIsAPlaceWhereTheLineMayDrop) {
  const kit::TerminalType type = GetParam();
  test::SimDoor run(test::TempDir::Place::kMemory);  // thousands of sessions write EXITINFO.BBS back
  run.exitInfo->attribute = type == kit::TerminalType::kAnsi ? bbsfiles::kAttrAnsi : 0;
  run.exitInfo->attribute2 = type == kit::TerminalType::kAvatar ? bbsfiles::kAttr2Avatar : 0;
  run.log = test::LoginLog("Rir de Zezez", "020-1234567");
  run.script = Caller;
  run.WriteFiles();
  const std::string exitInfo = test::ReadFile(run.ExitInfoPath());

  // The whole session without a fault; the phases show in what went down the line.
  ASSERT_EQ(run.Run(), 4);
  const std::string whole = run.platform->sentToCaller();
  ASSERT_EQ(kit::KitView().session.terminal, type);
  EXPECT_EQ(CallContext.callerAreaCode, "010");  // the edit went through
  const std::size_t prompt = whole.find("Wat is het nieuwe netnummer");
  const std::size_t prices = whole.find("De prijzen van PTT Telecom");
  ASSERT_NE(prompt, std::string::npos);
  ASSERT_NE(prices, std::string::npos);
  ASSERT_LT(prompt, prices);
  ASSERT_GT(whole.size(), prices + 100);  // the box, the panel drawn again, the meter and the end

  // The last send hands the terminal back after Q: a drop there comes after the caller has left.
  const std::size_t handBack = run.platform->sends().size() >= 2 ? run.platform->sends().rbegin()[1].end : 0;
  ASSERT_LT(handBack, whole.size());
  for (long k = 0; k < static_cast<long>(whole.size()); ++k) {
    run.settings.failSendAfterBytes = k;
    const int code = run.Run();
    const std::string where =
        "line fails after byte " + std::to_string(k) + " of " + std::to_string(whole.size());
    if (static_cast<std::size_t>(k) >= handBack) {
      ASSERT_EQ(code, 4) << where;
      ASSERT_EQ(run.platform->sentToCaller(), whole.substr(0, static_cast<std::size_t>(k))) << where;
      ASSERT_EQ(test::ReadFile(run.ExitInfoPath()), exitInfo) << where;
      continue;
    }
    ASSERT_EQ(code, 0) << where;
    ASSERT_EQ(run.platform->sentToCaller(), whole.substr(0, static_cast<std::size_t>(k))) << where;
    ASSERT_TRUE(run.platform->restored()) << where;
    ASSERT_TRUE(run.platform->hungUp()) << where;
    ASSERT_EQ(test::ReadFile(run.ExitInfoPath()), exitInfo) << where;
    ASSERT_NE(run.Log().find(" BKZM Carrier lost.\r\n"), std::string::npos) << where;
    run.dir().Write("RA.LOG", *run.log);
  }
  run.settings.failSendAfterBytes = static_cast<long>(whole.size());  // the last byte gets through
  EXPECT_EQ(run.Run(), 4);
}

INSTANTIATE_TEST_SUITE_P(Terminals, FaultCarrierLoss,
                         testing::Values(kit::TerminalType::kAnsi, kit::TerminalType::kAvatar,
                                         kit::TerminalType::kPlain),
                         [](const testing::TestParamInfo<kit::TerminalType>& info) {
                           switch (info.param) {
                             case kit::TerminalType::kAnsi:
                               return std::string("Ansi");
                             case kit::TerminalType::kAvatar:
                               return std::string("Avatar");
                             case kit::TerminalType::kPlain:
                               break;
                           }
                           return std::string("Plain");
                         });

}  // namespace
