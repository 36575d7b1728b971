// The start of the call: the values gathered once for it.
#pragma once

// Fills CallContext: the time of day, the configuration directory from RA, the own area code from
// bkzoemer.ctl, the CONFIG.RA record, the login second from the BBS's log, the date text and the
// caller's area code; then finds the local area codes and the zone and runs the tariff once.
void GatherCallContext();
