// Writing EXITINFO.BBS back for the BBS at the end of a session, without loss.
//
// The file goes back with the length it had and every byte as the BBS wrote it, except the one field
// the kit owns: the time limit word at offset 1293, adjusted by the minutes the sysop gave or took.
// The new contents go to a temporary file in the same directory, which takes the old file's permission
// bits (and owner, where allowed), is flushed to disk and then renamed over the old one: a crash or a
// full disk leaves either the old file or the new one, never half of either.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dos/replace_file.h"

namespace kit {

// `original` with the time limit word moved by `extraMinutes` (kept within 0 to 65535). A file too short
// to hold the word comes back unchanged.
std::vector<std::uint8_t> ExitInfoForBbs(std::span<const std::uint8_t> original, int extraMinutes);

using IoFaultCountdown = dos::IoFaultCountdown;

// Replaces the file at `hostPath` with `bytes` as described above (dos::ReplaceFile with the kit's
// rules: the file must exist, stale temporaries of a killed write-back go first). On failure the file
// is untouched, no temporary file is left behind, and `error` says what failed.
bool ReplaceFileAtomically(const std::string& hostPath, std::span<const std::uint8_t> bytes,
                           std::string& error, IoFaultCountdown* faults = nullptr);

}  // namespace kit
