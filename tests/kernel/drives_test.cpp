// Drive letters over a mount table: which mounts become drives, in what
// order and of what kind, with labels and network names; and which drive
// holds a path.
#include "platform/kernel/drives.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace vez {
namespace {

// The system as the mapping sees it: which points are directories, which
// devices are removable, which have labels.
class FakeProbe : public MountProbe {
 public:
  std::set<std::string> files;  // mount points that are single files
  std::set<std::string> removable;
  std::map<std::string, std::string> labels;

  // A mount point counts as a directory unless the test lists it in files.
  bool IsDirectory(const std::string& path) override { return files.count(path) == 0; }
  bool IsRemovableDevice(const std::string& source) override { return removable.count(source) != 0; }
  std::string LabelOf(const std::string& source) override {
    // A device without a label gives an empty string, and looking it up adds nothing to the map.
    auto it = labels.find(source);
    return it == labels.end() ? "" : it->second;
  }
};

// Each line has the fields of /proc/mounts: source, mount point, type, options and two numbers.
// The system mounts such as proc, sysfs and /run are there to be passed over. A space in a mount
// point is written as \040, so "/media/usb\040stick" must come out as "/media/usb stick".
constexpr const char* kTable =
    "overlay / overlay rw,relatime 0 0\n"
    "proc /proc proc rw,nosuid 0 0\n"
    "tmpfs /dev tmpfs rw 0 0\n"
    "devpts /dev/pts devpts rw 0 0\n"
    "sysfs /sys sysfs ro 0 0\n"
    "cgroup /sys/fs/cgroup cgroup2 ro 0 0\n"
    "/dev/sda2 /home ext4 rw 0 0\n"
    "tmpfs /run tmpfs rw 0 0\n"
    "tmpfs /run/user/1000 tmpfs rw 0 0\n"
    "/dev/sda2 /etc/hosts ext4 rw 0 0\n"
    "tmpfs /tmp tmpfs rw 0 0\n"
    "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
    "server:/export /net/fonts nfs4 rw 0 0\n"
    "//host/share /mnt/share cifs rw 0 0\n"
    "user@host:/srv /mnt/ssh fuse.sshfs rw 0 0\n"
    "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
    "/dev/sdc1 /data xfs rw 0 0\n"
    "mqueue /dev/mqueue mqueue rw 0 0\n"
    "binfmt_misc /proc/sys/fs/binfmt_misc binfmt_misc rw 0 0\n";

TEST(DriveMapping, RealMountsBecomeDrivesInMountOrderWithTheirKinds) {
  FakeProbe probe;
  // /etc/hosts has the same source as /home, so it can only be ruled out by its mount point being
  // a file, not by its device.
  probe.files = {"/etc/hosts"};
  probe.removable = {"/dev/sdb1"};
  // /dev/sr0 has a label but is not listed as removable, yet it is expected as a removable CD-ROM
  // drive: the probe's answer is not what decides that.
  probe.labels = {{"/dev/sda2", "HOME"}, {"/dev/sdb1", "STICK"}, {"/dev/sr0", "FONTS_CD"}};
  const DriveTable t = MapDrives(ParseMountTable(kTable), probe);
  struct Want {
    char letter;
    const char* root;
    UINT type;
    bool cdrom, ram;
    const char* label;
    const char* network;
  } wants[] = {
      {'c', "/", dtFixed, false, false, "", ""},
      {'d', "/home", dtFixed, false, false, "HOME", ""},
      {'e', "/tmp", dtFixed, false, true, "", ""},
      {'f', "/media/cdrom", dtRemovable, true, false, "FONTS_CD", ""},
      {'g', "/net/fonts", dtRemote, false, false, "", "server:/export"},
      {'h', "/mnt/share", dtRemote, false, false, "", "//host/share"},
      {'i', "/mnt/ssh", dtRemote, false, false, "", "user@host:/srv"},
      {'j', "/media/usb stick", dtRemovable, false, false, "STICK", ""},
      {'k', "/data", dtFixed, false, false, "", ""},
  };
  for (const Want& w : wants) {
    // The table is indexed from a:, so 'd' is entry 3.
    const DriveEntry& d = t[static_cast<std::size_t>(w.letter - 'a')];
    EXPECT_EQ(d.root, w.root) << w.letter;
    EXPECT_EQ(d.type, w.type) << w.letter;
    EXPECT_EQ(d.cdrom, w.cdrom) << w.letter;
    EXPECT_EQ(d.ram_disk, w.ram) << w.letter;
    EXPECT_EQ(d.label, w.label) << w.letter;
    EXPECT_EQ(d.network_name, w.network) << w.letter;
  }
  // Mounts never take a: and b:, and l: is the first letter after the last mount, so a system
  // mount that slipped through would push the letters along and show here.
  for (char letter : {'a', 'b', 'l', 'z'}) EXPECT_EQ(t[static_cast<std::size_t>(letter - 'a')].type, dtNone) << letter;
}

TEST(DriveMapping, ARemovableDeviceOutsideTheMediaTreesIsFixed) {
  FakeProbe probe;
  // The same device under /media became a removable drive above; under /srv the mount point makes
  // it fixed.
  probe.removable = {"/dev/sdb1"};
  const DriveTable t = MapDrives(ParseMountTable("/dev/sdb1 /srv/usb vfat rw 0 0\n"), probe);
  // The table has no line for "/", yet the first mount still gets d:, because c: is kept for the
  // root.
  EXPECT_EQ(t[3].type, dtFixed);
}

TEST(DriveMapping, AtMostTwentyThreeMountLettersAndALaterMountOverAPointTakesItsLetter) {
  std::string table;
  // Letters d: to z: give 23 places, so /m0 to /m22 get entries 3 to 25 and /m23 to /m29 get none.
  for (int i = 0; i < 30; ++i) table += "/dev/vd" + std::to_string(i) + " /m" + std::to_string(i) + " ext4 rw 0 0\n";
  // Mounted over /m1 after the letters have run out. It takes over entry 4 and its kind, and needs
  // no letter of its own.
  table += "tmpfs /m1 tmpfs rw 0 0\n";
  FakeProbe probe;
  const DriveTable t = MapDrives(ParseMountTable(table), probe);
  EXPECT_EQ(t[3].root, "/m0");
  EXPECT_EQ(t[4].root, "/m1");
  EXPECT_TRUE(t[4].ram_disk) << "the mount on top is the one seen";
  EXPECT_EQ(t[25].root, "/m22");
  int drives = 0;
  for (const DriveEntry& d : t) drives += d.type != dtNone ? 1 : 0;
  // The 23 mounts and c:.
  EXPECT_EQ(drives, 24);
}

TEST(DriveMapping, TheDriveOfAPathIsTheClosestRoot) {
  FakeProbe probe;
  // /home/fonts lies inside /home, so a path below it matches both roots and the longer one must
  // win.
  UseMountTable("/dev/sda2 /home ext4 rw 0 0\n/dev/sdc1 /home/fonts xfs rw 0 0\n", &probe);
  EXPECT_EQ(DriveOfPath("/usr/share/fonts"), kRootDrive);
  EXPECT_EQ(DriveOfPath("/home"), 3);
  EXPECT_EQ(DriveOfPath("/home/user"), 3);
  // Begins with the text "/home", but the match has to end at a slash or at the end of the path.
  EXPECT_EQ(DriveOfPath("/homework"), kRootDrive);
  EXPECT_EQ(DriveOfPath("/home/fonts/x.ttf"), 4);
  EXPECT_EQ(DriveOfPath("fonts"), -1);
  EXPECT_EQ(DriveRootPath(4), "/home/fonts");
  // -1 is what DriveOfPath gives for a relative path, and GetDriveType takes it as no drive.
  EXPECT_EQ(GetDriveType(-1), dtNone);
  // Drops the table that was given the local probe before the probe goes out of scope. The root
  // drive stays "/" without it.
  UseMountTable(std::nullopt);
  EXPECT_EQ(DriveRootPath(kRootDrive), "/");
}

}  // namespace
}  // namespace vez
