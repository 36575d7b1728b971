// The telnet layer: an RFC 854 command parser that keeps its place between reads, and an RFC 1143
// option table for both directions.
#include "kit/line/telnet_line.h"

#include <array>
#include <string>

namespace kit {
namespace {

using namespace telnet;

constexpr std::int64_t kReplyTimeout = 10'000'000;  // a client that takes no reply for this long is gone
constexpr int kMaxRawReadsPerReceive = 16;          // reads of pure telnet commands taken in one Receive

// RFC 1143 option states. The door never asks to turn an option off, so WANTNO is not needed.
enum class OptionState : std::uint8_t { kNo, kYes, kWantYes };

struct Option {
  OptionState state = OptionState::kNo;
  bool refused = false;  // refused once already: later requests for it are not answered
};

bool DoorPerforms(std::uint8_t option) {  // options the door agrees to do itself (DO x -> WILL x)
  return option == kOptionEcho || option == kOptionSuppressGoAhead || option == kOptionBinary;
}
bool DoorAcceptsFromClient(std::uint8_t option) {  // options the client may do (WILL x -> DO x)
  return option == kOptionSuppressGoAhead || option == kOptionBinary;
}

// What the door does beyond taking the commands out of the input.
struct Behaviour {
  bool offerAtStart = false;      // WILL ECHO, WILL SGA, WILL BINARY, DO BINARY
  bool answer = false;            // replies to the peer's requests
  bool doubleAlways = false;      // every 255 doubled from the start
  bool doubleOnceTelnet = false;  // 255 doubled once the peer has sent a command
  bool nvtCrUntilBinary = false;  // a bare CR goes out as CR NUL until the door's BINARY is agreed
};

class TelnetLine final : public CallerLine {
 public:
  TelnetLine(std::unique_ptr<CallerLine> raw, Behaviour behaviour) : raw_(std::move(raw)), how_(behaviour) {
    if (how_.offerAtStart) {
      Offer(kOptionEcho);
      Offer(kOptionSuppressGoAhead);
      Offer(kOptionBinary);
      Ask(kOptionBinary);
      SendReplies();
    }
  }

  long Receive(std::uint8_t* buffer, std::size_t capacity) override {
    for (int read = 0; read < kMaxRawReadsPerReceive; ++read) {
      const long n = raw_->Receive(buffer, capacity);
      if (n <= 0) return n;
      const std::size_t kept = Filter(buffer, static_cast<std::size_t>(n));
      if (!SendReplies()) return kLineGone;
      if (kept > 0) return static_cast<long>(kept);
    }
    return 0;
  }

  bool Send(const std::uint8_t* data, std::size_t length, std::int64_t timeoutMicros) override {
    const bool doubling = how_.doubleAlways || (how_.doubleOnceTelnet && peerSpeaksTelnet_);
    const bool nvtCr = how_.nvtCrUntilBinary && ours_[kOptionBinary].state != OptionState::kYes;
    if (!doubling && !nvtCr) return raw_->Send(data, length, timeoutMicros);
    escaped_.clear();
    for (std::size_t i = 0; i < length; ++i) {
      const std::uint8_t b = data[i];
      escaped_.push_back(static_cast<char>(b));
      if (b == kIac && doubling) escaped_.push_back(static_cast<char>(kIac));
      if (b == '\r' && nvtCr && (i + 1 == length || data[i + 1] != '\n')) escaped_.push_back('\0');
    }
    return raw_->Send(reinterpret_cast<const std::uint8_t*>(escaped_.data()), escaped_.size(), timeoutMicros);
  }

  void Hangup() override { raw_->Hangup(); }

 private:
  enum class Parse : std::uint8_t { kData, kIac, kOption, kSub, kSubIac };

  void Queue(std::uint8_t verb, std::uint8_t option) {
    if (!how_.answer) return;  // the input filter says nothing
    replies_.push_back(static_cast<char>(kIac));
    replies_.push_back(static_cast<char>(verb));
    replies_.push_back(static_cast<char>(option));
  }

  void Offer(std::uint8_t option) {
    ours_[option].state = OptionState::kWantYes;
    Queue(kWill, option);
  }
  void Ask(std::uint8_t option) {
    theirs_[option].state = OptionState::kWantYes;
    Queue(kDo, option);
  }

  bool SendReplies() {
    if (replies_.empty()) return true;
    const bool sent =
        raw_->Send(reinterpret_cast<const std::uint8_t*>(replies_.data()), replies_.size(), kReplyTimeout);
    replies_.clear();
    return sent;
  }

