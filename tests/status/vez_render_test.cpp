// vez-render as a person runs it: each of the program's dialogs drawn into
// a PNG file of the dialog's size; wrong names and usage fail clearly.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gdi/png_file.h"

namespace vez {
namespace {

// The command goes through the shell, so args may contain quoted texts with blanks. The result is
// the program's exit status, or -1 if it did not end by itself, for example when a signal killed
// it. Its output is thrown away, which leaves the status and the picture as the evidence.
int RunRender(const std::string& args) {
  const std::string command = std::string(VEZ_BIN_DIR) + "/vez-render " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VezRender, DrawsEachDialogIntoAPicture) {
  // The widths are lower bounds, not exact sizes: a picture must be wider than its bound and
  // higher than 40 pixels.
  struct Case {
    const char* args;
    int min_width;
  } cases[] = {{"STATUSC", 200},        {"D_MSG", 150},      {"d_simple", 150},
               {"YES_NO", 150},         {"YES_NO --unfold", 150},
               {"IMPORT_SUBSET", 150},  {"D_MSG --text 'Can not Read File'", 150},
               {"YES_NO --caption1 Retry --caption2 Cancel --text \"Can't read drive D:\" --more 4427 --unfold", 150},
               {"TT_IMPORT_OPTIONS", 250}, {"QUICK_HELP", 150},
               {"QUICK_HELP --number 29707 --text PANOSE", 150}};
  for (const Case& k : cases) {
    const std::string out = ::testing::TempDir() + "vez_render_test.png";
    // All cases write to the same path, so an old picture is removed first; otherwise a run that
    // wrote nothing could pass with the previous case's file.
    std::remove(out.c_str());
    ASSERT_EQ(RunRender(std::string(k.args) + " -o " + out), 0) << k.args;
    Raster picture;
    ASSERT_TRUE(LoadPng(out, &picture)) << k.args;
    EXPECT_GT(picture.width(), k.min_width) << k.args;
    EXPECT_GT(picture.height(), 40) << k.args;
    std::remove(out.c_str());
  }
}

TEST(VezRender, AQuickHelpNumberWithoutTextDrawsNothing) {
  // Status 1 means the request was understood but gave no picture, while status 2 in the next
  // check means the command line itself was wrong: x is not a number.
  EXPECT_EQ(RunRender("QUICK_HELP --number 12 -o " + ::testing::TempDir() + "vez_render_none.png"), 1);
  EXPECT_EQ(RunRender("QUICK_HELP --number x"), 2);
}

TEST(VezRender, FoldedAndUnfoldedQuestionsDifferInHeight) {
  const std::string folded = ::testing::TempDir() + "vez_render_folded.png";
  const std::string unfolded = ::testing::TempDir() + "vez_render_unfolded.png";
  ASSERT_EQ(RunRender("YES_NO -o " + folded), 0);
  ASSERT_EQ(RunRender("YES_NO --unfold -o " + unfolded), 0);
  Raster a, b;
  ASSERT_TRUE(LoadPng(folded, &a));
  ASSERT_TRUE(LoadPng(unfolded, &b));
  // Unfolding adds height alone; a change in width would mean that the layout moved sideways too.
  EXPECT_EQ(a.width(), b.width());
  EXPECT_GT(b.height(), a.height());
  std::remove(folded.c_str());
  std::remove(unfolded.c_str());
}

TEST(VezRender, UnknownDialogsAndWrongUsageFail) {
  EXPECT_EQ(RunRender("NO_SUCH_DIALOG -o " + ::testing::TempDir() + "x.png"), 1);
  EXPECT_EQ(RunRender(""), 2);
  EXPECT_EQ(RunRender("--bogus"), 2);
  // The option is known but its value is missing, which counts as wrong usage and not as an
  // unknown dialog.
  EXPECT_EQ(RunRender("YES_NO --caption1"), 2);
  EXPECT_EQ(RunRender("--help"), 0);
  // The dialog is valid and the file cannot be written, so this is a failed run (1) rather than
  // wrong usage (2).
  EXPECT_EQ(RunRender("STATUSC -o /nonexistent-dir/x.png"), 1);
}

}  // namespace
}  // namespace vez

namespace vez {
namespace {

// The file dialogs on a tree the test makes, kept beside the X tests'
// screenshots for a person to look at: open, with the drive list dropped,
// and the directory chooser.
TEST(VezRender, DrawsTheFileDialogsOnADirectoryTree) {
  namespace fs = std::filesystem;
  const fs::path tree = fs::path(::testing::TempDir()) / "vez-render-tree";
  fs::create_directories(tree / "Fonts" / "truetype" / "latin");
  fs::create_directories(tree / "Fonts" / "opentype");
  // The files stay empty because the dialogs need their names alone. One name contains blanks and
  // one starts with a dot.
  for (const char* f : {"Fonts/truetype/DejaVuSans.ttf", "Fonts/truetype/Noto Sans Mono.ttf", "Fonts/truetype/.hidden.ttf"}) {
    std::FILE* file = std::fopen((tree / f).c_str(), "w");
    std::fclose(file);
  }
  // The pictures go outside the temporary tree, so they are still there after the tree is removed
  // at the end.
  const fs::path keep = fs::path(VEZ_BIN_DIR) / ".." / "test-artefacts" / "render";
  fs::create_directories(keep);
  const std::string dir = (tree / "Fonts" / "truetype").string();
  struct Case {
    const char* args;
    const char* name;
  } cases[] = {{"FILEDIALOG", "file_dialog.png"},
               {"FILEDIALOG --drop", "file_dialog_dropped.png"},
               {"CHOOSEDIRECTORY", "choose_directory.png"}};
  // Holds the picture of the plain file dialog for comparison with the dropped one, so the
  // FILEDIALOG case must stay ahead of FILEDIALOG --drop in the table.
  Raster plain;
  for (const Case& c : cases) {
    const std::string out = (keep / c.name).string();
    ASSERT_EQ(RunRender(std::string(c.args) + " --dir '" + dir + "' -o " + out), 0) << c.args;
    Raster picture;
    ASSERT_TRUE(LoadPng(out, &picture)) << c.args;
    EXPECT_GT(picture.width(), 300) << c.args;
    if (std::string(c.args) == "FILEDIALOG") plain = picture;
    if (std::string(c.args) == "FILEDIALOG --drop") {
      // A dropped list may reach below the dialog and make the picture higher, but it may not make
      // it lower.
      EXPECT_GE(picture.height(), plain.height());
      bool differs = picture.height() != plain.height();
      // Pixels are compared when the heights are equal, and the loops stop at the first
      // difference. With a higher picture the difference is already established and they do not
      // run.
      for (int y = 0; y < plain.height() && !differs; ++y) {
        for (int x = 0; x < plain.width() && !differs; ++x) differs = picture.GetPixel(x, y) != plain.GetPixel(x, y);
      }
      EXPECT_TRUE(differs) << "the list is down";
    }
  }
  fs::remove_all(tree);
}

}  // namespace
}  // namespace vez
