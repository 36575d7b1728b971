// The renderer for a plain-text terminal, which has no cursor addressing and no colours: CR, CR LF and
// BS are its only moves (plain_encoder.h), so nothing once printed can be changed except on the line
// the cursor is on. It shows the kit's screen as a printout and one live line below it:
//
//  - After a clear (and at the first render) the screen is printed whole, row by row in reading order,
//    from the first row that holds a character to the last (an empty row between them as an empty
//    line); that printout is what the caller has of each row.
//  - A change to a printed row is shown on the live line, the line below the printout, rewritten in
//    place with CR, BS and re-sent characters. The live line holds a segment for each place of the
//    screen that differs from the printout: the run of text around the change on its row (words and
//    the label in front of a value, up to a gap of five cells of blanks or picture characters, which
//    show as blanks within a segment), joined by two blanks, in reading order, at most 79 columns.
//  - A change at more than two new places at once (a box over the screen, a list written anew), one
//    that does not fit, and printed text taken away from a row that still holds some, are printed
//    instead: their rows are printed again, over the live line first, and the live line goes on below
//    them. Segments already on the live line keep their places.
//  - While the program waits for a key, the text around the kit's cursor (a prompt and its field) is on
//    the live line with the terminal's cursor where the kit's is, so the caller sees what is typed and
//    Backspace takes it out again; at other times the cursor stays where the output ended.
//  - A hand-back ends the live line with CR LF, so the BBS goes on at the start of a fresh line.
//
// Characters go out as on every terminal (VisibleByte: control bytes never as control codes); the
// bells at the end of each render.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/terminal/line_renderer.h"
#include "kit/terminal/plain_encoder.h"

namespace kit {

class TeletypeRenderer final : public LineRenderer {
 public:
  explicit TeletypeRenderer(Charset charset);

  void Render(const ScreenState& state, std::string& out) override;
  void Invalidate() override;

 private:
  // Cells first to last of a row, as shown on the live line.
  struct Segment {
    int row = 0;
    int first = 0;
    int last = 0;
    bool atCursor = false;  // holds the kit's cursor while the program waits for a key
    bool erased = false;    // printed text that is now gone: only a new print of its row shows that
    int Width() const { return last - first + 1; }
  };
  // The segments of the current screen, and which of them go on the live line.
  struct LivePlan {
    std::vector<Segment> kept;
    std::vector<int> rowsToPrint;
  };

  void StartAfresh(std::string& out);
  std::vector<Segment> Segments(const ScreenState& state) const;
  LivePlan Plan(const std::vector<Segment>& segments) const;
  bool WasLive(const Segment& segment) const;
  void PrintRows(const ScreenState& state, const std::vector<int>& rows, std::string& out);
  void ShowLiveLine(const ScreenState& state, const std::vector<Segment>& kept, std::string& out);
  void EndLiveLine(std::string& out);

  // The live line's writes, in columns of `line` from 1.
  int WriteStretches(const std::string& want, const std::vector<std::pair<int, int>>& stretches,
                     const std::vector<int>& order, int cursorAfter, int& col, std::string* out) const;
  int Resend(int from, int to, const std::string& line, std::string* out) const;

  std::uint8_t Shown(const ScreenBuffer& screen, int col, int row) const {
    return enc_.Visible(screen.at(col, row).ch);
  }

  PlainEncoder enc_;
  // What the printout holds of each row (visible bytes), and whether the next render prints the whole
  // screen (nothing printed since a clear).
  ScreenBuffer printed_;
  bool printWhole_ = true;
  // The live line as the terminal shows it (visible bytes from column 1), the segments on it, and the
  // terminal's cursor column there; 0 when not known (before the first line, after Invalidate).
  std::string live_;
  std::vector<Segment> liveSegments_;
  int col_ = 0;

  std::uint32_t clearsSeen_ = 0;
  std::uint32_t bellsSeen_ = 0;
};

}  // namespace kit
