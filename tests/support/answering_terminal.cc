/*
 * Wrapper puts a Machine around each run's simulator, and the Machine hands the door a WatchedLine
 * instead of the simulator's own line. Its Send looks for ESC [ c, counts it and schedules the
 * answer, then passes the bytes on unchanged. The Machine refers back to the AnsweringTerminal,
 * which must outlive the run.
 */
#include "support/answering_terminal.h"

#include <string_view>
#include <utility>

#include "support/forwarding_platform.h"

namespace test {

// The simulated machine with its line looked at on the way out.
class AnsweringTerminal::Machine final : public ForwardingPlatform {
 public:
  Machine(AnsweringTerminal& owner, kit::SimPlatform& sim)
      : ForwardingPlatform(sim), line_(owner, sim), sim_(sim) {}

  // With no line in the simulator the door must see none either, as WatchedLine dereferences
  // sim_.Line() unchecked.
  kit::CallerLine* Line() override { return sim_.Line() != nullptr ? &line_ : nullptr; }

 private:
  class WatchedLine final : public kit::CallerLine {
   public:
    WatchedLine(AnsweringTerminal& owner, kit::SimPlatform& sim) : owner_(owner), sim_(sim) {}
    long Receive(std::uint8_t* buffer, std::size_t capacity) override {
      return sim_.Line()->Receive(buffer, capacity);
    }
    bool Send(const std::uint8_t* data, std::size_t length, std::int64_t timeoutMicros) override {
      const std::string_view sent(reinterpret_cast<const char*>(data), length);
      for (std::size_t at = sent.find("\x1b[c"); at != std::string_view::npos;
           at = sent.find("\x1b[c", at + 1)) {
        ++owner_.requests_;
        // Each delay counts from now, not from the piece before; two requests in one send queue
        // the answer twice.
        for (const Piece& piece : owner_.answer_)
          sim_.CallerSendsAt(sim_.Now() + piece.afterMicros, piece.bytes);
      }
      return sim_.Line()->Send(data, length, timeoutMicros);
    }
    void Hangup() override { sim_.Line()->Hangup(); }

   private:
    AnsweringTerminal& owner_;
    kit::SimPlatform& sim_;
  };

  WatchedLine line_;
  kit::SimPlatform& sim_;
};

AnsweringTerminal::AnsweringTerminal(std::vector<Piece> answer) : answer_(std::move(answer)) {}
// Defined here because unique_ptr needs the complete Machine to delete it.
AnsweringTerminal::~AnsweringTerminal() = default;

std::function<kit::Platform&(kit::SimPlatform&)> AnsweringTerminal::Wrapper() {
  return [this](kit::SimPlatform& sim) -> kit::Platform& {
    requests_ = 0;
    machine_ = std::make_unique<Machine>(*this, sim);
    return *machine_;
  };
}

}  // namespace test
