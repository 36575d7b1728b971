#include "ra_log_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <random>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kFirst[] = {"Jan",  "Piet", "Kees", "Anne",  "Els",   "Henk", "Joop",  "Marij",
                                  "Bert", "Wim",  "Ria",  "Sjaak", "Truus", "Guus", "Fenna", "Daan"};
constexpr const char* kLast[] = {"Modaal", "de Vries", "Jansen",   "Bakker",   "Visser", "Smit",
                                 "Meijer", "de Boer",  "Mulder",   "de Groot", "Bos",    "Vos",
                                 "Peters", "Hendriks", "van Dijk", "Dekker"};
constexpr const char* kPlaces[] = {"Utrecht", "Amsterdam", "Rotterdam",  "Den Haag",
                                   "Zwolle",  "Groningen", "Maastricht", "Hilversum"};
constexpr const char* kFiles[] = {"PKZ204G.EXE",  "ARJ241A.EXE",  "NODELIST.Z45", "DOOM1_9S.ZIP",
                                  "TELIX322.ZIP", "QMODEM45.ZIP", "RA262.ZIP",    "FDN_0410.LZH"};

class Writer {
 public:
  explicit Writer(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error("cannot create " + path);
    buffer_.reserve(kBuffer + 4096);
  }
  ~Writer() {
    if (fd_ >= 0) ::close(fd_);
  }
  void Add(const std::string& line) {
    buffer_ += line;
    written_ += static_cast<std::int64_t>(line.size());
    if (buffer_.size() >= kBuffer) Flush();
  }
  void Finish() {
    Flush();
    if (fdatasync(fd_) != 0 || ::close(fd_) != 0) throw std::runtime_error("cannot flush the log");
    fd_ = -1;
  }
  std::int64_t written() const { return written_; }

 private:
  static constexpr std::size_t kBuffer = 8 << 20;
  void Flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n <= 0) throw std::runtime_error("cannot write the log");
      done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
  }
  int fd_ = -1;
  std::string buffer_;
  std::int64_t written_ = 0;
};

void Two(std::string& out, int n) {
  out.push_back(static_cast<char>('0' + n / 10));
  out.push_back(static_cast<char>('0' + n % 10));
}

// "+ 05 Mar 14:05:37 RA   " : the mark, the day and month, the time at position 10.
std::string Stamp(char mark, const std::tm& t) {
  std::string s;
  s.push_back(mark);
  s.push_back(' ');
  Two(s, t.tm_mday);
  s.push_back(' ');
  s += kMonths[t.tm_mon];
  s.push_back(' ');
  Two(s, t.tm_hour);
  s.push_back(':');
  Two(s, t.tm_min);
  s.push_back(':');
  Two(s, t.tm_sec);
  s += " RA   ";
  return s;
}

class LogLines {
 public:
  explicit LogLines(const RaLogShape& shape) : shape_(shape), random_(19980305) {
    std::tm start{};
    start.tm_year = 2021 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 4;
    clock_ = timegm(&start);
  }

  // The next ordinary line: `bias` below 0 asks for a shorter one, above 0 for a longer one.
  std::string Next(int bias) {
    const std::time_t before = clock_;
    clock_ += static_cast<std::time_t>(random_() % 10);
    if (clock_ / 86400 != before / 86400) return Heading();
    const std::tm t = Now();
    const unsigned kind = static_cast<unsigned>(random_() % 100);
    std::string text;
    char mark = ':';
    if (kind < 12) {
      mark = '+';
      text =
          Name() + " (" + kPlaces[random_() % 8] + ") logged in, node " + std::to_string(1 + random_() % 4);
    } else if (kind < 22) {
      text = "Calling from 0" + std::to_string(10 + random_() % 90) + "-" +
             std::to_string(1000000 + random_() % 9000000) + ", " +
             std::to_string(2400 * (1 + random_() % 6)) + " baud";
    } else if (kind < 32) {
      mark = '+';
      text = Name() + " off-line, " + std::to_string(1 + random_() % 59) + " minutes online";
    } else if (kind < 55) {
      mark = '>';
      text =
          "Read message #" + std::to_string(random_() % 40000) + " in area " + std::to_string(random_() % 40);
    } else if (kind < 70) {
      mark = '>';
      text = std::string("Download: ") + kFiles[random_() % 8];
    } else if (kind < 80) {
      text = "Connect " + std::to_string(2400 * (1 + random_() % 16));
    } else if (kind < 90) {
      text = std::string("Menu ") + std::to_string(random_() % 12);
    } else if (kind < 95) {
      mark = '!';
      text = "Carrier lost";
    } else {
      text = "Executing door BKZOEMER.EXE";
    }
    // A caller now and then is this call's caller, on an earlier day; some of those at the same minute.
    if (!loggedIn_ && random_() % 2000 == 0) {
      mark = '+';
      std::tm same = t;
      if (random_() % 4 == 0) {
        same.tm_hour = std::stoi(shape_.loginTime.substr(0, 2));
        same.tm_min = std::stoi(shape_.loginTime.substr(3, 2));
      }
      return Fit(Stamp(mark, same) + shape_.caller + " (Amsterdam) logged in, node 2", bias);
    }
    return Fit(Stamp(mark, t) + text, bias);
  }

