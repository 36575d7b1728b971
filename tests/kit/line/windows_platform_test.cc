// The Windows machine under the kit: which handles count as the caller's socket, the caller's line on a
// socket (what arrives, what goes, a closed connection, a hang-up), the waits, a connection to the BBS's
// door server, the console's events as the session-ending signals, the console's keys as a terminal's
// bytes, and the console itself in a local login.
//
// Wine gives a program a console only when it runs on a terminal: the WindowsConsole tests run in a
// ctest entry of their own under script(1), and skip, saying so, where there is none. Wine's console
// passes the door's terminal sequences on to that terminal without keeping them in its screen buffer,
// so what the door drew cannot be read back there (on Windows ReadConsoleOutput would give it); the
// tests check what reaches the console's calls and what comes back from its input.
#include "kit/line/windows_platform.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winsock2.h>

#include <chrono>
#include <string>

#include "dos/clock.h"
#include "kit/line/socket_handle.h"
#include "kit/line/windows_console.h"
#include "kit/line/windows_console_events.h"
#include "kit/line/windows_socket_line.h"
#include "support/loopback_tcp.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

kit::LineRequest LocalLogin() {
  kit::LineRequest request;
  request.localLogin = true;
  return request;
}

// A connected pair on the loopback interface, closed at the end of the test.
struct Pair {
  Pair() { ok = test::LoopbackTcpPair(bbsEnd, doorEnd); }
  ~Pair() {
    if (bbsEnd >= 0) test::CloseSocket(bbsEnd);
    if (doorEnd >= 0) test::CloseSocket(doorEnd);
  }
  int bbsEnd = -1, doorEnd = -1;
  bool ok = false;
};

void SendFromTheBbs(int socket, const std::string& bytes) {
  ASSERT_EQ(send(static_cast<SOCKET>(socket), bytes.data(), static_cast<int>(bytes.size()), 0),
            static_cast<int>(bytes.size()));
}

// What arrives at `socket` within `millis`.
std::string ReceivedAtTheBbs(int socket, int millis) {
  std::string got;
  test::ReceiveUntil(socket, got, "", millis);
  return got;
}

long ReceiveAtTheDoor(kit::CallerLine& line, std::string& into) {
  std::uint8_t buffer[256];
  const long n = line.Receive(buffer, sizeof buffer);
  if (n > 0) into.append(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(n));
  return n;
}

TEST(WindowsSocket, OnlyAConnectedTcpSocketOfThisProcessIsTheCallersConnection) {
  Pair pair;
  ASSERT_TRUE(pair.ok);
  const SOCKET listening = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listening, 1), 0);
  const SOCKET datagram = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  ASSERT_NE(datagram, INVALID_SOCKET);
  test::TempDir dir;
  const HANDLE file = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  const SOCKET closed = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  closesocket(closed);
  struct Case {
    const char* name;
    long handle;
    bool isTheConnection;
  } cases[] = {
      {"the accepted connection", pair.doorEnd, true},
      {"the BBS's end of it, connected too", pair.bbsEnd, true},
      {"a listening socket", static_cast<long>(listening), false},
      {"a datagram socket", static_cast<long>(datagram), false},
      {"a file handle", static_cast<long>(reinterpret_cast<std::intptr_t>(file)), false},
      {"a closed socket", static_cast<long>(closed), false},
      {"a number that names nothing", 4711, false},
      {"none", -1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::IsTelnetConnection(c.handle), c.isTheConnection) << c.name;
  closesocket(listening);
  closesocket(datagram);
  CloseHandle(file);
}

