// CHAIN.TXT read line by line: the remote flag, the login second and the rest of its lines.
#include "kit/bbsfiles/chain_txt.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/drop_file_text.h"

namespace {

using test::Clock;
using test::File;

using kit::DropFileClock;
using kit::DropFileFields;
using kit::TerminalType;

// Each case names only the lines it is about, and the loop adds the names and the terminal line
// that all cases share. An expected std::nullopt means the reader must leave that field unset,
// which is not the same as false or zero.
TEST(ChainTxtReader, ReadsTheRemoteFlagAndTheLoginSecond) {
  struct Case {
    const char* what;
    std::map<int, std::string> lines;
    std::optional<bool> local;
    std::optional<DropFileClock> login;
    std::optional<int> minutes;
  };
  const Case cases[] = {
      {"WWIV's remote caller",
       {{15, "1"}, {16, "    3600.00"}, {24, "50612"}, {25, "125"}},
       false,
       Clock(14, 3, 32, false),
       60},
      {"a local login", {{15, "0"}, {24, "61"}, {25, "0"}}, true, Clock(0, 1, 1, false), std::nullopt},
      {"0 and 0: no login time", {{15, "1"}, {24, "0"}, {25, "0"}}, false, std::nullopt, std::nullopt},
      {"midnight, on for 7 seconds",
       {{24, "0"}, {25, "7"}},
       std::nullopt,
       Clock(0, 0, 0, false),
       std::nullopt},
      {"a second beyond the day", {{24, "86400"}, {25, "7"}}, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<int, std::string> lines = c.lines;
    lines[2] = "Rir";
    lines[3] = "Rir de Zezez";
    lines[14] = "1";
    lines[22] = "De Zoemer BBS";
    // LF line ends, but CR LF after line 20, as WWIV writes them.
    std::string text;
    // A line that no case sets is written empty, so the lines after it keep their numbers. The one
    // CR LF among LF ends would leave a stray CR, or shift the later lines by one, in a reader
    // that settles on a single line end.
    for (int n = 1; n <= 32; ++n) text += (lines.count(n) ? lines[n] : "") + (n == 20 ? "\r\n" : "\n");
    const DropFileFields f = kit::ReadChainTxt(text);
    EXPECT_EQ(f.userName, "Rir de Zezez");
    EXPECT_EQ(f.systemName, "De Zoemer BBS");
    EXPECT_EQ(f.terminal, TerminalType::kAnsi);
    EXPECT_EQ(f.localLogin, c.local);
    EXPECT_EQ(f.loginTime, c.login);
    EXPECT_EQ(f.minutesLeft, c.minutes);
  }
  EXPECT_EQ(kit::ReadChainTxt(File({{2, "Rir"}}, 30)).userName, "Rir");  // the alias where 3 is empty
}

}  // namespace
