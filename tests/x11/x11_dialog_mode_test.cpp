// Dialog mode as a person at an X desktop sees it: the reference host starts
// vez with its window alone; the TrueType file dialog appears, the person
// opens folders down to the DejaVu fonts, selects DejaVu Sans, unfolds the
// information panel and selects it again (photographed), right-presses the weight field for its
// quick help (photographed), turns "Skip empty" off in the options for this
// import, accepts and keeps the first Unicode block. The native file is the one the batch converter writes
// with the same options.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "hostlib/library_module.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/kernel/dos_paths.h"
#include "platform/user/control_styles.h"
#include "platform/user/user.h"
#include "resources/import_subset_dialog.h"
#include "shell/font_file_dialog.h"
#include "shell/font_info_panel.h"
#include "shell/import_options_dialog.h"
#include "tests/support/child_process.h"
#include "tests/x11/dialog_layout.h"
#include "tests/x11/x_person.h"
#include "tests/x11/xvfb_server.h"
#include "ui/file_dialog.h"
#include "ui/toolkit_setup.h"

namespace vez::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFontsDir = "/usr/share/fonts";
constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDialogTitle = "TrueType Import";
constexpr const char* kOptionsTitle = "TrueType Import Options";
constexpr const char* kSubsetTitle = "Select Subset to Import";
constexpr COLORREF kSelectedItem = RGB(0, 0, 128);
// "0300-036F Combining Diacritical Marks" in the font's list of blocks:
// with empty glyphs kept it converts otherwise than with them left out.
constexpr int kCombiningMarksItem = 5;
constexpr DWORD kDialogModeFlags = fdOwnTemplates | fdCustomTemplate | fdAddFilterExt;
constexpr int kWindowTimeoutMs = 30000;
constexpr int kImportTimeoutMs = 60000;
// Unfolded, the dialog grows to the right of where it stood folded and
// centred: a screen wide enough to hold it whole.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kPollUs = 20000;
constexpr int kFilledTimeoutMs = 5000;
constexpr int kStillUs = 150000;

bool WaitFor(const std::function<bool()>& done, int timeout_ms = kWindowTimeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    usleep(kPollUs);
  }
  return true;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where the item of a list of the font dialog shows, in window coordinates
// (frame included), when the dialog opens on dos_dir: found by opening the
// same dialog in memory. Empty when the item is not there or not in view.
std::optional<POINT> ItemInDialog(const std::string& dos_dir, int list_id, const std::string& item) {
  HeadlessBackend backend{HeadlessBackend::Options{.unattended = false}};
  if (!InitDialogToolkit()) return std::nullopt;
  const fs::path start = fs::current_path();
  FileDialogRequest request;
  request.Flags = kDialogModeFlags;
  request.TemplateName = kFontDialogTemplate;
  request.Caption = kDialogTitle;
  request.FileName = dos_dir + "\\*.ttf";
  request.Pattern = "*.ttf";
  request.DefaultExt = "ttf";
  std::optional<POINT> spot;
  {
    TFontFileDialog dialog(request, false);
    if (dialog.Create()) {
      backend.RunPending();
      const HWND list = GetDlgItem(dialog.HWindow, list_id);
      const LRESULT k = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(item.c_str()));
      RECT r{}, client{};
      GetClientRect(list, &client);
      if (k >= 0 && SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r)) >= 0 &&
          r.top >= client.top && r.bottom <= client.bottom) {
        POINT p{r.left + 20, (r.top + r.bottom) / 2};
        ClientToScreen(list, &p);
        RECT frame;
        GetWindowRect(dialog.HWindow, &frame);
        spot = POINT{p.x - frame.left, p.y - frame.top};
      }
      DestroyWindow(dialog.HWindow);
    }
  }
  fs::current_path(start);
  return spot;
}

bool SamePicture(const Raster& a, const Raster& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y) {
    if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y))) return false;
  }
  return true;
}

POINT Plus(POINT window_point, const RECT& window) {
  return POINT{window.left + window_point.x, window.top + window_point.y};
}

class X11DialogMode : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"vez", "vez-host", "vez-convert"}) {
      if (access(BinPath(program).c_str(), X_OK) != 0) GTEST_SKIP() << program << " is not built";
    }
    if (access(kDejaVuSans, R_OK) != 0) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    std::string why;
    server_ = XvfbServer::Start(&why, kScreenWidth, kScreenHeight);
    if (!server_) GTEST_SKIP() << why;
    person_ = XPerson::Connect(server_->display());
    ASSERT_TRUE(person_);
    // The programs beside their settings file, which names the folder the
    // dialog opens on.
    for (const char* dir : {"bin", "tmp"}) fs::create_directory(scratch_.file(dir));
    for (const char* program : {"vez", "vez-host"}) {
      std::error_code ec;
      fs::copy_file(BinPath(program), scratch_.file(std::string("bin/") + program), ec);
      ASSERT_FALSE(ec) << ec.message();
      fs::permissions(scratch_.file(std::string("bin/") + program), fs::perms::owner_all);
    }
  }

  ScratchSpace scratch_;
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<XPerson> person_;
  ChildProcess host_;
};

