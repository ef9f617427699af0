// Drives, as a file dialog asks for them. This system has one drive, C:,
// standing for the root of the file system; there are no removable, network
// or CD-ROM drives, and drives carry no volume labels.
#pragma once

#include <string>

#include "platform/kernel/win_types.h"

namespace vez {

// Drive numbers count from 0 = A.
constexpr int kDriveCount = 26;
constexpr int kRootDrive = 2;  // C:

// Drive types.
constexpr UINT dtNone = 0;
constexpr UINT dtRemovable = 2;
constexpr UINT dtFixed = 3;
constexpr UINT dtRemote = 4;

UINT GetDriveType(int drive);

// The directory a drive stands for ("/" for C:); empty for no drive.
std::string DriveRootPath(int drive);

// The drive of a directory of this system: C: for every absolute path;
// -1 for a relative one.
int DriveOfPath(const std::string& path);

// True when the drive is a CD-ROM drive. None is.
bool IsCdRomDrive(int drive);

// The volume label of a drive; empty when it has none.
std::string GetVolumeLabel(int drive);

}  // namespace vez
