// DORINFOx.DEF read line by line: the names, the terminals and the ports as its writers put them.
#include "kit/bbsfiles/dorinfo_def.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/drop_file_text.h"

namespace {

using test::Clock;
using test::File;

using kit::DropFileFields;
using kit::TerminalType;

// The cases vary the two name lines, the graphics line and the port; the other lines stay the same
// and must read the same in each.
TEST(DorinfoReader, NamesTerminalsAndPorts) {
  struct Case {
    const char* what;
    std::string first, last, graphics, port;
    std::optional<std::string> name;
    std::optional<TerminalType> terminal;
    std::optional<bool> local;
  };
  // The two name lines are joined by a space, but the same word on both is given once and an empty
  // second line adds nothing. COM0 is a local login, another port number a caller, and COM without
  // a number leaves it open. Graphics 0 is plain, 1 and 2 are ANSI, and 3 is not known.
  const Case cases[] = {
      {"first and last name", "Rir", "de Zezez", "1", "COM1", "Rir de Zezez", TerminalType::kAnsi, false},
      {"the same word on both lines (ENiGMA)", "kees", "kees", "2", "COM1", "kees", TerminalType::kAnsi,
       false},
      {"one word, line 8 empty (Synchronet)", "RIR", "", "0", "COM0", "RIR", TerminalType::kPlain, true},
      {"no name", "", "", "3", "COM", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::map<int, std::string> lines = {{1, "De Zoemer BBS"}, {4, c.port}, {5, "38400 BAUD,N,8,1"},
                                              {7, c.first},         {8, c.last}, {9, "Amsterdam"},
                                              {10, c.graphics},     {11, "20"},  {12, "45"}};
    // A file with one more line than the twelve set here must give the same fields, so the reader
    // may not depend on the exact line count.
    for (int count : {12, 13}) {
      const DropFileFields f = kit::ReadDorinfo(File(lines, count));
      EXPECT_EQ(f.userName, c.name);
      EXPECT_EQ(f.terminal, c.terminal);
      EXPECT_EQ(f.localLogin, c.local);
      EXPECT_EQ(f.systemName, "De Zoemer BBS");
      EXPECT_EQ(f.location, "Amsterdam");
      EXPECT_EQ(f.lineSpeed, 38400);
      EXPECT_EQ(f.minutesLeft, 45);
    }
  }
}

}  // namespace
