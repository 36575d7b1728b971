// The program's own state: the plain program-wide records that its operations work on, all in one
// place so that a test can reset them between runs.
#pragma once

#include <array>
#include <cstdint>

#include "dos/bounded_text.h"

// The values gathered once for this call, and the current date and time values.
struct CallContextRecord {
  BoundedText<80> configDirectory;  // from RA; ends in a backslash unless it holds 80 characters
  BoundedText<4> ownAreaCode;       // first line of bkzoemer.ctl
  // From the last record of CONFIG.RA (offsets 1258 and 1410, String[30] and String[60]); in a session
  // from text drop files the BBS's name as the kit found it, and no log.
  BoundedText<30> systemName;   // the BBS's name, as stored
  BoundedText<60> logPath;      // the path of the BBS's log, as stored (a DOS path)
  BoundedText<35> userName;     // copy of DoorUserName, upper-cased by the log scan
  BoundedText<2> loginSeconds;  // from the BBS's log; empty when no line matched

  std::uint16_t year = 0, month = 0, day = 0, dayOfWeek = 0;
  BoundedText<4> dayText, monthText, yearText;
  BoundedText<10> dateText;  // DD-MM-YYYY, built once at start

  std::uint16_t hour = 0, minute = 0, second = 0;
  BoundedText<2> hourText, minuteText, secondText;
  BoundedText<10> timeText;  // HH:MM:SS

  BoundedText<4> callerAreaCode;  // from the phone number, or typed by the caller
};

// Hours, minutes and seconds online, each with its two-digit text.
struct OnlineClockRecord {
  std::int32_t hours = 0, minutes = 0, seconds = 0;
  BoundedText<2> hoursText, minutesText, secondsText;
};

// What the meter loop's passes last saw and drew.
struct MeterMemory {
  std::int32_t hour = 0, minute = 0, second = 0;
  std::int32_t tickCount = 0;
};

struct ProgramState {
  CallContextRecord callContext;
  OnlineClockRecord onlineClock;
  std::int32_t tariffPeriod = 0;  // 1 day rate, 2 evening, night and weekend rate
  std::int32_t callZone = 0;      // 1 local, 2 interlocal, 0 until first decided
  std::int32_t elapsedSeconds = 0;
  std::int32_t tickCount = 0;
  BoundedText<6> priceText;
  std::array<BoundedText<4>, 9> localAreaCodes;  // entry k (1 to 9) at index k - 1
  MeterMemory meter;
};

extern ProgramState gProgram;
void ResetProgramState();

inline CallContextRecord& CallContext = gProgram.callContext;
inline OnlineClockRecord& OnlineClock = gProgram.onlineClock;
inline std::int32_t& TariffPeriod = gProgram.tariffPeriod;
inline std::int32_t& CallZone = gProgram.callZone;
inline std::int32_t& ElapsedSeconds = gProgram.elapsedSeconds;
inline std::int32_t& TickCount = gProgram.tickCount;
inline BoundedText<6>& PriceText = gProgram.priceText;
inline std::array<BoundedText<4>, 9>& LocalAreaCodes = gProgram.localAreaCodes;
inline MeterMemory& MeterRemembered = gProgram.meter;
