// The time online, worked out from the login time.
#pragma once

// Works the online time out afresh from the login time and the clock, stores it in OnlineClock and
// draws its three fields on row 16 of the bill.
void SetUpOnlineClock();
// Adds one second to OnlineClock, carrying at 60, and redraws each changed field.
void AdvanceOnlineClock();
