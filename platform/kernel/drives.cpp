#include "platform/kernel/drives.h"

namespace vez {

UINT GetDriveType(int drive) { return drive == kRootDrive ? dtFixed : dtNone; }

std::string DriveRootPath(int drive) { return drive == kRootDrive ? "/" : ""; }

int DriveOfPath(const std::string& path) { return !path.empty() && path.front() == '/' ? kRootDrive : -1; }

bool IsCdRomDrive(int /*drive*/) { return false; }

std::string GetVolumeLabel(int /*drive*/) { return {}; }

}  // namespace vez
