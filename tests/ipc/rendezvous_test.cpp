// The rendezvous directory: where it is, who may use it, and the cleaning
// of what dead processes left behind.
#include "platform/ipc/rendezvous.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/ipc/process_link.h"
#include "platform/user/user.h"
#include "tests/ipc/ipc_peer.h"
#include "tests/support/child_process.h"

namespace vez {
namespace {

namespace fs = std::filesystem;

// Points XDG_RUNTIME_DIR somewhere else for one test.
class RuntimeDir {
 public:
  // Overwrites any earlier value. Where a test also has a ScratchSpace, this object is declared
  // after it and before the link or Rendezvous. Destruction runs in reverse, so the link ends
  // first, then the variable is put back, then the scratch directory goes.
  explicit RuntimeDir(const std::string& path) { setenv("XDG_RUNTIME_DIR", path.c_str(), 1); }
  // Goes back to the program's own scratch directory, not to the value found at construction. Two
  // of these must not be nested: the inner one's end would also undo the outer one's path.
  ~RuntimeDir() { setenv("XDG_RUNTIME_DIR", test::IpcRuntimeDir().c_str(), 1); }
};

// Uses lstat, so a symbolic link would report its own mode and not its target's. The mask drops
// the file type bits but keeps setuid, setgid and sticky, so a stray special bit fails a
// comparison with 0700. If lstat fails, the zeroed struct gives 0, which matches no mode expected
// here.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// A socket file nobody listens on any more, as a killed process leaves it.
void MakeDeadSocket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  // bind creates the file, and closing the descriptor does not unlink it, so the name stays with
  // no listener behind it. A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(fd);
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST(RendezvousPlace, FollowsTheEnvironment) {
  const char* saved_tmp = std::getenv("TMPDIR");
  std::string uid = std::to_string(geteuid());
  {
    RuntimeDir dir("/run/user/77");
    EXPECT_EQ(ipc::RendezvousPath(), "/run/user/77/vez");
  }
  // Must come after the block above, whose RuntimeDir sets the variable again as it ends. With it
  // unset, the path falls back to TMPDIR, and the user id joins the name because such a directory
  // is shared between users.
  unsetenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(ipc::RendezvousPath(), "/var/tmp/vez-" + uid);
  setenv("TMPDIR", "relative", 1);
  EXPECT_EQ(ipc::RendezvousPath(), "/tmp/vez-" + uid) << "only absolute paths count";
  if (saved_tmp) {
    setenv("TMPDIR", saved_tmp, 1);
  } else {
    unsetenv("TMPDIR");
  }
  // No RuntimeDir covers this part of the test, so the variable is put back by hand for the tests
  // that follow.
  setenv("XDG_RUNTIME_DIR", test::IpcRuntimeDir().c_str(), 1);
}

TEST(Rendezvous, TheDirectoryAndItsEntriesAreOwnerOnly) {
  test::ScratchSpace space;
  RuntimeDir dir(space.path());
  ipc::ProcessLink link;
  std::string error;
  ASSERT_TRUE(link.Start(&error)) << error;
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "RendezvousModes";
  RegisterClass(&wc);
  // Creating a window while the link runs is what puts the second entry into the directory.
  HWND hwnd = CreateWindow("RendezvousModes", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  ASSERT_NE(hwnd, 0);
  std::string root = space.path() + "/vez";
  EXPECT_EQ(ModeOf(root), 0700);
  int entries = 0;
  // The iterator skips "." and "..", so the count covers real entries only.
  for (const auto& entry : fs::directory_iterator(root)) {
    ++entries;
    EXPECT_EQ(ModeOf(entry.path()), 0600) << entry.path();
  }
  EXPECT_EQ(entries, 2) << "the socket and the window";
  // A window's entry is named by its handle and holds the endpoint name of the process that owns
  // it.
  std::ifstream window_entry(root + "/window-" + std::to_string(hwnd));
  std::string owner;
  window_entry >> owner;
  EXPECT_EQ(owner, link.endpoint());
  DestroyWindow(hwnd);
  EXPECT_FALSE(fs::exists(root + "/window-" + std::to_string(hwnd)));
  // The window's entry went with DestroyWindow, so what Stop still has to take away is the socket.
  link.Stop();
  EXPECT_TRUE(fs::is_empty(root));
}

TEST(Rendezvous, AnOwnDirectoryOpenToOthersIsClosedFirst) {
  test::ScratchSpace space;
  RuntimeDir dir(space.path());
  ASSERT_EQ(mkdir((space.path() + "/vez").c_str(), 0777), 0);
  // The mode given to mkdir is cut by the umask (0777 becomes 0755 under 022). chmod is not, so
  // the directory really is open to everyone before Open sees it.
  chmod((space.path() + "/vez").c_str(), 0777);
  ipc::Rendezvous r;
  std::string error;
  ASSERT_TRUE(r.Open(&error)) << error;
  EXPECT_EQ(ModeOf(space.path() + "/vez"), 0700);
}

TEST(Rendezvous, ASymbolicLinkOrAFileIsRefused) {
  test::ScratchSpace space;
  RuntimeDir dir(space.path());
  fs::create_directory(space.path() + "/elsewhere");
  // The target is a proper directory of this user, so a check that followed the link would accept
  // it. The refusal has to come from looking at the link itself.
  fs::create_directory_symlink(space.path() + "/elsewhere", space.path() + "/vez");
  ipc::Rendezvous linked;
  std::string error;
  EXPECT_FALSE(linked.Open(&error));
  // Removes the link and not its target, which frees the name for the plain file.
  fs::remove(space.path() + "/vez");
  WriteFile(space.path() + "/vez", "not a directory");
  ipc::Rendezvous file;
  EXPECT_FALSE(file.Open(&error));
}

TEST(Rendezvous, ADirectoryOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a directory of another user";
  test::ScratchSpace space;
  RuntimeDir dir(space.path());
  std::string root = space.path() + "/vez";
  ASSERT_EQ(mkdir(root.c_str(), 0700), 0);
  ASSERT_EQ(chown(root.c_str(), 65534, 65534), 0);
  ipc::ProcessLink link;
  std::string error;
  EXPECT_FALSE(link.Start(&error));
  // The text is checked too, so that a Start failing for some other reason does not pass as a
  // refusal of the owner.
  EXPECT_NE(error.find("another user"), std::string::npos) << error;
}

TEST(Rendezvous, TheSweepRemovesWhatDeadProcessesLeft) {
  test::ScratchSpace space;
  RuntimeDir dir(space.path());
  ipc::ProcessLink live;
  std::string error;
  ASSERT_TRUE(live.Start(&error)) << error;
  const std::string root = space.path() + "/vez";
  // A well-formed endpoint name, so its entries go because nobody answers at the socket and not
  // because the name is malformed.
  const std::string dead = "p999999-0badf00d";
  MakeDeadSocket(root + "/" + dead + ".socket");
  WriteFile(root + "/window-300", dead);
  WriteFile(root + "/window-301", live.endpoint());
  WriteFile(root + "/window-302", "garbage");
  WriteFile(root + "/window-303", "p1-00000000");  // no socket at all
  WriteFile(root + "/notes.txt", "left alone");

  // A second Rendezvous on the same directory, as another process would open it. It has to tell
  // the live link's socket from the dead one, though both are files of the same kind.
  ipc::Rendezvous sweeper;
  ASSERT_TRUE(sweeper.Open(&error)) << error;
  sweeper.Sweep();
  EXPECT_FALSE(fs::exists(root + "/" + dead + ".socket"));
  EXPECT_FALSE(fs::exists(root + "/window-300"));
  EXPECT_TRUE(fs::exists(root + "/window-301")) << "its process is alive";
  EXPECT_FALSE(fs::exists(root + "/window-302"));
  EXPECT_FALSE(fs::exists(root + "/window-303"));
  EXPECT_TRUE(fs::exists(root + "/notes.txt"));
  EXPECT_TRUE(fs::exists(live.rendezvous().SocketPath(live.endpoint())));
}

TEST(Rendezvous, AClaimedHandleCannotBeClaimedAgain) {
  test::ScratchSpace space;
  RuntimeDir dir(space.path());
  ipc::Rendezvous r;
  std::string error;
  ASSERT_TRUE(r.Open(&error)) << error;
  EXPECT_TRUE(r.ClaimHandle(500, "p1-00000001"));
  // A claim on a taken handle fails and leaves the first owner in place; it does not replace it.
  EXPECT_FALSE(r.ClaimHandle(500, "p2-00000002"));
  EXPECT_EQ(r.OwnerOf(500), "p1-00000001");
  r.ReleaseHandle(500, "p2-00000002");
  EXPECT_EQ(r.OwnerOf(500), "p1-00000001") << "only the holder gives it up";
  r.ReleaseHandle(500, "p1-00000001");
  EXPECT_FALSE(r.OwnerOf(500));
}

// A good name is "p", decimal digits, a dash and eight lower-case hex digits. "p12-../../x1" also
// has eight characters after the dash, so a check of the length alone would let it through and the
// file name would climb out of the directory.
TEST(EndpointNames, AreCheckedBeforeTheyNameAFile) {
  const struct {
    const char* name;
    bool ok;
  } cases[] = {
      {"p123-0badf00d", true}, {"p1-00000000", true},  {"q123-0badf00d", false},
      {"p-0badf00d", false},   {"p12-0BADF00D", false}, {"p12-0badf00", false},
      {"p12-../../x1", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ipc::IsEndpointName(c.name), c.ok) << c.name;
  EXPECT_TRUE(ipc::IsEndpointName(ipc::NewEndpointName()));
}

}  // namespace
}  // namespace vez
