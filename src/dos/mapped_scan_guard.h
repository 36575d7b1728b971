// A scan of a file mapped into memory that survives the file being cut short under it.
//
// Another program (a BBS rotating or truncating its log) may shorten a file while the door has it
// mapped. Touching a page that lies wholly past the file's new end raises SIGBUS, whose default action
// ends the process. RunGuardedScan runs a scan with SIGBUS on the mapping caught: the scan is left at
// the faulting read (by siglongjmp) and the caller learns where the mapping stopped being readable.
// Bytes past the new end within the last page read as zeros, as mmap(2) gives them.
//
// The scan is left half-way, so it must hold no object with a destructor, allocate nothing and take
// no lock: plain loops over the bytes only. One scan at a time (the door has one thread).
#pragma once

#include <cstddef>

namespace dos {

// Runs scan(context) with SIGBUS from reads of [base, base + size) caught. True when the scan ran to
// its end; false when a read touched a page that had gone, with `faultOffset` set to the offset (from
// base) of that page's first byte. SIGBUS from anywhere else keeps its previous handling.
bool RunGuardedScan(void (*scan)(void* context), void* context, const void* base, std::size_t size,
                    std::size_t& faultOffset);

}  // namespace dos
