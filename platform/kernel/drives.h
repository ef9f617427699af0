// Drives, as a file dialog asks for them, over a POSIX file system.
//
// C: is the root "/", a fixed drive. The further letters, from D: on in
// mount order, are the real mounts of the mount table whose mount point is
// a directory other than "/": pseudo and virtual file systems (proc,
// sysfs, devpts, cgroup and the like), tmpfs under /dev, /sys, /proc and
// /run, anything mounted under /dev, /sys or /proc, overlay roots and bind
// mounts of single files are left out. At most 23 letters: further mounts
// are not drives (they stay reachable as folders of C:).
//
// Kinds: tmpfs and ramfs are RAM disks; iso9660 and udf CD-ROMs; nfs, nfs4,
// cifs, smb3, smbfs and the network FUSE file systems remote drives, whose
// network name is the mount source; a mount under /media, /run/media or
// /mnt whose block device is removable (sysfs "removable" = 1) a removable
// drive; the others fixed. The volume label is the name /dev/disk/by-label
// gives the device, when there is one.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/win_types.h"

namespace vez {

// Drive numbers count from 0 = A.
constexpr int kDriveCount = 26;
constexpr int kRootDrive = 2;  // C:
constexpr int kFirstMountDrive = 3;  // D:

// Drive types.
constexpr UINT dtNone = 0;
constexpr UINT dtRemovable = 2;
constexpr UINT dtFixed = 3;
constexpr UINT dtRemote = 4;

// One line of a mount table ("source point type options dump pass", with
// blanks and the like written as octal escapes such as \040).
struct MountEntry {
  std::string source;
  std::string point;
  std::string type;
};
std::vector<MountEntry> ParseMountTable(std::string_view text);

// What the drive mapping asks of the system about a mount.
class MountProbe {
 public:
  virtual ~MountProbe() = default;
  virtual bool IsDirectory(const std::string& path);
  // The block device (or its disk) says it is removable.
  virtual bool IsRemovableDevice(const std::string& source);
  // The device's name in /dev/disk/by-label; empty without one.
  virtual std::string LabelOf(const std::string& source);
};

struct DriveEntry {
  std::string root;  // the directory the drive stands for; empty: no drive
  UINT type = dtNone;
  bool cdrom = false;
  bool ram_disk = false;
  std::string label;
  std::string network_name;
};
using DriveTable = std::array<DriveEntry, kDriveCount>;

DriveTable MapDrives(const std::vector<MountEntry>& mounts, MountProbe& probe);

// The process's drives come from /proc/self/mounts, read at first use and
// again by RefreshDrives. A test may give a table text and a probe instead
// (std::nullopt: the system's again); the probe must outlive its use.
void RefreshDrives();
void UseMountTable(std::optional<std::string> text, MountProbe* probe = nullptr);
const DriveEntry& DriveInfo(int drive);

UINT GetDriveType(int drive);
bool IsCdRomDrive(int drive);
// A fixed drive that keeps its files in memory.
bool IsRamDisk(int drive);
std::string GetVolumeLabel(int drive);
// The connection a remote drive stands for; empty for other drives.
std::string GetNetworkName(int drive);
// The directory a drive stands for ("/" for C:); empty for no drive.
std::string DriveRootPath(int drive);
// The drive of an absolute path: the one whose root holds it most closely;
// -1 for a relative path.
int DriveOfPath(const std::string& path);

}  // namespace vez