TEST(WindowsSocket, TheLineTakesWhatArrivesSendsAndSeesTheConnectionClose) {
  Pair pair;
  ASSERT_TRUE(pair.ok);
  kit::SocketLine line(pair.doorEnd, false);
  std::string got;
  EXPECT_EQ(ReceiveAtTheDoor(line, got), 0);  // nothing yet, and no wait for it
  SendFromTheBbs(pair.bbsEnd, "q\r");
  EXPECT_TRUE(line.WaitReadable(2'000'000));
  while (got.size() < 2 && ReceiveAtTheDoor(line, got) >= 0) {
  }
  EXPECT_EQ(got, "q\r");
  const std::string bill(100'000, '\xDB');  // more than a socket's buffer takes at once
  EXPECT_TRUE(line.Send(reinterpret_cast<const std::uint8_t*>(bill.data()), bill.size(), 5'000'000));
  EXPECT_EQ(ReceivedAtTheBbs(pair.bbsEnd, 1000).size(), bill.size());
  test::CloseSocket(pair.bbsEnd);  // the caller has gone
  pair.bbsEnd = -1;
  long n = 0;
  for (int i = 0; i < 100 && (n = ReceiveAtTheDoor(line, got)) == 0; ++i) line.WaitReadable(20'000);
  EXPECT_EQ(n, kit::kLineGone);
  EXPECT_TRUE(line.gone());
  EXPECT_FALSE(line.Send(reinterpret_cast<const std::uint8_t*>("x"), 1, 100'000));
}

TEST(WindowsSocket, ACallerWhoDoesNotReadHoldsTheSendForNoLongerThanItsTime) {
  Pair pair;
  ASSERT_TRUE(pair.ok);
  kit::SocketLine line(pair.doorEnd, false);
  const std::string block(64 * 1024, 'x');
  const auto start = Clock::now();
  bool full = false;
  for (int i = 0; i < 1000 && !full; ++i)  // the caller reads nothing: the buffers fill
    full = !line.Send(reinterpret_cast<const std::uint8_t*>(block.data()), block.size(), 200'000);
  EXPECT_TRUE(full);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
  EXPECT_FALSE(line.gone());  // a full line is no lost carrier
}

TEST(WindowsSocket, HangupShutsTheConnectionDown) {
  Pair pair;
  ASSERT_TRUE(pair.ok);
  kit::SocketLine line(pair.doorEnd, false);
  line.Hangup();
  EXPECT_EQ(ReceivedAtTheBbs(pair.bbsEnd, 1000), "");  // the end of the stream at once, no bytes
  std::uint8_t buffer[8];
  EXPECT_EQ(line.Receive(buffer, sizeof buffer), kit::kLineGone);
}

TEST(WindowsPlatform, TheHandedOverSocketIsTheLineAndTheWaitsWakeForIt) {
  Pair pair;
  ASSERT_TRUE(pair.ok);
  std::unique_ptr<kit::Platform> platform = kit::MakeWindowsPlatform();
  kit::LineRequest request;
  request.socketHandle = pair.doorEnd;
  request.socketFromDropFile = true;  // Windows BBSes hand over no other line: the socket is it
  request.telnet = kit::TelnetMode::kOff;
  ASSERT_TRUE(platform->OpenLine(request));
  ASSERT_NE(platform->Line(), nullptr);
  EXPECT_EQ(platform->Console(), nullptr);  // a remote session keeps the local screen in memory
  dos::Clock& clock = platform->Clock();

  const std::int64_t before = clock.MonotonicMicros();
  platform->WaitForInput(clock.WallMicros() + 150'000);
  const std::int64_t waited = clock.MonotonicMicros() - before;
  EXPECT_GE(waited, 140'000);  // nothing came: the whole wait
  EXPECT_LT(waited, 1'000'000);

  SendFromTheBbs(pair.bbsEnd, "N");
  const std::int64_t sent = clock.MonotonicMicros();
  platform->WaitForInput(clock.WallMicros() + 5'000'000);
  EXPECT_LT(clock.MonotonicMicros() - sent, 1'000'000);  // woken by the byte, long before the deadline
  std::string got;
  ReceiveAtTheDoor(*platform->Line(), got);
  EXPECT_EQ(got, "N");
  EXPECT_EQ(platform->PendingSignal(), 0);
}

TEST(WindowsPlatform, NoSocketIsNoLine) {
  std::unique_ptr<kit::Platform> platform = kit::MakeWindowsPlatform();
  kit::LineRequest request;
  request.socketHandle = 4711;
  EXPECT_FALSE(platform->OpenLine(request));
  EXPECT_EQ(platform->Line(), nullptr);
}

TEST(WindowsPlatform, ConnectsToTheBbsDoorServerAndSaysWhyWhereItCannot) {
  int port = 0;
  const int listener = test::LoopbackListener(port);
  ASSERT_GE(listener, 0);
  std::unique_ptr<kit::Platform> platform = kit::MakeWindowsPlatform();
  kit::LineRequest request;
  request.connectTo = "127.0.0.1:" + std::to_string(port);
  ASSERT_TRUE(platform->OpenLine(request)) << platform->LineError();
  const SOCKET server = static_cast<SOCKET>(test::AcceptWithin(listener, 10'000));
  ASSERT_NE(server, INVALID_SOCKET) << "no connection came";
  const std::string hello = "\xC9\xCD\xBB";  // a plain stream: bytes as they are, no telnet
  ASSERT_TRUE(
      platform->Line()->Send(reinterpret_cast<const std::uint8_t*>(hello.data()), hello.size(), 1'000'000));
  EXPECT_EQ(ReceivedAtTheBbs(static_cast<int>(server), 500), hello);
  SendFromTheBbs(static_cast<int>(server), "\xFF\xFBq");
  std::string got;
  for (int i = 0; i < 100 && got.size() < 3; ++i) {
    platform->WaitForInput(platform->Clock().WallMicros() + 20'000);
    ReceiveAtTheDoor(*platform->Line(), got);
  }
  EXPECT_EQ(got, "\xFF\xFBq");
  closesocket(server);
  test::CloseSocket(listener);  // nothing listens there any more

  std::unique_ptr<kit::Platform> refused = kit::MakeWindowsPlatform();
  EXPECT_FALSE(refused->OpenLine(request));
  EXPECT_NE(refused->LineError().find(request.connectTo + ": "), std::string::npos) << refused->LineError();
  kit::LineRequest malformed;
  malformed.connectTo = "no-port";
  EXPECT_FALSE(refused->OpenLine(malformed));
  EXPECT_EQ(refused->LineError(), "not HOST:PORT: no-port");
}

// Windows cannot be made to send a console's events to a program that has no console of its own (the
// tests run without one), so the handler's part is called as the handler calls it.
TEST(WindowsConsoleEvents, EachEventEndsTheSessionAsItsSignalAndWakesTheWait) {
  struct Case {
    DWORD event;
    int signal;
  } cases[] = {{CTRL_C_EVENT, kit::kInterruptSignal},
               {CTRL_BREAK_EVENT, kit::kTerminateSignal},
               {CTRL_CLOSE_EVENT, kit::kHangupSignal},
               {CTRL_LOGOFF_EVENT, kit::kTerminateSignal},
               {CTRL_SHUTDOWN_EVENT, kit::kTerminateSignal}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    std::unique_ptr<kit::Platform> platform = kit::MakeWindowsPlatform();
    ASSERT_TRUE(platform->OpenLine(LocalLogin()));
    EXPECT_EQ(platform->PendingSignal(), 0);
    EXPECT_TRUE(kit::TakeConsoleEvent(c.event));
    EXPECT_TRUE(kit::TakeConsoleEvent(CTRL_C_EVENT));  // the first event is the one that counts
    EXPECT_EQ(platform->PendingSignal(), c.signal);
    dos::Clock& clock = platform->Clock();
    const std::int64_t before = clock.MonotonicMicros();
    platform->WaitForInput(clock.WallMicros() + 5'000'000);
    EXPECT_LT(clock.MonotonicMicros() - before, 500'000);
  }
  std::unique_ptr<kit::Platform> fresh = kit::MakeWindowsPlatform();  // a new session forgets the last
  EXPECT_EQ(fresh->PendingSignal(), 0);
}

TEST(WindowsConsoleKeys, KeyEventsBecomeTheBytesATerminalSends) {
  auto key = [](WORD virtualKey, wchar_t c, DWORD state = 0, WORD repeat = 1, BOOL down = TRUE) {
    KEY_EVENT_RECORD k{};
    k.bKeyDown = down;
    k.wRepeatCount = repeat;
    k.wVirtualKeyCode = virtualKey;
    k.uChar.UnicodeChar = c;
    k.dwControlKeyState = state;
    return k;
  };
  struct Case {
    const char* name;
    KEY_EVENT_RECORD key;
    std::string bytes;
  } cases[] = {
      {"a digit", key('5', L'5'), "5"},
      {"Enter", key(VK_RETURN, L'\r'), "\r"},
      {"Backspace", key(VK_BACK, L'\b'), "\b"},
      {"Escape", key(VK_ESCAPE, 0x1B), "\x1b"},
      {"q held down", key('Q', L'q', 0, 3), "qqq"},
      {"Alt-H, the sysop's hang-up", key('H', L'h', LEFT_ALT_PRESSED), "\x1bh"},
      {"Alt-U with the right Alt", key('U', L'u', RIGHT_ALT_PRESSED), "\x1bu"},
      {"Alt-D with Shift", key('D', L'D', LEFT_ALT_PRESSED | SHIFT_PRESSED),
       "\x1b"
       "d"},
      {"Alt-1", key('1', L'1', LEFT_ALT_PRESSED),
       "\x1b"
       "1"},
      {"AltGr and a key: a character", key('Q', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), "@"},
      {"Up", key(VK_UP, 0, ENHANCED_KEY), "\x1b[A"},
      {"Left", key(VK_LEFT, 0, ENHANCED_KEY), "\x1b[D"},
      {"Home", key(VK_HOME, 0), "\x1b[H"},
      {"End", key(VK_END, 0), "\x1b[F"},
      {"Insert", key(VK_INSERT, 0), "\x1b[2~"},
      {"Delete", key(VK_DELETE, 0), "\x1b[3~"},
      {"Page Down", key(VK_NEXT, 0), "\x1b[6~"},
      {"F1", key(VK_F1, 0), "\x1bOP"},
      {"F10", key(VK_F10, 0), "\x1b[21~"},
      {"a character of code page 437", key(0, L'\u00E9'), "\x82"},
      {"a character code page 437 has not", key(0, L'\u20AC'), ""},
      {"Shift alone", key(VK_SHIFT, 0, SHIFT_PRESSED), ""},
      {"a key let go", key('Q', L'q', 0, 1, FALSE), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::ConsoleKeyBytes(c.key), c.bytes) << c.name;
}

TEST(WindowsPlatform, ALocalLoginWithoutAConsoleKeepsTheLocalScreenInMemory) {
  // The tests' standard handles are pipes: no console.
  std::unique_ptr<kit::Platform> platform = kit::MakeWindowsPlatform();
  ASSERT_TRUE(platform->OpenLine(LocalLogin()));
  EXPECT_EQ(platform->Line(), nullptr);
  EXPECT_EQ(platform->Console(), nullptr);
  EXPECT_FALSE(platform->StandardErrorIsOnScreen());
}

// The console's own handles, as a program on a console has them; nullptr without a console.
struct ConsoleHandles {
  ConsoleHandles() {
    input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
    output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
    if (!kit::WindowsConsole::AreConsole(input, output)) {
      if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
      if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
      input = output = nullptr;
    }
  }
  ~ConsoleHandles() {
    if (input != nullptr) CloseHandle(input);
    if (output != nullptr) CloseHandle(output);
  }
  HANDLE input = nullptr, output = nullptr;
};

// Types `keys` into the console as key-down and key-up events, with a focus event among them.
void TypeIntoTheConsole(HANDLE input, const std::vector<KEY_EVENT_RECORD>& keys) {
  std::vector<INPUT_RECORD> records;
  INPUT_RECORD focus{};
  focus.EventType = FOCUS_EVENT;
  records.push_back(focus);
  for (KEY_EVENT_RECORD key : keys) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent = key;
    records.push_back(record);
    key.bKeyDown = FALSE;
    record.Event.KeyEvent = key;
    records.push_back(record);
  }
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written));
  ASSERT_EQ(written, records.size());
}

KEY_EVENT_RECORD Pressed(WORD virtualKey, wchar_t c, DWORD state = 0) {
  KEY_EVENT_RECORD k{};
  k.bKeyDown = TRUE;
  k.wRepeatCount = 1;
  k.wVirtualKeyCode = virtualKey;
  k.uChar.UnicodeChar = c;
  k.dwControlKeyState = state;
  return k;
}

TEST(WindowsConsole, TheSysopsKeysArriveAsATerminalsBytesAndTheScreenIsShown) {
  ConsoleHandles console;
  if (console.input == nullptr) GTEST_SKIP() << "no console: wine gives a program one only on a terminal";
  DWORD inputMode = 0, outputMode = 0;
  GetConsoleMode(console.input, &inputMode);
  GetConsoleMode(console.output, &outputMode);
  FlushConsoleInputBuffer(console.input);
  {
    kit::WindowsConsole local(console.input, console.output);
    DWORD mode = 0;
    GetConsoleMode(console.input, &mode);
    EXPECT_EQ(mode & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);  // keys one at a time, not echoed
    EXPECT_NE(mode & ENABLE_PROCESSED_INPUT, 0u);                   // Ctrl-C stays the console's event
    GetConsoleMode(console.output, &mode);
    EXPECT_NE(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u);

    TypeIntoTheConsole(console.input, {Pressed('H', L'h', LEFT_ALT_PRESSED), Pressed(VK_UP, 0, ENHANCED_KEY),
                                       Pressed('5', L'5'), Pressed(VK_RETURN, L'\r')});
    std::string keys;
    std::uint8_t buffer[3];  // smaller than what waits: the rest comes with the next reads
    for (int i = 0; i < 10; ++i) {
      const long n = local.ReadKeys(buffer, sizeof buffer);
      if (n > 0) keys.append(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(n));
    }
    EXPECT_EQ(keys, "\x1bh\x1b[A5\r");

    const std::string screen = "\x1b[1;1H\x1b[0;32;47m\xE2\x96\x88 Uw rekening\x1b[0m";
    EXPECT_TRUE(local.Show(reinterpret_cast<const std::uint8_t*>(screen.data()), screen.size()));
    // A character cut between two writes is held back until its last bytes come.
    EXPECT_TRUE(local.Show(reinterpret_cast<const std::uint8_t*>("\xE2\x96"), 2));
    EXPECT_TRUE(local.Show(reinterpret_cast<const std::uint8_t*>("\x88\r\n"), 3));
    EXPECT_GT(local.Rows(), 0);
  }
  DWORD restored = 0;
  GetConsoleMode(console.input, &restored);
  EXPECT_EQ(restored, inputMode);
  GetConsoleMode(console.output, &restored);
  EXPECT_EQ(restored, outputMode);
}

TEST(WindowsConsole, ALocalLoginDrawsOnTheConsoleAndWakesForItsKeys) {
  ConsoleHandles console;
  if (console.input == nullptr) GTEST_SKIP() << "no console: wine gives a program one only on a terminal";
  FlushConsoleInputBuffer(console.input);
  kit::WindowsHandles handles;
  handles.input = console.input;
  handles.output = console.output;
  handles.error = console.output;
  std::unique_ptr<kit::Platform> platform = kit::MakeWindowsPlatform(handles);
  ASSERT_TRUE(platform->OpenLine(LocalLogin()));
  ASSERT_NE(platform->Console(), nullptr);
  EXPECT_EQ(platform->Line(), nullptr);
  EXPECT_TRUE(platform->StandardErrorIsOnScreen());
  dos::Clock& clock = platform->Clock();
  TypeIntoTheConsole(console.input, {Pressed('Q', L'q')});
  const std::int64_t before = clock.MonotonicMicros();
  platform->WaitForInput(clock.WallMicros() + 5'000'000);
  EXPECT_LT(clock.MonotonicMicros() - before, 1'000'000);
  std::uint8_t key[4];
  EXPECT_EQ(platform->Console()->ReadKeys(key, sizeof key), 1);
  EXPECT_EQ(key[0], 'q');
  platform->Restore();
}

}  // namespace
