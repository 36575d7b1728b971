#include "kit/line/windows_console.h"

#include <algorithm>

#include "dos/windows_text.h"

namespace kit {
namespace {

constexpr char kEsc = '\x1b';

struct VirtualKeySequence {
  WORD key;
  const char* bytes;  // after ESC
};

// The cursor, editing and function keys as a VT220 or xterm sends them.
constexpr VirtualKeySequence kSequences[] = {
    {VK_UP, "[A"},    {VK_DOWN, "[B"},    {VK_RIGHT, "[C"},   {VK_LEFT, "[D"},   {VK_HOME, "[H"},
    {VK_END, "[F"},   {VK_INSERT, "[2~"}, {VK_DELETE, "[3~"}, {VK_PRIOR, "[5~"}, {VK_NEXT, "[6~"},
    {VK_F1, "OP"},    {VK_F2, "OQ"},      {VK_F3, "OR"},      {VK_F4, "OS"},     {VK_F5, "[15~"},
    {VK_F6, "[17~"},  {VK_F7, "[18~"},    {VK_F8, "[19~"},    {VK_F9, "[20~"},   {VK_F10, "[21~"},
    {VK_F11, "[23~"}, {VK_F12, "[24~"},
};

bool AltHeld(const KEY_EVENT_RECORD& key) {
  return (key.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0 &&
         (key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) == 0;  // AltGr is Ctrl+Alt
}

// The bytes of one press of the key.
std::string OnePress(const KEY_EVENT_RECORD& key) {
  for (const VirtualKeySequence& s : kSequences) {
    if (s.key == key.wVirtualKeyCode) return std::string(1, kEsc) + s.bytes;
  }
  const wchar_t c = key.uChar.UnicodeChar;
  if (AltHeld(key)) {
    // Alt and a letter or digit, as a terminal sends them: ESC and the key's own character.
    const WORD vk = key.wVirtualKeyCode;
    if (vk >= 'A' && vk <= 'Z') return {kEsc, static_cast<char>(vk - 'A' + 'a')};
    if (vk >= '0' && vk <= '9') return {kEsc, static_cast<char>(vk)};
    return {};
  }
  if (c == 0) return {};  // Shift, Ctrl, Alt, Caps Lock alone, or a key with no character
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  char cp437 = 0;
  BOOL lost = FALSE;
  if (WideCharToMultiByte(437, 0, &c, 1, &cp437, 1, nullptr, &lost) == 1 && !lost)
    return std::string(1, cp437);
  return {};  // a character code page 437 does not have: no key of the door's
}

}  // namespace

std::string ConsoleKeyBytes(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown) return {};
  const std::string press = OnePress(key);
  std::string bytes;
  for (WORD i = 0; i < std::max<WORD>(key.wRepeatCount, 1); ++i) bytes += press;
  return bytes;
}

bool WindowsConsole::AreConsole(HANDLE input, HANDLE output) {
  DWORD mode = 0;
  return input != nullptr && output != nullptr && GetConsoleMode(input, &mode) &&
         GetConsoleMode(output, &mode);
}

WindowsConsole::WindowsConsole(HANDLE input, HANDLE output) : input_(input), output_(output) {
  if (!GetConsoleMode(input_, &savedInputMode_) || !GetConsoleMode(output_, &savedOutputMode_)) return;
  modesSaved_ = true;
  // Keys one at a time, not echoed; Ctrl-C stays an event; no mouse or window events; quick edit off, so
  // that a click in the window does not hold the door's output.
  SetConsoleMode(input_, ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS);
  SetConsoleMode(output_,
                 ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN);
}

void WindowsConsole::Restore() {
  if (!modesSaved_) return;
  modesSaved_ = false;
  SetConsoleMode(input_, savedInputMode_);
  SetConsoleMode(output_, savedOutputMode_);
}

long WindowsConsole::ReadKeys(std::uint8_t* buffer, std::size_t capacity) {
  for (;;) {
    DWORD waiting = 0;
    if (pendingKeys_.size() >= capacity || !GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0)
      break;
    INPUT_RECORD records[64];
    DWORD read = 0;
    if (!ReadConsoleInputW(input_, records, std::min<DWORD>(waiting, 64), &read) || read == 0) break;
    for (DWORD i = 0; i < read; ++i) {
      if (records[i].EventType == KEY_EVENT) pendingKeys_ += ConsoleKeyBytes(records[i].Event.KeyEvent);
    }
  }
  const std::size_t n = std::min(capacity, pendingKeys_.size());
  std::copy_n(pendingKeys_.begin(), n, buffer);
  pendingKeys_.erase(0, n);
  return static_cast<long>(n);
}

bool WindowsConsole::Show(const std::uint8_t* data, std::size_t length) {
  std::string text = partialUtf8_ + std::string(reinterpret_cast<const char*>(data), length);
  // Keep back the start of a character cut at the end.
  std::size_t cut = text.size();
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t needs = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (needs > back) cut = text.size() - back;
    break;
  }
  partialUtf8_ = text.substr(cut);
  text.resize(cut);
  if (text.empty()) return true;
  const std::wstring wide = dos::WideTextOfUtf8(text);
  std::size_t done = 0;
  while (done < wide.size()) {
    DWORD written = 0;
    if (!WriteConsoleW(output_, wide.data() + done, static_cast<DWORD>(wide.size() - done), &written,
                       nullptr) ||
        written == 0) {
      return false;  // the console has gone
    }
    done += written;
  }
  return true;
}

int WindowsConsole::Rows() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output_, &info)) return 0;
  return info.srWindow.Bottom - info.srWindow.Top + 1;
}

}  // namespace kit
