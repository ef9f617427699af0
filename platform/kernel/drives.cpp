/*
 * Turns the text of a mount table into a fixed array of drives and answers questions about it.
 * ParseMountTable splits the text into entries, MapDrives filters them and deals out letters in
 * order, and EntryOf sets each drive's kind, asking a MountProbe where the text is not enough. The
 * result is kept in one static state, filled when a drive is first looked up and replaced by
 * RefreshDrives. The getters go through DriveInfo and share its handling of bad numbers;
 * DriveOfPath works the other way, from a path to its drive.
 */
#include "platform/kernel/drives.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

namespace vez {
namespace {

constexpr const char* kSystemMountTable = "/proc/self/mounts";

// File systems that hold no user files of their own.
constexpr std::string_view kPseudoTypes[] = {
    "proc",      "sysfs",      "devpts",   "devtmpfs", "cgroup",     "cgroup2",   "securityfs",
    "debugfs",   "tracefs",    "pstore",   "bpf",      "mqueue",     "hugetlbfs", "configfs",
    "fusectl",   "binfmt_misc", "autofs",  "efivarfs", "rpc_pipefs", "nsfs",      "selinuxfs",
    "overlay",   "aufs",       "rootfs", "nfsd",     "fuse.portal", "fuse.gvfsd-fuse",
    "fuse.lxcfs", "squashfs",
};
constexpr std::string_view kSystemTrees[] = {"/dev", "/sys", "/proc"};
// "/run" is listed for tmpfs only: a stick mounted at "/run/media/ann/stick" with another type
// must still get a letter.
constexpr std::string_view kTmpfsTrees[] = {"/dev", "/sys", "/proc", "/run"};
constexpr std::string_view kRemovableTrees[] = {"/media", "/run/media", "/mnt"};
constexpr std::string_view kNetworkTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs",
                                              "fuse.rclone", "fuse.s3fs", "afs", "9p", "ceph"};

bool OneOf(std::string_view value, std::span<const std::string_view> list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// path is tree or lies below it.
bool Under(std::string_view path, std::string_view tree) {
  // The character after the prefix must be a slash, so "/media2" is not under "/media". A tree of
  // "/" would not match "/usr".
  return path.substr(0, tree.size()) == tree && (path.size() == tree.size() || path[tree.size()] == '/');
}

bool UnderAny(std::string_view path, std::span<const std::string_view> trees) {
  return std::any_of(trees.begin(), trees.end(), [&](std::string_view t) { return Under(path, t); });
}

std::string DecodeOctal(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // An escape needs a backslash and three octal digits: "\040" gives 0*64 + 4*8 + 0 = 32, a
    // blank. Anything else is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

bool Excluded(const MountEntry& m, MountProbe& probe) {
  if (m.point.empty() || m.point.front() != '/' || m.point == "/") return true;
  if (OneOf(m.type, kPseudoTypes) || UnderAny(m.point, kSystemTrees)) return true;
  if (m.type == "tmpfs" && UnderAny(m.point, kTmpfsTrees)) return true;
  return !probe.IsDirectory(m.point);  // a bind mount of a single file
}

bool IsNetworkType(const std::string& type) {
  return OneOf(type, kNetworkTypes) || type.rfind("fuse.sshfs", 0) == 0;
}

DriveEntry EntryOf(const MountEntry& m, MountProbe& probe) {
  DriveEntry d;
  d.root = m.point;
  d.type = dtFixed;
  // The first matching kind wins, so an optical disc under "/media" is a CD-ROM without asking the
  // probe whether its device is removable.
  if (m.type == "tmpfs" || m.type == "ramfs") {
    d.ram_disk = true;
  } else if (m.type == "iso9660" || m.type == "udf") {
    d.cdrom = true;
    d.type = dtRemovable;
  } else if (IsNetworkType(m.type)) {
    d.type = dtRemote;
    d.network_name = m.source;
  } else if (UnderAny(m.point, kRemovableTrees) && probe.IsRemovableDevice(m.source)) {
    d.type = dtRemovable;
  }
  if (d.type == dtFixed || d.type == dtRemovable || d.cdrom) d.label = probe.LabelOf(m.source);
  return d;
}

struct SystemState {
  bool loaded = false;
  DriveTable table;
  std::optional<std::string> given_text;
  MountProbe* given_probe = nullptr;
};

SystemState& State() {
  static SystemState s;
  return s;
}

std::string ReadWholeFile(const char* path) {
  // A file that cannot be opened gives an empty text, from which MapDrives still makes C:.
  std::ifstream in(path);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

const DriveTable& Table() {
  SystemState& s = State();
  if (!s.loaded) RefreshDrives();
  return s.table;
}

bool ValidDrive(int drive) { return drive >= 0 && drive < kDriveCount; }

// "/dev/sdb1" -> the sysfs directory of its disk or partition.
std::string SysfsBlockOf(const std::string& device) {
  struct stat st;
  // Block device 8:17 gives "/sys/dev/block/8:17"; a source that is no block device gives an empty
  // string.
  if (stat(device.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) return {};
  return "/sys/dev/block/" + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
}

bool ReadsOne(const std::string& path) {
  std::ifstream in(path);
  int value = 0;
  return static_cast<bool>(in >> value) && value == 1;
}

}  // namespace

std::vector<MountEntry> ParseMountTable(std::string_view text) {
  std::vector<MountEntry> out;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string source, point, type;
    if (!(fields >> source >> point >> type)) continue;
    // Decoding comes after the split: a blank inside a mount point is still "\040" while the line
    // is cut at blanks, so it cannot break the field in two.
    out.push_back(MountEntry{DecodeOctal(source), DecodeOctal(point), DecodeOctal(type)});
  }
  return out;
}

bool MountProbe::IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MountProbe::IsRemovableDevice(const std::string& source) {
  const std::string block = SysfsBlockOf(source);
  if (block.empty()) return false;
  // A partition's own directory has no "removable"; its disk's has.
  return ReadsOne(block + "/removable") || ReadsOne(block + "/../removable");
}

std::string MountProbe::LabelOf(const std::string& source) {
  std::error_code ec;
  // Both sides are resolved to real paths, since the source may itself be a link and the by-label
  // names are links to devices.
  const std::filesystem::path device = std::filesystem::canonical(source, ec);
  if (ec) return {};
  for (const auto& entry : std::filesystem::directory_iterator("/dev/disk/by-label", ec)) {
    std::error_code ec2;
    if (std::filesystem::canonical(entry.path(), ec2) == device && !ec2) {
      return DecodeOctal(entry.path().filename().string());
    }
  }
  return {};
}

DriveTable MapDrives(const std::vector<MountEntry>& mounts, MountProbe& probe) {
  DriveTable t;
  t[kRootDrive].root = "/";
  t[kRootDrive].type = dtFixed;
  int next = kFirstMountDrive;
  for (const MountEntry& m : mounts) {
    if (Excluded(m, probe)) continue;
    // A mount over an earlier one at the same point takes its letter.
    auto same = std::find_if(t.begin() + kFirstMountDrive, t.begin() + next,
                             [&](const DriveEntry& d) { return d.root == m.point; });
    // With "/home" on D: and "/data" on E:, next is 5; a second "/home" rewrites entry 3 and next
    // stays 5.
    if (same != t.begin() + next) {
      *same = EntryOf(m, probe);
      continue;
    }
    // The loop goes on instead of stopping, because a later mount may still replace one that has a
    // letter.
    if (next >= kDriveCount) continue;
    t[next++] = EntryOf(m, probe);
  }
  return t;
}

void RefreshDrives() {
  SystemState& s = State();
  MountProbe system_probe;
  MountProbe& probe = s.given_probe != nullptr ? *s.given_probe : system_probe;
  const std::string text = s.given_text ? *s.given_text : ReadWholeFile(kSystemMountTable);
  s.table = MapDrives(ParseMountTable(text), probe);
  s.loaded = true;
}

void UseMountTable(std::optional<std::string> text, MountProbe* probe) {
  SystemState& s = State();
  s.given_text = std::move(text);
  // Going back to the system's table drops the probe as well, so RefreshDrives cannot call one
  // whose owner is gone.
  s.given_probe = s.given_text ? probe : nullptr;
  RefreshDrives();
}

const DriveEntry& DriveInfo(int drive) {
  // A bad number gets an entry with an empty root and type dtNone, so the getters need no range
  // check. References into the table stay valid across RefreshDrives, but their contents change.
  static const DriveEntry none;
  return ValidDrive(drive) ? Table()[static_cast<std::size_t>(drive)] : none;
}

UINT GetDriveType(int drive) { return DriveInfo(drive).type; }
bool IsCdRomDrive(int drive) { return DriveInfo(drive).cdrom; }
bool IsRamDisk(int drive) { return DriveInfo(drive).ram_disk; }
std::string GetVolumeLabel(int drive) { return DriveInfo(drive).label; }
std::string GetNetworkName(int drive) { return DriveInfo(drive).network_name; }
std::string DriveRootPath(int drive) { return DriveInfo(drive).root; }

int DriveOfPath(const std::string& path) {
  if (path.empty() || path.front() != '/') return -1;
  int best = kRootDrive;
  std::size_t best_length = 1;
  for (int d = kFirstMountDrive; d < kDriveCount; ++d) {
    const std::string& root = DriveInfo(d).root;
    // The longest root wins: with D: at "/home" and E: at "/home/ann/usb", "/home/ann/usb/x" fits
    // both and goes to E:, 13 characters against 5. C: is the starting answer and needs no test.
    // Paths are compared as text, without resolving links or "..".
    if (!root.empty() && root.size() > best_length && Under(path, root)) {
      best = d;
      best_length = root.size();
    }
  }
  return best;
}

}  // namespace vez
