// A caller's terminal that answers the device-attributes request (ESC [ c) as real terminals do: each
// time a send to the caller holds the request, the answer's pieces arrive on the line, each at its
// delay after that send. It wraps the simulated machine of a test::SimDoor run, which scripts the rest
// of the caller; an answer of no pieces is a terminal that answers nothing.
//
//   test::AnsweringTerminal terminal({{20'000, "\x1b[=67;84;101;114;109;1;332c"}});
//   door.wrapPlatform = terminal.Wrapper();
//   door.Run();
//   EXPECT_EQ(terminal.requests(), 1);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/line/sim_platform.h"

namespace test {

class AnsweringTerminal {
 public:
  struct Piece {
    std::int64_t afterMicros;  // after the send that held the request
    std::string bytes;
  };

  // SyncTERM 1.10a and an xterm, as they answer.
  static std::string CtermAnswer() { return "\x1b[=67;84;101;114;109;1;332c"; }
  static std::string VtAnswer() { return "\x1b[?1;2c"; }

  explicit AnsweringTerminal(std::vector<Piece> answer);
  ~AnsweringTerminal();

  // For SimDoor::wrapPlatform: the terminal on each new simulated machine.
  std::function<kit::Platform&(kit::SimPlatform&)> Wrapper();
  // The requests the last run sent.
  int requests() const { return requests_; }

 private:
  class Machine;
  std::vector<Piece> answer_;
  std::unique_ptr<Machine> machine_;
  int requests_ = 0;
};

}  // namespace test
