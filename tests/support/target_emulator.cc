#include "support/target_emulator.h"

#include <cstdint>
#include <fstream>
#include <optional>

namespace test {
namespace {

const std::vector<std::string> kEmulator = {BKZOEMER_EMULATOR_WORDS};

// The processor an ELF file is for (its e_machine), or nothing for a file that is not ELF (a script).
std::optional<std::uint16_t> ElfMachine(const std::string& path) {
  unsigned char header[20] = {};
  std::ifstream file(path, std::ios::binary);
  file.read(reinterpret_cast<char*>(header), sizeof header);
  if (file.gcount() != static_cast<std::streamsize>(sizeof header) || header[0] != 0x7F || header[1] != 'E' ||
      header[2] != 'L' || header[3] != 'F') {
    return std::nullopt;
  }
  // e_machine at offset 18, in the byte order that EI_DATA (offset 5) names: 1 little-endian, 2 big.
  return header[5] == 2 ? static_cast<std::uint16_t>(header[18] << 8 | header[19])
                        : static_cast<std::uint16_t>(header[19] << 8 | header[18]);
}

bool BuiltForThisProcessor(const std::string& path) {
  // Under the emulator, /proc/self/exe is the test program itself, not the emulator.
  static const std::optional<std::uint16_t> ours = ElfMachine("/proc/self/exe");
  const std::optional<std::uint16_t> theirs = ElfMachine(path);
  return ours && theirs && *ours == *theirs;
}

}  // namespace

bool StartsThroughEmulator(const std::string& path) {
  return !kEmulator.empty() && BuiltForThisProcessor(path);
}

std::vector<std::string> StartWords(const std::string& path) {
  if (!StartsThroughEmulator(path)) return {path};
  std::vector<std::string> words = kEmulator;
  words.push_back(path);
  return words;
}

std::vector<std::string> StartCommand(const std::vector<std::string>& command) {
  if (command.empty()) return command;
  std::vector<std::string> words = StartWords(command.front());
  words.insert(words.end(), command.begin() + 1, command.end());
  return words;
}

std::vector<std::string> Under(std::vector<std::string> wrapper, const std::vector<std::string>& command) {
  const std::vector<std::string> started = StartCommand(command);
  wrapper.insert(wrapper.end(), started.begin(), started.end());
  return wrapper;
}

std::string ShellStartWords(const std::string& path) {
  std::string line;
  for (const std::string& word : StartWords(path)) {
    if (!line.empty()) line += ' ';
    line += '\'';
    for (const char c : word) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += '\'';
  }
  return line;
}

}  // namespace test
