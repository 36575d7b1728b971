// How to draw a large change of screen. Each plan is a few passes in order, each planned as the
// cheapest pass in reading order (screen_plan.h) from where the one before left the terminal, a cell
// of a later pass free in an earlier one; the plans are priced and the cheapest is taken. Either way
// the terminal ends up showing every cell as wanted.
//
// - One pass: each cell written once, in reading order.
// - Overdraw: the first pass paints long runs straight through the short stretches of other cells
//   between two runs of the same look (a text between two stretches of blocks of one colour), the
//   second writes those stretches over them. Painting through costs the stretch's cells (under AVATAR
//   nothing, a ^Y run costs three bytes whatever its length) and spares the attribute changes and
//   moves around it; writing the stretches afterwards costs their moves, while the texts of one colour
//   all over the screen share one attribute change. The first pass weighs what it leaves to the second.
// - A part at a time: the columns left of the column where the most rows change from one kind of cell
//   to another, then the rest (a sheet on the left, a panel on the right: each part in few attributes
//   instead of every row through all of them), each with or without its stretches left to a pass.
//
// Pricing a plan takes a pass or a few over the screen, about a millisecond each: fine for a first
// screen or a box, which is why small changes do not come here.
#pragma once

#include <vector>

#include "kit/terminal/screen_plan.h"

namespace kit {

// The passes to carry out in order (ApplyPlan); empty when no plan could be made (more attributes
// than a plan weighs).
std::vector<PassPlan> PlanRedraw(const TerminalEncoder& enc, const PlanCells& cells,
                                 const TerminalModel& model, TermCursor endAt);

}  // namespace kit
