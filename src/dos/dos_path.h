// DOS paths on the host: the paths that the BBS's files and the sysop give (C:\RA\RA.LOG), as the system
// opens them.
//
// On Windows they are native: the system takes drive letters and backslashes as they stand, and its
// file system finds a name whatever its case. HostPath gives the path as it is (an empty one is the
// current directory); the BKZOEMER_DRIVE_ settings below mean nothing there.
//
// On a Linux host a backslash becomes a slash. A drive letter ("C:\RA\RA.LOG") is mapped through the
// environment variable BKZOEMER_DRIVE_<letter> (BKZOEMER_DRIVE_C=/srv/bbs makes C:\RA\RA.LOG
// /srv/bbs/RA/RA.LOG); without it the drive is the root of the host file system. A rooted path without a
// drive letter
// ("\CONFIG.RA") is on the current drive, which is C:. A path that starts with a slash is a host path
// and is used as it stands; a relative path is relative to the current directory.
//
// DOS names are case-free, so each component that does not exist as written is looked up without
// regard to case in its directory ("config.ra" opens CONFIG.RA); a component with no match at all is
// kept as written, so that opening it fails as it should.
#pragma once

#include <string>
#include <string_view>

namespace dos {

std::string HostPath(std::string_view dosPath);
// The host path of the file `name` in the host directory `directory` (the current one when empty), the
// name found without regard to case.
std::string HostPathIn(const std::string& directory, std::string_view name);

// Name of the setting that maps a drive letter on a Linux host ('C' gives "BKZOEMER_DRIVE_C").
std::string DriveSettingName(char driveLetter);

}  // namespace dos
