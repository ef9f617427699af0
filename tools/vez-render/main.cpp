// vez-render: draws one of the program's dialogs headless into a PNG file.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/subset_dialog.h"
#include "convert/subset_table.h"
#include "hostlib/library_module.h"
#include "platform/backend/backend.h"
#include "platform/kernel/code_page.h"
#include "platform/kernel/dos_paths.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "platform/kernel/module.h"
#include "platform/user/user.h"
#include "resources/import_subset_dialog.h"
#include "shell/import_options_dialog.h"
#include "shell/settings.h"
#include "shell/status_window.h"
#include "truetype/status_link.h"
#include "tools/vez-render/render_args.h"
#include "ui/file_dialog.h"
#include "ui/message_dialogs.h"
#include "ui/quick_help.h"
#include "ui/toolkit_setup.h"

namespace vez::render {
namespace {

constexpr const char* kSampleFont = "DejaVu Sans";
constexpr const char* kSamplePhase = "Преобразуются контуры...";
// What an import of a font without a cmap table shows.
constexpr const char* kSampleError = "Missing table: \"cmap\"";
constexpr const char* kSampleLine = "Invalid file name. Please correct it";
constexpr const char* kSampleQuestion = "Заменить существующий файл?";
// Passed as a string-table number rather than as text; --more replaces it.
constexpr int kSampleExplanation = 4419;

// Arguments and the sample texts here are both UTF-8, so both go through the same conversion to
// Windows-1251. The fallback serves only an option that was not given: an empty --text "" counts
// as given and yields an empty text.
std::string Win(const std::optional<std::string>& utf8, const char* fallback) {
  return Utf8ToWin1251(utf8 ? *utf8 : fallback);
}

// A text of digits alone names a string of the string table.
std::optional<int> StringNumber(const std::string& text) {
  // The limit of five digits keeps std::stoi within int, since the largest value is 99999. "4427"
  // gives 4427, while "", "4427a" and "123456" give nothing and so remain plain text.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoi(text);
}

// The window to draw and whatever keeps it alive until it is drawn.
struct Shown {
  // Stays 0 when the window could not be made; Save turns that into a message and exit status 1.
  HWND window = 0;
  std::unique_ptr<TDialog> dialog;
  std::unique_ptr<TSubsetTable> table;
  std::unique_ptr<FileDialogRequest> request;
  // Set when a list is dropped down, so that Save draws the popups along with the window.
  bool with_popups = false;
};

// Only the font name and the phase line come from the command line; the counters are fixed
// samples. Shown holds no dialog here, because the status window is closed by Run and not by a
// destructor.
Shown ShowStatusWindow(const RenderArgs& a) {
  OpenStatusWindow();
  SetStatusText(StatusField::Line1, Win(a.text, kSampleFont));
  SetStatusText(StatusField::Line2, Win(a.phase, kSamplePhase));
  SetStatusText(StatusField::CountGlyphs, "421");
  SetStatusText(StatusField::LabelComposites, "Composites");
  SetStatusText(StatusField::CountComposites, "37");
  SetStatusText(StatusField::LabelKern, "Kern");
  SetStatusText(StatusField::CountKern, "1208");
  Shown s;
  // Asked through the link, as whatever opens over the window asks: the
  // counters, which the fields take at the next frame, are in them now.
  s.window = StatusWindowHandle();
  return s;
}

Shown ShowSubsetDialog() {
  Shown s;
  // On the heap, so the table the dialog is built from keeps its address when Shown is returned.
  s.table = std::make_unique<TSubsetTable>();
  BuildSubsetTable(*s.table);
  // A font of Latin, Greek and Cyrillic letters and a few unmapped glyphs.
  (*s.table)[kLatinBlock].count = 214;
  // The sample blocks are found by their first code point, not by their index, so the order of the
  // library blocks does not matter. The block at 0x0370 gets 98 glyphs and the one at 0x0400 gets
  // 256; the others keep the counts that BuildSubsetTable left.
  for (int e = kFirstLibraryBlock; e < kFirstLibraryBlock + kLibraryBlocks; ++e) {
    const std::uint16_t first = (*s.table)[e].first;
    if (first == 0x0370 || first == 0x0400) (*s.table)[e].count = first == 0x0400 ? 256 : 98;
  }
  (*s.table)[kUnmappedBlock].count = 12;
  s.dialog = std::make_unique<TSubsetDialog>(nullptr, *s.table);
  if (s.dialog->Create()) s.window = s.dialog->HWindow;
  return s;
}

Shown ShowFileDialog(const RenderArgs& a) {
  Shown s;
  s.request = std::make_unique<FileDialogRequest>();
  // Both file dialogs share this path and differ only in the fdChooseDirectory flag.
  s.request->Flags = fdOwnTemplates | (a.dialog == "CHOOSEDIRECTORY" ? fdChooseDirectory : 0);
  std::error_code ec;
  // Without --dir the current directory is used. The error_code overload reports a failure without
  // throwing, and lexically_normal folds "." and ".." by text alone: "/fonts/./a/../b" becomes
  // "/fonts/b".
  const std::string dir = std::filesystem::absolute(a.dir.value_or("."), ec).lexically_normal().string();
  const std::string shown = ToDosPath(dir);
  // The backslash is added only where it is missing: "C:\FONTS" gives "C:\FONTS\*.ttf" and "C:\"
  // gives "C:\*.ttf".
  s.request->FileName = shown + (shown.back() == '\\' ? "" : "\\") + "*.ttf";
  s.request->Pattern = "*.ttf";
  s.dialog = std::make_unique<TFileDialog>(*s.request);
  if (!s.dialog->Create()) return s;
  s.window = s.dialog->HWindow;
  // The drive list is a control of the dialog, so it can be dropped down only after Create has
  // succeeded.
  if (a.drop) {
    SetFocus(GetDlgItem(s.window, kDriveCombo));
    SendDlgItemMessage(s.window, kDriveCombo, CB_SHOWDROPDOWN, 1, 0);
    s.with_popups = true;
  }
  return s;
}

// The popup opens where the cursor is: the middle of the screen.
Shown ShowQuickHelpPopup(const RenderArgs& a) {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
  // An empty title is passed on as null, so --text "" and no --text at all ask for the same popup.
  const std::string title = a.text ? Utf8ToWin1251(*a.text) : std::string();
  Shown s;
  // The popup is not kept in Shown; Run closes it with CloseQuickHelp once the picture is saved.
  TQuickHelp* popup = ShowQuickHelp(0, a.number.value_or(kDefaultHelpNumber), HostLibraryModule(),
                                    title.empty() ? nullptr : title.c_str());
  if (popup != nullptr) s.window = popup->HWindow;
  return s;
}

// Names are compared in upper case, as ParseRenderArgs leaves them. Names that need their own
// setup are handled first; any other name is taken as a template name for a plain TBaseDialog, so
// an unknown one shows up only when Create fails.
Shown ShowDialog(const RenderArgs& a) {
  Shown s;
  if (a.dialog == "FILEDIALOG" || a.dialog == "CHOOSEDIRECTORY") return ShowFileDialog(a);
  if (a.dialog == kStatusTemplate) return ShowStatusWindow(a);
  if (a.dialog == kQuickHelpName) return ShowQuickHelpPopup(a);
  if (a.dialog == kImportOptionsTemplate) {
    s.dialog = std::make_unique<TImportOptionsDialog>(nullptr);
    if (s.dialog->Create()) s.window = s.dialog->HWindow;
    return s;
  }
  if (a.dialog == kImportSubsetDialog) return ShowSubsetDialog();
  if (a.dialog == "D_MSG" || a.dialog == "D_SIMPLE") {
    const std::string text = Win(a.text, a.dialog == "D_MSG" ? kSampleError : kSampleLine);
    s.dialog = std::make_unique<TMessageDialog>(nullptr, a.dialog.c_str(), text.c_str());
  } else if (a.dialog == "YES_NO") {
    const std::string text = Win(a.text, kSampleQuestion);
    const std::string more = a.more ? Utf8ToWin1251(*a.more) : std::string();
    const std::string caption1 = Win(a.caption1, "&Yes"), caption2 = Win(a.caption2, "&No");
    TextRef explanation = TextRef(kSampleExplanation);
    // A number selects a string of the table and anything else is shown as it stands: --more 4427
    // names string 4427, --more "Try again" is the explanation itself.
    if (a.more) explanation = StringNumber(more) ? TextRef(*StringNumber(more)) : TextRef(more.c_str());
    auto q = std::make_unique<TQuestionDialog>(nullptr, "YES_NO", caption1.c_str(), caption2.c_str(), text.c_str(),
                                               explanation);
    // Taken before the move, which leaves q null; Unfold is called through this typed pointer once
    // the window exists.
    TQuestionDialog* question = q.get();
    s.dialog = std::move(q);
    if (s.dialog->Create()) {
      if (a.unfold) question->Unfold();
      s.window = s.dialog->HWindow;
    }
    return s;
  } else {
    s.dialog = std::make_unique<TBaseDialog>(nullptr, a.dialog.c_str());
  }
  if (s.dialog->Create()) s.window = s.dialog->HWindow;
  return s;
}

int Save(const RenderArgs& a, const Shown& shown, Backend& backend);

// The toolkit, the dialog script and the options are set up before any dialog is built, since the
// import options dialog shows the loaded settings. The picture is taken while the windows are
// still open, so the result is held until they are closed.
int Run(const RenderArgs& a) {
  // Declared before shown, so it is destroyed after it and the dialogs go away while the backend
  // still exists.
  std::unique_ptr<Backend> backend = StartBackend(BackendChoice::Headless, /*unattended=*/false);
  InitDialogToolkit();
  RegisterDialogScript(kProgramModule, ImportSubsetDialogScript());
  LoadOptions();
  Shown shown = ShowDialog(a);
  const int result = Save(a, shown, *backend);
  // Both closing calls run whichever dialog was drawn, and also when saving failed.
  CloseQuickHelp();
  CloseStatusWindowNow();
  return result;
}

int Save(const RenderArgs& a, const Shown& shown, Backend& backend) {
  const HWND window = shown.window;
  if (window == 0) {
    std::fprintf(stderr, "vez-render: the dialog %s cannot be made (no such dialog resource?)\n",
                 a.dialog.c_str());
    return 1;
  }
  const bool saved = shown.with_popups ? backend.SavePngWithPopups(window, a.output) : backend.SavePng(window, a.output);
  if (!saved) {
    std::fprintf(stderr, "vez-render: cannot write %s\n", a.output.c_str());
    return 1;
  }
  // The path goes to standard output only on success and the complaints go to standard error, so a
  // script can read the output as the file's name.
  std::printf("%s\n", a.output.c_str());
  return 0;
}

}  // namespace
}  // namespace vez::render

// Wrong usage gives 2, help and the list give 0, and otherwise Run's 0 or 1 is the exit status.
// Help wins over --list, and both win over drawing, but the whole command line must parse first.
int main(int argc, char** argv) {
  using namespace vez::render;
  RenderArgs args;
  std::string error;
  if (!ParseRenderArgs(std::vector<std::string>(argv + 1, argv + argc), &args, &error)) {
    std::fprintf(stderr, "vez-render: %s\n%s", error.c_str(), kRenderHelp);
    return 2;
  }
  if (args.help) {
    std::fputs(kRenderHelp, stdout);
    return 0;
  }
  if (args.list) {
    std::puts("STATUSC\nD_MSG\nD_SIMPLE\nYES_NO\nIMPORT_SUBSET\nTT_IMPORT_OPTIONS\nQUICK_HELP\nFILEDIALOG\n"
              "CHOOSEDIRECTORY");
    return 0;
  }
  return Run(args);
}
