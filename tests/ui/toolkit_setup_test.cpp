// The toolkit's set-up: templates registered from scripts are compiled when
// first looked up and come out as the whole script compiles them; bitmaps
// are loaded when first asked for, once.
#include "ui/toolkit_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostlib/library_module.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialog_template.h"
#include "resources/import_subset_dialog.h"
#include "resources/toolkit_resources.h"

namespace vez {
namespace {

// The whole byte sequence as a string, zero bytes included, so that compiled templates compare
// with each other and with looked-up resource data.
std::string BytesOf(const CompiledDialog& d) { return std::string(d.bytes.begin(), d.bytes.end()); }

TEST(ToolkitSetup, EveryScriptOfTheProgramSplitsIntoTheDialogsItCompilesTo) {
  const struct {
    const char* what;
    std::string_view script;
  } scripts[] = {
      {"toolkit", ToolkitDialogScript()},
      {"file dialog", FileDialogScript()},
      {"import subset", ImportSubsetDialogScript()},
      {"library", LibraryDialogSource()},
  };
  for (const auto& s : scripts) {
    std::vector<CompiledDialog> whole;
    std::vector<DialogScriptPart> parts;
    std::string error;
    // The script compiled in one go is the reference: it gives the number, order, names and bytes
    // that the separate parts must reproduce.
    ASSERT_TRUE(CompileDialogScript(s.script, &whole, &error)) << s.what << ": " << error;
    ASSERT_TRUE(SplitDialogScript(s.script, &parts, &error)) << s.what << ": " << error;
    ASSERT_EQ(parts.size(), whole.size()) << s.what;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      std::vector<CompiledDialog> one;
      // The part's first line is passed on so that an error names the line of the whole script.
      ASSERT_TRUE(CompileDialogScript(parts[i].text, &one, &error, parts[i].first_line)) << error;
      ASSERT_EQ(one.size(), 1u);
      EXPECT_EQ(parts[i].name, whole[i].name) << s.what;
      EXPECT_EQ(BytesOf(one[0]), BytesOf(whole[i])) << s.what << ": " << whole[i].name;
    }
  }
}

TEST(ToolkitSetup, ATemplateIsCompiledWhenFirstLookedUp) {
  const HINSTANCE module = RegisterModule("LAZYDIALOGS.DLL");
  std::string script = R"(
GOOD DIALOG 1, 2, 30, 40
BEGIN
  CONTROL "Ok", 1, "Button", BS_DEFPUSHBUTTON, 0, 0, 10, 10
END
FAULTY DIALOG 0, 0, 10, 10
STYLE WS_NOPE
BEGIN
END
)";
  std::vector<CompiledDialog> good;
  ASSERT_TRUE(CompileDialogScript(script.substr(0, script.find("FAULTY")), &good, nullptr));
  // Registration succeeds in spite of the unknown style, because a template's contents are not
  // compiled until it is looked up.
  ASSERT_TRUE(RegisterDialogScript(module, script));
  script.assign(script.size(), ' ');  // the registration keeps a copy of its own
  EXPECT_EQ(FindResourceData(module, rtDialog, "GOOD"), BytesOf(good.at(0)));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(FindResourceData(module, rtDialog, "FAULTY")) << "a faulty template is left out";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "vez: dialog resources: line 7: unknown style WS_NOPE\n");

  testing::internal::CaptureStderr();
  // A missing END is different: the script cannot be split, so registration itself fails. The text
  // has two lines, and the error names the one after them.
  EXPECT_FALSE(RegisterDialogScript(module, "OTHER DIALOG 0, 0, 1, 1\nBEGIN\n"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "vez: dialog resources: line 3: missing END\n");
  EXPECT_FALSE(FindResourceData(module, rtDialog, "OTHER")) << "a broken script registers nothing";
}

TEST(ToolkitSetup, BitmapsAreLoadedOnceWhenFirstAskedFor) {
  ASSERT_TRUE(InitDialogToolkit());
  for (const char* name : {"BMP_CHECKBOX", "BMP_RADIOBUTTON", "SCR_BMPT", "SCR_BMPB", "MORE", "SAVE", "SE", "QH"}) {
    // A second request has to return the same handle, which shows that the bitmap was not loaded
    // again. A name outside the toolkit's set gives zero.
    const HBITMAP first = ToolkitBitmap(name);
    EXPECT_NE(first, 0) << name;
    EXPECT_EQ(ToolkitBitmap(name), first) << name;
  }
  EXPECT_EQ(ToolkitBitmap("more"), ToolkitBitmap("MORE")) << "names ignore case";
  EXPECT_EQ(ToolkitBitmap("FILEDIALOG_DRIVES"), 0) << "not one of the toolkit's own";
}

}  // namespace
}  // namespace vez