  // The client asks the door to do `option` (DO) or not (DONT): the door's side of the option.
  void OnDoOrDont(bool enable, std::uint8_t option) {
    Option& o = ours_[option];
    if (enable) {
      if (o.state == OptionState::kYes) return;
      if (o.state == OptionState::kWantYes) {  // the answer to our offer
        o.state = OptionState::kYes;
      } else if (DoorPerforms(option)) {
        o.state = OptionState::kYes;
        Queue(kWill, option);
      } else if (!o.refused) {
        o.refused = true;
        Queue(kWont, option);
      }
    } else {
      if (o.state == OptionState::kYes) Queue(kWont, option);  // RFC 854: a disable is acknowledged
      o.state = OptionState::kNo;                              // WANTYES: our offer was refused
    }
  }

  // The client offers to do `option` (WILL) or says it will not (WONT): the client's side.
  void OnWillOrWont(bool enable, std::uint8_t option) {
    Option& o = theirs_[option];
    if (enable) {
      if (o.state == OptionState::kYes) return;
      if (o.state == OptionState::kWantYes) {
        o.state = OptionState::kYes;
      } else if (DoorAcceptsFromClient(option)) {
        o.state = OptionState::kYes;
        Queue(kDo, option);
      } else if (!o.refused) {
        o.refused = true;
        Queue(kDont, option);
      }
    } else {
      if (o.state == OptionState::kYes) Queue(kDont, option);
      o.state = OptionState::kNo;
    }
  }

  // Takes the telnet commands out of `data` in place; returns how many data bytes are left.
  std::size_t Filter(std::uint8_t* data, std::size_t length) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i) {
      const std::uint8_t b = data[i];
      switch (parse_) {
        case Parse::kData:
          if (b == kIac) {
            parse_ = Parse::kIac;
          } else {
            data[kept++] = b;
          }
          break;
        case Parse::kIac:
          Command(b, data, kept);
          break;
        case Parse::kOption:
          if (verb_ == kDo || verb_ == kDont) {
            OnDoOrDont(verb_ == kDo, b);
          } else {
            OnWillOrWont(verb_ == kWill, b);
          }
          parse_ = Parse::kData;
          break;
        case Parse::kSub:
          if (b == kIac) {
            parse_ = Parse::kSubIac;
          } else if (++subBytes_ > kMaxSubnegotiationBytes) {
            parse_ = Parse::kData;  // no IAC SE came: the rest is data again
            data[kept++] = b;
          }
          break;
        case Parse::kSubIac:
          if (b == kSe) {
            parse_ = Parse::kData;
          } else if (b == kIac) {
            parse_ = Parse::kSub;  // a doubled 255 inside the subnegotiation
            ++subBytes_;
          } else {
            Command(b, data, kept);  // IAC SE was lost: the subnegotiation ended before this command
          }
          break;
      }
    }
    return kept;
  }

  // The byte after an IAC.
  void Command(std::uint8_t b, std::uint8_t* data, std::size_t& kept) {
    parse_ = Parse::kData;
    peerSpeaksTelnet_ = true;
    if (b == kIac) {
      data[kept++] = kIac;  // a literal 255
    } else if (b == kWill || b == kWont || b == kDo || b == kDont) {
      verb_ = b;
      parse_ = Parse::kOption;
    } else if (b == kSb) {
      subBytes_ = 0;
      parse_ = Parse::kSub;
    }
    // NOP, GA, AYT, BRK, IP, AO, EC, EL, DM and a stray SE carry nothing for the door.
  }

  std::unique_ptr<CallerLine> raw_;
  const Behaviour how_;
  bool peerSpeaksTelnet_ = false;  // an IAC has come from the peer
  Parse parse_ = Parse::kData;
  std::uint8_t verb_ = 0;
  std::size_t subBytes_ = 0;
  std::array<Option, 256> ours_{};
  std::array<Option, 256> theirs_{};
  std::string replies_;  // replies gathered while filtering one read, sent after it
  std::string escaped_;  // Send's output, kept to reuse its storage
};

}  // namespace

std::unique_ptr<CallerLine> MakeTelnetLine(std::unique_ptr<CallerLine> raw, TelnetMode mode) {
  Behaviour how;
  switch (mode) {
    case TelnetMode::kOff:
      return raw;
    case TelnetMode::kFull:
      how.offerAtStart = true;
      how.answer = true;
      how.doubleAlways = true;
      how.nvtCrUntilBinary = true;
      break;
    case TelnetMode::kAnswer:
      how.answer = true;
      how.doubleOnceTelnet = true;
      break;
  }
  return std::make_unique<TelnetLine>(std::move(raw), how);
}

std::unique_ptr<CallerLine> MakeTelnetInputFilter(std::unique_ptr<CallerLine> raw) {
  return std::make_unique<TelnetLine>(std::move(raw), Behaviour{});
}

}  // namespace kit
