// A plain-text terminal in a test: a glass teletype of 80 columns that knows only CR, LF, BS (which moves
// the cursor one column left and erases nothing), BEL and printable characters, a space writing a
// blank. It cannot move up: every line feed adds a line below, and lines that scroll off the top of its
// screen are kept, so a test can read the whole printout. Code page 437 only; written from the
// behaviour of such terminals, apart from the kit's renderer:
//
//   test::TeletypeModel tty;
//   tty.Feed(bytes);
//   EXPECT_EQ(tty.Screen().back(), "tijd  : 14:30:15  online: 00:00:05");
//
// It counts what a plain renderer should never send (DecoderStats: other control bytes, LF without a
// CR before it) and wraps at column 80 as either kind of terminal does (WrapMode).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/terminal/screen_buffer.h"
#include "support/terminal_decoder.h"

namespace test {

class TeletypeModel {
 public:
  // The cursor starts at column 1 of an empty line, below `earlier` lines already on the terminal.
  explicit TeletypeModel(WrapMode wrap = WrapMode::kDeferred, std::vector<std::string> earlier = {});

  void Feed(std::string_view bytes);

  // Every line from the first, trailing blanks cut; the cursor is on the last.
  std::vector<std::string> Lines() const;
  // What a terminal of `rows` rows shows: the last `rows` lines.
  std::vector<std::string> Screen(int rows = kit::kRows) const;
  int cursorCol() const { return col_; }
  const DecoderStats& stats() const { return stats_; }

 private:
  void Print(char ch);
  void LineFeed();

  WrapMode wrap_;
  std::vector<std::string> lines_;  // each kit::kColumns wide
  int col_ = 1;
  bool pendingWrap_ = false;
  bool afterCr_ = false;
  DecoderStats stats_;
};

}  // namespace test
