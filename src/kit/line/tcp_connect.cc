#include "kit/line/tcp_connect.h"

namespace kit {

bool SplitHostAndPort(const std::string& text, std::string& host, std::string& port) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  host = text.substr(0, colon);
  port = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  for (char c : port) {
    if (c < '0' || c > '9') return false;
  }
  if (port.size() > 5) return false;
  const int number = std::stoi(port);  // digits only, at most five: it cannot throw
  return number >= 1 && number <= 65535;
}

}  // namespace kit
