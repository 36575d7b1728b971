// The session starts at 14:58:50 on a Thursday for a local caller who logged in at 13:59:20, and is
// watched for 170 seconds (short of the kit's inactivity warning at three minutes): the seconds watched
// cross a minute and an hour of the time of day, an hour of the time online, and a new tick.
#include "bytes_bench.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "drawing_order.h"
#include "kit_writes.h"
#include "minimal_encoding.h"
#include "naive_renderer.h"
#include "sim_node.h"
#include "support/teletype_model.h"
#include "support/terminal_decoder.h"

namespace bench {
namespace {

using kit::Charset;
using kit::TerminalType;

constexpr double kWatchSeconds = 170;
constexpr int kLineSpeeds[] = {2400, 9600, 33600};

struct SessionRecord {
  std::string sent;
  std::vector<FlushPoint> points;
  // Kind::kWrites only: the program's writes before each of the kit's sleeps since the one before.
  std::vector<std::vector<KitWrite>> writesBefore;
};

// The door with the kit's renderer, the door with the naive renderer, or the door's writes recorded.
enum class Kind { kDoor, kNaive, kWrites };

// `pricesAt`: when the caller types P (seconds after the start), or 0 for never.
SessionRecord RunSession(const std::string& buildDir, TerminalType terminal, Kind kind, double seconds,
                         double pricesAt = 0) {
  test::SimDoor door;
  door.exitInfo->loginTime = "13:59";
  door.exitInfo->loginDate = "03-05-98";
  door.exitInfo->timeLimit = 600;
  MakeRemoteNode(door, buildDir, terminal);
  door.log = "+ 05 Mar 13:59:20 RA   Rir de Zezez (Amsterdam) logged in, node 1\r\n";
  door.settings.startWallMicros = kit::SimClock::MicrosAt(1998, 3, 5, 14, 58, 50);
  door.script = [seconds, pricesAt](kit::SimPlatform& sim) {
    if (pricesAt > 0) sim.CallerSendsAt(sim.AtSeconds(pricesAt), "P");
    sim.HangupAt(sim.AtSeconds(seconds + 0.5));
  };
  std::optional<RecordingPlatform> recorder;
  std::optional<WriteRecordingPlatform> writeRecorder;
  door.wrapPlatform = [&](kit::SimPlatform& sim) -> kit::Platform& {
    if (kind == Kind::kWrites) return writeRecorder.emplace(recorder.emplace(sim));
    return recorder.emplace(sim);
  };
  const Dialect dialect = terminal == TerminalType::kAvatar ? Dialect::kAvatar : Dialect::kAnsi;
  if (kind == Kind::kNaive) {
    door.options.callerRenderer = [dialect](kit::TerminalType, kit::Charset) {
      return std::make_unique<NaiveRenderer>(dialect);
    };
  }
  door.WriteFiles();
  door.Run();
  SessionRecord record{door.platform->sentToCaller(), recorder->points(), {}};
  if (record.points.empty()) throw std::runtime_error("the simulated door never waited");
  for (int k = 0; writeRecorder && k < static_cast<int>(record.points.size()); ++k) {
    record.writesBefore.push_back(writeRecorder->WritesBetweenWaits(k - 1, k));
  }
  return record;
}

// Whether `bytes`, played on the test terminal `start`, show `want` with the cursor at `cursor`.
bool Shows(const test::TerminalDecoder& start, const std::string& bytes, const kit::ScreenBuffer& want,
           Cursor cursor) {
  test::TerminalDecoder dec = start;
  dec.Feed(bytes);
  return test::ScreenDifference(dec.screen(), want, false).empty() && dec.cursorCol() == cursor.col &&
         dec.cursorRow() == cursor.row;
}

// The same from a fresh terminal, for both kinds of wrap at column 80.
bool ShowsFromScratch(TerminalType terminal, const std::string& bytes, const kit::ScreenBuffer& want,
                      Cursor cursor) {
  for (test::WrapMode wrap : {test::WrapMode::kImmediate, test::WrapMode::kDeferred}) {
    test::TerminalDecoder dec(terminal, Charset::kCp437, wrap);
    if (!Shows(dec, bytes, want, cursor)) return false;
  }
  return true;
}

std::string LineTimes(std::size_t bytes) {
  std::string text;
  for (int bps : kLineSpeeds) {
    if (!text.empty()) text += " / ";
    text += Fixed(static_cast<double>(bytes) * 10.0 / bps, 2);
  }
  return text + " s";
}

// Returns the bytes a second of the watched bill.
double MeasureTerminal(const std::string& buildDir, TerminalType terminal, ResultTable& table) {
  const Dialect dialect = terminal == TerminalType::kAvatar ? Dialect::kAvatar : Dialect::kAnsi;
  const std::string name = terminal == TerminalType::kAvatar ? "AVATAR" : "ANSI";
  const SessionRecord door = RunSession(buildDir, terminal, Kind::kDoor, kWatchSeconds);
  const SessionRecord naive = RunSession(buildDir, terminal, Kind::kNaive, 2);
  const SessionRecord written = RunSession(buildDir, terminal, Kind::kWrites, 2);

  // The whole bill: everything up to the kit's first sleep.
  const FlushPoint& bill = door.points.front();
  const kit::ScreenBuffer want = test::CallerView(bill.screen, Charset::kCp437);
  const Cursor billCursor{bill.cursorCol, bill.cursorRow};
  const std::string doorBill = door.sent.substr(0, bill.sentBytes);
  const std::string naiveBill = naive.sent.substr(0, naive.points.front().sentBytes);

  // The reference starts with the clear that any drawing of a fresh screen needs: ANSI must make the
  // background black first (the terminal's attribute is unknown) and CSI 2 J does not home the cursor on
  // every terminal; AVATAR's ^L sets attribute 3 and homes.
  TerminalView cleared;
  std::string prefix;
  if (dialect == Dialect::kAnsi) {
    AttrBytes(dialect, kUnknownAttr, kit::MakeAttr(7, 0), &prefix);
    cleared.attr = kit::MakeAttr(7, 0);
  } else {
    cleared.attr = kit::MakeAttr(3, 0);
    cleared.cursor = Cursor{1, 1};
  }
  ClearBytes(dialect, &prefix);
  cleared.screen.Fill(kit::Cell{' ', static_cast<std::uint8_t>(cleared.attr)});
  const Encoding reference = MinimalEncoding(dialect, cleared, want, billCursor);
  const std::string referenceBill = prefix + reference.data;

  // The program's own drawing order, from a terminal that shows nothing known: its first write is the
  // clear, which sends the same prefix.
  const Encoding drawn = DrawingOrderEncoding(dialect, nullptr, written.writesBefore.front(), billCursor);

  const bool doorShows = ShowsFromScratch(terminal, doorBill, want, billCursor);
  const bool referenceShows = ShowsFromScratch(terminal, referenceBill, want, billCursor) &&
                              static_cast<int>(reference.data.size()) == reference.bytes;
  const bool drawnShows = ShowsFromScratch(terminal, drawn.data, want, billCursor);
  const bool naiveShows = ShowsFromScratch(terminal, naiveBill, want, billCursor);
  auto ratioTo = [&](std::size_t bytes) {
    return static_cast<double>(doorBill.size()) / static_cast<double>(bytes);
  };
  const double ratio = ratioTo(referenceBill.size());
  const double drawnRatio = ratioTo(drawn.data.size());
  const double naiveRatio = static_cast<double>(naiveBill.size()) / static_cast<double>(referenceBill.size());
  table.Add({"Bill drawn, " + name + ": bytes / reading-order minimal",
             Fixed(ratio, 3) + " (" + std::to_string(doorBill.size()) + " / " +
                 std::to_string(referenceBill.size()) + " B)",
             "<= 1.00",
             "naive " + std::to_string(naiveBill.size()) + " B = " + Fixed(naiveRatio, 2) + "x minimal",
             doorShows && referenceShows ? AtMost(ratio, 1.0) : Verdict::kFallsShort});
  table.Add({"Bill drawn, " + name + ": bytes / drawing-order stream",
             Fixed(drawnRatio, 3) + " (" + std::to_string(doorBill.size()) + " / " +
                 std::to_string(drawn.data.size()) + " B)",
             "<= 1.00",
             "the program's " + std::to_string(written.writesBefore.front().size()) + " writes as they come",
             doorShows && drawnShows ? AtMost(drawnRatio, 1.0) : Verdict::kFallsShort});
  table.Add({"Bill on the line at 2400 / 9600 / 33600 bps, " + name, LineTimes(doorBill.size()), "-",
             "naive " + LineTimes(naiveBill.size()) + "; minimal " + LineTimes(referenceBill.size()),
             Verdict::kInfo});
  if (dialect == Dialect::kAnsi) {
    table.Note(name +
               ": the door's bytes include its device-attributes request (ESC [ c, 3 B) before the bill");
  }
  if (!doorShows)
    table.Note(name + ": the door's bytes for the bill do NOT show the kit's screen on a test terminal");
  if (!referenceShows) table.Note(name + ": the reference encoding does NOT show the bill (reference fault)");
  if (!drawnShows) table.Note(name + ": the drawing-order stream does NOT show the bill (reference fault)");
  if (!naiveShows) table.Note(name + ": the naive renderer's bytes do NOT show the bill (naive fault)");

  // Every later wake-up: the door's bytes against the reference for the same change.
  test::TerminalDecoder dec(terminal, Charset::kCp437, test::WrapMode::kDeferred);
  dec.Feed(doorBill);
  std::size_t doorSum = 0, referenceSum = 0;
  int seconds = 0;
  double worst = 0;
  bool allShown = true;
  for (std::size_t k = 1; k < door.points.size(); ++k) {
    const FlushPoint& p = door.points[k];
    const std::string bytes =
        door.sent.substr(door.points[k - 1].sentBytes, p.sentBytes - door.points[k - 1].sentBytes);
    const kit::ScreenBuffer next = test::CallerView(p.screen, Charset::kCp437);
    const test::TerminalDecoder before = dec;
    TerminalView shown{dec.screen(), Cursor{dec.cursorCol(), dec.cursorRow()}, dec.attr() & 0x7F};
    dec.Feed(bytes);
    const Cursor cursor{p.cursorCol, p.cursorRow};
    allShown = allShown && test::ScreenDifference(dec.screen(), next, false).empty() &&
               dec.cursorCol() == cursor.col && dec.cursorRow() == cursor.row;
    if (bytes.empty()) continue;
    const Encoding step = MinimalEncoding(dialect, shown, next, cursor);
    allShown = allShown && Shows(before, step.data, next, cursor);
    doorSum += bytes.size();
    referenceSum += static_cast<std::size_t>(step.bytes);
    worst = std::max(worst, static_cast<double>(bytes.size()) / std::max(step.bytes, 1));
    ++seconds;
  }
  const double steady =
      referenceSum == 0 ? 0 : static_cast<double>(doorSum) / static_cast<double>(referenceSum);
  table.Add({"Watched bill, each second, " + name + ": bytes / minimal",
             Fixed(steady, 3) + " overall, worst second " + Fixed(worst, 3), "<= 1.10",
             "minimal " + Fixed(static_cast<double>(referenceSum) / std::max(seconds, 1), 1) + " B/s",
             allShown && seconds > 0 ? AtMost(worst, 1.10) : Verdict::kFallsShort});
  table.Note(name + " watched bill: " + std::to_string(seconds) + " wake-ups with output, " +
             std::to_string(doorSum) + " B sent, minimal " + std::to_string(referenceSum) + " B" +
             (allShown ? "; every step decoded to the kit's screen"
                       : "; a step did NOT decode to the kit's screen"));
  return static_cast<double>(doorSum) / std::max(seconds, 1);
}

// The price box over the bill's panel: a redraw of a large region. The door's bytes from the sleep
// before the caller's P to the sleep in which the box waits for a key, against both references for the
// same change, from what the terminal showed.
void MeasurePriceBox(const std::string& buildDir, TerminalType terminal, ResultTable& table) {
  const Dialect dialect = terminal == TerminalType::kAvatar ? Dialect::kAvatar : Dialect::kAnsi;
  const std::string name = terminal == TerminalType::kAvatar ? "AVATAR" : "ANSI";
  constexpr double kPricesAt = 3.5;
  const SessionRecord door = RunSession(buildDir, terminal, Kind::kDoor, 6, kPricesAt);
  const SessionRecord written = RunSession(buildDir, terminal, Kind::kWrites, 6, kPricesAt);
  auto boxShown = [](const FlushPoint& p) {
    const std::string heading = "De prijzen van PTT Telecom";
    for (std::size_t k = 0; k < heading.size(); ++k) {
      if (p.screen.at(53 + static_cast<int>(k), 12).ch != static_cast<std::uint8_t>(heading[k])) return false;
    }
    return true;
  };
  std::size_t k = 1;
  while (k < door.points.size() && !boxShown(door.points[k])) ++k;
  if (k == door.points.size() || written.points.size() <= k || !boxShown(written.points[k])) {
    table.Note(name + " price box: the box was NOT shown in the session");
    return;
  }
  test::TerminalDecoder before(terminal, Charset::kCp437, test::WrapMode::kDeferred);
  before.Feed(door.sent.substr(0, door.points[k - 1].sentBytes));
  const TerminalView shown{before.screen(), Cursor{before.cursorCol(), before.cursorRow()},
                           before.attr() & 0x7F};
  const FlushPoint& box = door.points[k];
  const kit::ScreenBuffer want = test::CallerView(box.screen, Charset::kCp437);
  const Cursor cursor{box.cursorCol, box.cursorRow};
  const std::string bytes =
      door.sent.substr(door.points[k - 1].sentBytes, box.sentBytes - door.points[k - 1].sentBytes);
  const Encoding reference = MinimalEncoding(dialect, shown, want, cursor);
  const Encoding drawn = DrawingOrderEncoding(dialect, &shown, written.writesBefore[k], cursor);
  bool allShow = true;
  for (test::WrapMode wrap : {test::WrapMode::kImmediate, test::WrapMode::kDeferred}) {
    test::TerminalDecoder start(terminal, Charset::kCp437, wrap);
    start.Feed(door.sent.substr(0, door.points[k - 1].sentBytes));
    allShow = allShow && Shows(start, bytes, want, cursor) && Shows(start, reference.data, want, cursor) &&
              Shows(start, drawn.data, want, cursor);
  }
  const double ratio = static_cast<double>(bytes.size()) / std::max(reference.bytes, 1);
  const double drawnRatio = static_cast<double>(bytes.size()) / std::max(drawn.bytes, 1);
  table.Add({"Price box drawn, " + name + ": bytes / reading-order minimal, / drawing order",
             Fixed(ratio, 3) + ", " + Fixed(drawnRatio, 3) + " (" + std::to_string(bytes.size()) + " / " +
                 std::to_string(reference.bytes) + ", " + std::to_string(drawn.bytes) + " B)",
             "<= 1.00 each", "the program's " + std::to_string(written.writesBefore[k].size()) + " writes",
             allShow ? AtMost(std::max(ratio, drawnRatio), 1.0) : Verdict::kFallsShort});
  if (!allShow) table.Note(name + " price box: a stream does NOT show the box on both kinds of terminal");
}

// Row `row` of a screen as a plain terminal prints it, and a run of its text as the live line shows it
// (picture cells as blanks).
std::string PrintedRow(const kit::ScreenBuffer& screen, int row) {
  std::string text;
  for (int col = 1; col <= kit::kColumns; ++col) text.push_back(static_cast<char>(screen.at(col, row).ch));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}
std::string LiveText(const kit::ScreenBuffer& screen, int row, int first, int last) {
  std::string text;
  for (int col = first; col <= last; ++col) {
    const std::uint8_t ch = screen.at(col, row).ch;
    text.push_back(static_cast<char>(ch >= 0xB0 && ch <= 0xDF ? ' ' : ch));
  }
  return text;
}

// A plain caller has no reference encoding to be held to: the bill is printed once, and each second
// rewrites the live line in place. The figure is the bytes a second against the ANSI caller's.
void MeasurePlain(const std::string& buildDir, double ansiBytesPerSecond, ResultTable& table) {
  const SessionRecord door = RunSession(buildDir, TerminalType::kPlain, Kind::kDoor, kWatchSeconds);
  const FlushPoint& bill = door.points.front();
  const kit::ScreenBuffer billScreen = test::CallerView(bill.screen, Charset::kCp437);
  test::TeletypeModel tty;
  tty.Feed(door.sent.substr(0, bill.sentBytes));
  // The printout: a fresh line, then the rows from the first that holds a character to the last, and
  // the cursor below.
  std::vector<std::string> want = {""};
  int firstUsed = 0;
  int lastUsed = 0;
  for (int row = 1; row <= kit::kRows; ++row) {
    if (PrintedRow(billScreen, row).empty()) continue;
    if (firstUsed == 0) firstUsed = row;
    lastUsed = row;
  }
  for (int row = firstUsed; row <= lastUsed; ++row) want.push_back(PrintedRow(billScreen, row));
  want.push_back("");
  const bool billShown = tty.Lines() == want && tty.cursorCol() == 1 && tty.stats().strayControls == 0;
  table.Add({"Bill drawn, plain: bytes", std::to_string(bill.sentBytes) + " B", "-",
             "the screen printed row by row, " + std::to_string(lastUsed - firstUsed + 1) + " rows",
             Verdict::kInfo});
  if (!billShown) table.Note("plain: the door's bytes for the bill do NOT print the kit's rows");

  // Each wake-up: the live line must end up holding the time and the time online as the kit has them.
  std::size_t sum = 0;
  int seconds = 0;
  bool allShown = true;
  for (std::size_t k = 1; k < door.points.size(); ++k) {
    const FlushPoint& p = door.points[k];
    tty.Feed(door.sent.substr(door.points[k - 1].sentBytes, p.sentBytes - door.points[k - 1].sentBytes));
    const kit::ScreenBuffer screen = test::CallerView(p.screen, Charset::kCp437);
    const std::string live = tty.Lines().back();
    allShown = allShown && live.find(LiveText(screen, 14, 12, 27)) == 0 &&
               live.find(LiveText(screen, 16, 12, 27)) != std::string::npos;
    if (p.sentBytes == door.points[k - 1].sentBytes) continue;
    sum += p.sentBytes - door.points[k - 1].sentBytes;
    ++seconds;
  }
  allShown = allShown && tty.stats().strayControls == 0 && tty.stats().loneLineFeeds == 0 &&
             tty.Lines().size() == want.size();
  const double perSecond = static_cast<double>(sum) / std::max(seconds, 1);
  const double ratio = perSecond / ansiBytesPerSecond;
  table.Add({"Watched bill, each second, plain: bytes / ANSI's",
             Fixed(ratio, 2) + " (" + Fixed(perSecond, 1) + " B/s)", "<= 1.50",
             "ANSI " + Fixed(ansiBytesPerSecond, 1) + " B/s",
             allShown && seconds > 0 ? AtMost(ratio, 1.50) : Verdict::kFallsShort});
  table.Note("plain watched bill: " + std::to_string(seconds) + " wake-ups with output, " +
             std::to_string(sum) + " B sent, all on the one live line" +
             (allShown ? "; every step showed the kit's time and time online"
                       : "; a step did NOT show the kit's time and time online"));
}

}  // namespace

void RunBytesBench(const std::string& buildDir, ResultTable& table) {
  const double ansiBytesPerSecond = MeasureTerminal(buildDir, TerminalType::kAnsi, table);
  MeasureTerminal(buildDir, TerminalType::kAvatar, table);
  MeasurePriceBox(buildDir, TerminalType::kAnsi, table);
  MeasurePriceBox(buildDir, TerminalType::kAvatar, table);
  MeasurePlain(buildDir, ansiBytesPerSecond, table);
}

}  // namespace bench
