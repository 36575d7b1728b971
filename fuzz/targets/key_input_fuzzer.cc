// The caller's bytes on their way to keys: a telnet layer (a socket on which the door is a full telnet
// end, a socket a BBS handed over, or standard input's filter of a BBS's telnet replies) or none (a
// pty), then the key decoder, with the input cut into pieces that arrive at moments the fuzzer chooses
// (each piece: a byte with its length, 0 to 63, and the pause before it, 0, 10, 100 or 400 ms around
// the decoder's 150 ms Escape pause; then the bytes). The first byte chooses the layer.
//
// The same bytes fed one at a time at the same moments must give the same data, replies and keys: a
// command or a sequence split across reads decodes as a whole. The keys are keys (never a 0 or a 10
// character, never an extended key without a scan code); the replies are whole telnet commands, at most
// one per request received, so that no request, however often repeated, makes the door loop; the
// input filter answers nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "kit/line/telnet_line.h"
#include "kit/terminal/input_decoder.h"
#include "kit/terminal/keys.h"
#include "support/fuzz_check.h"
#include "support/fuzz_input.h"

namespace {

constexpr std::int64_t kPauses[] = {0, 10'000, 100'000, 400'000};

struct Piece {
  std::int64_t at;
  std::string bytes;
};

enum class Layer { kNone, kFullTelnet, kAnswerTelnet, kInputFilter };

// A raw socket that hands out one queued piece per read and records what is sent.
class QueuedLine final : public kit::CallerLine {
 public:
  QueuedLine(std::deque<std::string>& reads, std::string& sent) : reads_(reads), sent_(sent) {}
  long Receive(std::uint8_t* buffer, std::size_t capacity) override {
    if (reads_.empty()) return 0;
    std::string& next = reads_.front();
    const std::size_t n = std::min(capacity, next.size());
    std::copy_n(next.data(), n, buffer);
    next.erase(0, n);
    if (next.empty()) reads_.pop_front();
    return static_cast<long>(n);
  }
  bool Send(const std::uint8_t* data, std::size_t length, std::int64_t) override {
    sent_.append(reinterpret_cast<const char*>(data), length);
    return true;
  }
  void Hangup() override {}

 private:
  std::deque<std::string>& reads_;
  std::string& sent_;
};

struct Outcome {
  std::string data;     // what the telnet layer let through
  std::string replies;  // what it answered, after its opening offer
  std::vector<kit::Key> keys;
};

void Drain(kit::KeyQueue& queue, std::vector<kit::Key>& keys) {
  kit::Key key;
  while (queue.Pop(key)) keys.push_back(key);
}

// Feeds the pieces, each cut into reads of `readSize` bytes (0: whole).
Outcome Decode(const std::vector<Piece>& pieces, Layer layer, std::size_t readSize) {
  Outcome out;
  std::deque<std::string> reads;
  std::string sent;
  std::unique_ptr<kit::CallerLine> line;
  const bool telnet = layer != Layer::kNone;
  auto raw = std::make_unique<QueuedLine>(reads, sent);
  if (layer == Layer::kInputFilter) {
    line = kit::MakeTelnetInputFilter(std::move(raw));
  } else if (telnet) {
    line = kit::MakeTelnetLine(
        std::move(raw), layer == Layer::kFullTelnet ? kit::TelnetMode::kFull : kit::TelnetMode::kAnswer);
    sent.clear();  // the opening offer
  }
  kit::InputDecoder decoder(kit::InputDecoder::DelKey::kAsTheTerminalSays);  // the caller's
  kit::KeyQueue queue;
  std::int64_t now = 0;
  for (const Piece& piece : pieces) {
    now = piece.at;
    decoder.Expire(now, queue);
    Drain(queue, out.keys);
    for (std::size_t i = 0; i < piece.bytes.size(); i += readSize == 0 ? piece.bytes.size() : readSize) {
      reads.push_back(piece.bytes.substr(i, readSize == 0 ? std::string::npos : readSize));
    }
    if (!telnet) {
      for (const std::string& r : reads) {
        decoder.Feed(reinterpret_cast<const std::uint8_t*>(r.data()), r.size(), now, queue);
        Drain(queue, out.keys);
        out.data += r;
      }
      reads.clear();
      continue;
    }
    std::uint8_t buffer[4096];
    while (!reads.empty()) {
      const long n = line->Receive(buffer, sizeof buffer);
      if (n <= 0) continue;
      decoder.Feed(buffer, static_cast<std::size_t>(n), now, queue);
      Drain(queue, out.keys);
      out.data.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
  }
  decoder.Expire(now + 10'000'000, queue);
  Drain(queue, out.keys);
  out.replies = sent;
  return out;
}

// Telnet option requests (IAC WILL/WONT/DO/DONT x) in the raw input, counted as the parser counts
// them: outside subnegotiations, IAC IAC being data.
int OptionRequests(const std::string& raw) {
  int requests = 0;
  for (std::size_t i = 0; i + 2 < raw.size(); ++i) {
    if (static_cast<std::uint8_t>(raw[i]) != 255) continue;
    const auto verb = static_cast<std::uint8_t>(raw[i + 1]);
    if (verb >= 251 && verb <= 254) {
      ++requests;
      i += 2;  // the option byte, whatever it is, belongs to the request
    } else {
      ++i;  // the byte after an IAC never starts another command
    }
  }
  return requests;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::FuzzInput in(data, size);
  const Layer layer = static_cast<Layer>(in.Byte() % 4);
  std::vector<Piece> pieces;
  std::string raw;
  std::int64_t at = 1'000'000;
  while (!in.empty()) {
    const std::uint8_t header = in.Byte();
    at += kPauses[header >> 6];
    pieces.push_back({at, std::string(in.Take(header & 0x3F))});
    raw += pieces.back().bytes;
  }

  const Outcome split = Decode(pieces, layer, 0);
  const Outcome single = Decode(pieces, layer, 1);
  FUZZ_CHECK(split.data == single.data, "telnet data depends on how the reads were cut");
  FUZZ_CHECK(split.replies == single.replies, "telnet replies depend on how the reads were cut");
  FUZZ_CHECK(split.keys == single.keys,
             "keys depend on how the reads were cut: " + std::to_string(split.keys.size()) + " against " +
                 std::to_string(single.keys.size()));

  for (const kit::Key& key : split.keys) {
    FUZZ_CHECK(key.code != 10, "a line feed came through as a key");
    FUZZ_CHECK(!key.extended() || key.scan != 0, "an extended key without a scan code");
  }
  FUZZ_CHECK(split.keys.size() <= split.data.size(), "more keys than bytes");
  if (layer == Layer::kInputFilter) FUZZ_CHECK(split.replies.empty(), "the input filter answered");
  if (layer != Layer::kNone) {
    FUZZ_CHECK(split.replies.size() % 3 == 0, "a reply that is not a whole option command");
    for (std::size_t i = 0; i < split.replies.size(); i += 3) {
      const auto iac = static_cast<std::uint8_t>(split.replies[i]);
      const auto verb = static_cast<std::uint8_t>(split.replies[i + 1]);
      FUZZ_CHECK(iac == 255 && verb >= 251 && verb <= 254, "a reply that is not an option command");
    }
    const int replies = static_cast<int>(split.replies.size() / 3);
    FUZZ_CHECK(replies <= OptionRequests(raw),
               "more replies (" + std::to_string(replies) + ") than requests");
  }
  return 0;
}
