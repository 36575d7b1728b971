// The start of the call: the values gathered once for it into CallContext, and the first values of the
// meter loop's memory and the tick count. The log scan and the area-code table do their own parts.
#pragma once

// Fills CallContext: the time of day, the configuration directory from RA, the own area code from
// bkzoemer.ctl, the CONFIG.RA record, the user name, the login second from the BBS's log, the date
// text and the caller's area code; then finds the local area codes and the zone and runs the tariff
// once. Writes nothing to the screen itself (the area-code table blanks its grid rows). A session
// opened from text drop files reads neither RA nor CONFIG.RA nor its log: the BBS's name is the kit's
// DoorSystemName, and the login second comes as the kit found it.
void GatherCallContext();

// The parts of it, in the order GatherCallContext runs them.
void ReadConfigDirectory();  // RA, cut to 80 characters, ending in a backslash; empty gives "\"
void ReadConfigRecord();     // the BBS's name and log from the last 6331-byte record of CONFIG.RA
void TakeSystemName();       // DoorSystemName, cut to the 30 characters CONFIG.RA would hold
void BuildDateText();        // DD-MM-YYYY from the date
void TakeCallerAreaCode();   // from DoorDataPhone: "020-..." gives 020, "0111-..." gives 0111