  // This call's login line, at the login minute of the next day that has one in the future.
  std::string Login() {
    std::tm t = Now();
    const int hour = std::stoi(shape_.loginTime.substr(0, 2));
    const int minute = std::stoi(shape_.loginTime.substr(3, 2));
    loggedIn_ = true;  // from here on the log holds this call only
    clock_ += 86400 - (t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec) + hour * 3600 + minute * 60 +
              std::stoi(shape_.loginSeconds);
    return Stamp('+', Now()) + shape_.caller + " (Amsterdam) logged in, node 1\r\n";
  }

 private:
  std::tm Now() const {
    std::tm t{};
    gmtime_r(&clock_, &t);
    return t;
  }
  std::string Name() { return std::string(kFirst[random_() % 16]) + " " + kLast[random_() % 16]; }
  std::string Heading() {
    const std::tm t = Now();
    std::string s = "----------  ";
    s += kDays[t.tm_wday];
    s.push_back(' ');
    Two(s, t.tm_mday);
    s.push_back(' ');
    s += kMonths[t.tm_mon];
    s += ' ';
    s += std::to_string(t.tm_year + 1900);
    s += ", RemoteAccess 2.62\r\n";
    return s;
  }
  // Trims or pads the text by a few characters so that the file keeps to its size.
  static std::string Fit(std::string line, int bias) {
    if (bias < 0 && line.size() > 40) line.erase(line.size() - static_cast<std::size_t>(std::min(-bias, 8)));
    if (bias > 0) line.append(static_cast<std::size_t>(std::min(bias, 8)), ' ');
    line += "\r\n";
    return line;
  }

  const RaLogShape& shape_;
  std::mt19937_64 random_;
  std::time_t clock_ = 0;
  bool loggedIn_ = false;
};

// The busy log's lines: "2021-01-04 14:05:37 [471]  INFO: Piet Bakker logged in!" and the like.
class BusyLines {
 public:
  explicit BusyLines(const BusyLogShape& shape) : shape_(shape), random_(20210104) {}

  std::string Next(int bias) {
    std::string line = "2021-01-04 " + shape_.minute + ":";
    Two(line, static_cast<int>(random_() % 60));
    line += " [" + std::to_string(100 + random_() % 9900) + "]  ";
    const std::string name = std::string(kFirst[random_() % 16]) + " " + kLast[random_() % 16];
    const unsigned kind = static_cast<unsigned>(random_() % 100);
    if (kind < 30) {
      line += "INFO: " + name + " logged in!";
    } else if (kind < 55) {
      line += "INFO: " + name + " read #" + std::to_string(random_() % 40000);
    } else if (kind < 75) {
      line += "INFO: " + name + " got " + kFiles[random_() % 8];
    } else if (kind < 90) {
      line += "INFO: " + name + " off, " + std::to_string(1 + random_() % 59) + " min";
    } else {
      line += "WARN: " + name + " idle";
    }
    if (bias < 0 && line.size() > 40) line.erase(line.size() - static_cast<std::size_t>(std::min(-bias, 8)));
    if (bias > 0) line.append(static_cast<std::size_t>(std::min(bias, 8)), ' ');
    return line + "\n";
  }

 private:
  const BusyLogShape& shape_;
  std::mt19937_64 random_;
};

}  // namespace

void WriteBusyLog(const std::string& path, const BusyLogShape& shape) {
  Writer out(path);
  BusyLines lines(shape);
  for (std::int64_t i = 0; i < shape.lines; ++i) {
    const std::int64_t due = shape.bytes * i / shape.lines;
    // Each line is trimmed or padded by what the file is ahead or behind (up to 8 characters), so that
    // the file keeps to its size and the last line finds its room.
    const std::int64_t surplus = out.written() - due;
    std::string line = lines.Next(static_cast<int>(std::clamp<std::int64_t>(-surplus, -8, 8)));
    if (i == shape.lines - 1) {
      // The last line takes up what is left, so that the file has its size exactly.
      const std::int64_t room = shape.bytes - out.written() - 1;
      if (room < 24) throw std::runtime_error("log fixture: no room for the last line");
      line.pop_back();
      line.resize(static_cast<std::size_t>(room), ' ');
      line += "\n";
    }
    out.Add(line);
  }
  out.Finish();
}

void WriteRaLog(const std::string& path, const RaLogShape& shape) {
  Writer out(path);
  LogLines lines(shape);
  const std::int64_t loginAt = shape.lines - shape.linesAfterLogin - 1;
  for (std::int64_t i = 0; i < shape.lines; ++i) {
    const std::int64_t due = shape.bytes * i / shape.lines;  // where this line should start
    const std::int64_t surplus = out.written() - due;
    const int bias = surplus > 64 ? -8 : surplus < -64 ? 8 : 0;
    if (i == loginAt) {
      out.Add(lines.Login());
    } else if (i == shape.lines - 1) {
      // The last line takes up what is left, so that the file has its size exactly.
      const std::int64_t room = shape.bytes - out.written() - 2;
      std::string last = lines.Next(0);
      last.resize(last.size() - 2);
      if (room < 24) throw std::runtime_error("log fixture: no room for the last line");
      last.resize(static_cast<std::size_t>(room), ' ');
      out.Add(last + "\r\n");
    } else {
      out.Add(lines.Next(bias));
    }
  }
  out.Finish();
}

}  // namespace bench