TEST_F(X11DialogMode, APersonChoosesAFontLooksAtItsPanelAndImportsItWithoutSkippingEmptyGlyphs) {
  const std::string fonts = ToDosPath(kFontsDir);
  const std::string truetype = ToDosPath(fs::path(kDejaVuDir).parent_path().string());
  const std::optional<POINT> truetype_item = ItemInDialog(fonts, kFolderList, "truetype");
  const std::optional<POINT> dejavu_item = ItemInDialog(truetype, kFolderList, "dejavu");
  const std::optional<POINT> sans_item = ItemInDialog(ToDosPath(kDejaVuDir), kFileList, "DejaVuSans.ttf");
  ASSERT_TRUE(truetype_item && dejavu_item && sans_item) << "the folders and the font are in view";
  const std::optional<DialogLayout> layout = LayoutOf(LibraryDialogSource(), kFontDialogTemplate);
  const std::optional<DialogLayout> options = LayoutOf(LibraryDialogSource(), kImportOptionsTemplate);
  const std::optional<DialogLayout> subset_layout =
      LayoutOf(ImportSubsetDialogScript(), kImportSubsetDialog, kSubsetBlockList);
  ASSERT_TRUE(layout && options && subset_layout);

  std::ofstream(scratch_.file("bin/krv.ini")) << "[TrueTypeImport]\ndirectory=" << fonts << "\\*.ttf\n";
  const std::string out = scratch_.file("dialog.zod");
  ASSERT_TRUE(host_.Start({scratch_.file("bin/vez-host"), "--mode=dialog", "-o", out},
                          EnvChanges{{"DISPLAY", server_->display()}, {"TMPDIR", scratch_.file("tmp")}}));

  unsigned long dialog = 0;
  ASSERT_TRUE(WaitFor([&] { return (dialog = person_->FindWindowNamed(kDialogTitle)) != 0; }))
      << "the file dialog never appeared";
  RECT where = person_->Geometry(dialog);
  EXPECT_LT(where.width(), layout->window.cx) << "folded at first";
  const auto double_click = [&](POINT p) {
    person_->Click(p);
    person_->Click(p);
  };
  // Each step changes what the dialog shows; the next waits for it.
  const auto changes = [&](const std::function<void()>& act) {
    const Raster before = person_->Screenshot(dialog);
    act();
    if (!WaitFor([&] { return !SamePicture(person_->Screenshot(dialog), before); })) return false;
    // and the dialog is done drawing.
    Raster last = person_->Screenshot(dialog);
    return WaitFor([&] {
      usleep(kStillUs);
      Raster now = person_->Screenshot(dialog);
      const bool still = SamePicture(now, last);
      last = std::move(now);
      return still;
    });
  };
  ASSERT_TRUE(changes([&] { double_click(Plus(*truetype_item, where)); })) << "truetype opens";
  ASSERT_TRUE(changes([&] { double_click(Plus(*dejavu_item, where)); })) << "dejavu opens";
  ASSERT_TRUE(changes([&] { person_->Click(Plus(*sans_item, where)); })) << "DejaVu Sans is selected";
  person_->KeepScreenshot(dialog, "dialog_mode_dejavu_selected");

  person_->Click(CentreOf(layout->controls.at(kPanelBrowseButton), POINT{where.left, where.top}));
  ASSERT_TRUE(WaitFor([&] { return person_->Geometry(dialog).width() == layout->window.cx; }))
      << "\"Browse >>\" unfolds the panel";
  where = person_->Geometry(dialog);
  const POINT origin{where.left, where.top};
  // Unfolding puts the pattern back into the name field: the person selects
  // the font again to see it in the panel.
  ASSERT_TRUE(changes([&] { person_->Click(Plus(*sans_item, where)); })) << "DejaVu Sans is selected again";
  // The weight field shows a number once the panel is filled.
  const RECT weight = layout->controls.at(kPanelWeight);
  EXPECT_TRUE(WaitFor([&] {
    const Raster shot = person_->Screenshot(dialog);
    const COLORREF ground = shot.GetPixel(weight.right - 1, weight.top);
    for (int y = weight.top; y < weight.bottom; ++y) {
      for (int x = weight.left; x < weight.right; ++x) {
        if (shot.GetPixel(x, y) != ground) return true;
      }
    }
    return false;
  }, kFilledTimeoutMs)) << "the weight field is filled";
  EXPECT_FALSE(person_->KeepScreenshot(dialog, "dialog_mode_panel").empty());

  // Quick help of the weight field while the right button is held.
  const POINT weight_point = CentreOf(weight, origin);
  const std::size_t windows = person_->MappedWindows().size();
  person_->Press(weight_point, 3);
  unsigned long help = 0;
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<unsigned long> mapped = person_->MappedWindows();
    help = mapped.size() > windows ? mapped.back() : 0;
    return help != 0;
  })) << "the quick help appears";
  if (help != 0) {
    usleep(200000);  // drawn
    EXPECT_FALSE(person_->KeepScreenshot(help, "dialog_mode_weight_help").empty());
  }
  person_->Release(weight_point, 3);
  EXPECT_TRUE(WaitFor([&] { return person_->MappedWindows().size() == windows; })) << "and goes";

  person_->Click(CentreOf(layout->controls.at(kPanelOptionsButton), origin));
  unsigned long options_x = 0;
  ASSERT_TRUE(WaitFor([&] { return (options_x = person_->FindWindowNamed(kOptionsTitle)) != 0; }))
      << "button 300 opens the import options";
  const RECT options_where = person_->Geometry(options_x);
  const POINT options_origin{options_where.left, options_where.top};
  const Raster unchecked_before = person_->Screenshot(options_x);
  person_->Click(CentreOf(options->controls.at(kSkipEmptyBox), options_origin));
  EXPECT_TRUE(WaitFor([&] { return !SamePicture(person_->Screenshot(options_x), unchecked_before); }))
      << "\"Skip empty\" is cleared";
  person_->KeepScreenshot(options_x, "dialog_mode_options");
  person_->Click(CentreOf(options->controls.at(IDOK), options_origin));
  ASSERT_TRUE(WaitFor([&] { return person_->FindWindowNamed(kOptionsTitle) == 0; }));
  person_->Click(CentreOf(layout->controls.at(IDOK), origin));

  // DejaVu Sans has more glyphs than the host's codes: the person keeps
  // the sixth block, the combining marks, some of which have no outline.
  unsigned long subset = 0;
  ASSERT_TRUE(WaitFor([&] { return (subset = person_->FindWindowNamed(kSubsetTitle)) != 0; }))
      << "the subset dialog never appeared";
  const RECT subset_where = person_->Geometry(subset);
  RECT item = subset_layout->first_list_item;
  OffsetRect(&item, 0, kCombiningMarksItem * item.height());
  person_->Click(POINT{subset_where.left + item.left + 8, subset_where.top + (item.top + item.bottom) / 2});
  EXPECT_TRUE(WaitFor([&] {
    const Raster shot = person_->Screenshot(subset);
    int highlighted = 0;
    const int middle = (item.top + item.bottom) / 2;
    for (int x = item.left; x < item.right; ++x) highlighted += shot.GetPixel(x, middle) == kSelectedItem;
    return highlighted > item.width() / 4;
  })) << "the block shows as selected";
  person_->KeepScreenshot(subset, "dialog_mode_subset");
  person_->Click(CentreOf(subset_layout->controls.at(kSubsetContinue), POINT{subset_where.left, subset_where.top}));

  const ProcessResult result = host_.Wait(kImportTimeoutMs);
  ASSERT_FALSE(result.timed_out) << result.out << result.err;
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("FM_RESULT"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("no result"), std::string::npos) << result.out;

  const std::string batch = scratch_.file("batch.zod");
  const ProcessResult convert =
      RunProcess({BinPath("vez-convert"), "--skip-empty=no", "--select-block=0300", kDejaVuSans, "-o", batch});
  ASSERT_EQ(convert.exit_code, 0) << convert.err;
  const std::string chosen = Contents(out);
  EXPECT_FALSE(chosen.empty());
  EXPECT_TRUE(chosen == Contents(batch)) << "the import of the dialog is vez-convert --skip-empty=no's";
  EXPECT_NE(Contents(scratch_.file("bin/krv.ini")).find("directory="), std::string::npos);
  EXPECT_EQ(Contents(scratch_.file("bin/krv.ini")).find("SkipEmpty"), std::string::npos)
      << "Ok in the options saves nothing";
  EXPECT_TRUE(person_->MappedWindows().empty()) << "nothing is left on the screen";
}

}  // namespace
}  // namespace vez::test
