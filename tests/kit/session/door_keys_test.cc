// When DoorKeyWaiting sleeps, on the simulated clock: never through a second that the program has not
// seen yet, and never with something drawn that has not gone out.
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/session/door.h"
#include "kit/session/kit_view.h"
#include "support/sim_door.h"

namespace {

using kit::KitView;
using test::SimDoor;

constexpr std::int64_t kSecond = 1'000'000;

// The wall time of the next whole second after `wall`.
std::int64_t NextSecond(std::int64_t wall) {
  return (wall / kSecond + 1) * kSecond;
}

TEST(KeyWait, ACheckJustAfterANewSecondBeganDoesNotSleepThroughIt) {
  SimDoor s;
  ASSERT_EQ(s.WriteAndStart(), std::nullopt);
  kit::SimClock& clock = s.platform->clock();
  const std::int64_t boundary = NextSecond(clock.WallMicros()) + 5 * kSecond;

  // A pass that drew returns at once, 5 us before the boundary: the program's next pass reads the
  // clock in the old second and draws nothing. The boundary passes while it runs.
  clock.Set(boundary - 5);
  DoorGotoXY(1, 1);
  DoorOutput("x");
  EXPECT_FALSE(DoorKeyWaiting());
  EXPECT_EQ(clock.WallMicros(), boundary - 5);
  clock.Set(boundary + 10);

  // The check that follows lets the program see the new second first ...
  EXPECT_FALSE(DoorKeyWaiting());
  EXPECT_EQ(clock.WallMicros(), boundary + 10);
  // ... and only the check after that sleeps, until the second after it.
  EXPECT_FALSE(DoorKeyWaiting());
  EXPECT_EQ(clock.WallMicros(), boundary + kSecond);
}

TEST(KeyWait, WhatASysopKeyDrewGoesOutBeforeTheSleep) {
  SimDoor s;
  s.settings.withConsole = true;
  ASSERT_EQ(s.WriteAndStart(), std::nullopt);
  DoorStatusLine(1);
  DoorKeyWaiting();  // everything drawn so far is out
  DoorKeyWaiting();
  const std::size_t shownBefore = s.platform->shownLocally().size();
  const std::int64_t before = s.platform->Now();

  // Alt-U is typed while the program runs: the next check takes it (five minutes more on the status
  // line) and then sleeps until the next second.
  s.platform->LocalTypesAt(s.platform->Now(), "\x1bu");
  EXPECT_FALSE(DoorKeyWaiting());
  EXPECT_EQ(s.platform->Now(), NextSecond(before));
  EXPECT_GT(s.platform->shownLocally().size(), shownBefore);
  EXPECT_FALSE(KitView().outputDirty);
}

TEST(KeyWait, InputWithNoOneToReadItDoesNotKeepTheWaitAwake) {
  // Bytes from a caller in a local login, and keys typed in a remote session without a console: the
  // session never reads them, so its waits go on to the inactivity limit.
  struct Case {
    const char* name;
    bool local;
  } cases[] = {{"caller bytes in a local login", true}, {"local keys without a console", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimDoor s;
    if (c.local) {
      s.exitInfo->lineSpeed = 0;
      s.dorinfo->comPort = "COM0";
    }
    s.script = [&c](kit::SimPlatform& p) {
      if (c.local) p.CallerSendsAt(p.AtSeconds(3.5), "x");
      if (!c.local) p.LocalTypesAt(p.AtSeconds(3.5), "x");
    };
    s.WriteFiles();
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.platform->Now() - s.platform->AtSeconds(0), 240 * kSecond);
  }
}

}  // namespace
