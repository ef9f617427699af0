/*
 * Makes the toolkit's resources and window classes available and hands out its bitmaps.
 * InitDialogToolkit splits the dialog scripts, registers a maker for each template, then registers
 * pictures, strings and classes and lists the bitmap names. Compiling a template waits until its
 * maker runs, and loading a bitmap waits until ToolkitBitmap is asked for it. The bitmap list is
 * shared by start-up, lookup and DoneDialogToolkit, which deletes what was loaded.
 */
#include "ui/toolkit_setup.h"

#include <strings.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/gdi/bitmap_resource.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/code_page.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialog_template.h"
#include "resources/toolkit_resources.h"
#include "ui/file_history.h"
#include "ui/toolkit_classes.h"

namespace vez {
namespace {

// A bitmap is parsed from its picture when it is first asked for: most
// runs (an import nobody watches) draw none of them.
struct LoadedBitmap {
  std::string name;
  HBITMAP bitmap = 0;
  bool loaded = false;
};

std::vector<LoadedBitmap>& Bitmaps() {
  static std::vector<LoadedBitmap> bitmaps;
  return bitmaps;
}

bool initialised = false;

void RegisterPicturesAndStrings() {
  for (const NamedResourceText& p : ToolkitPictures()) {
    RegisterResource(kProgramModule, rtBitmap, ResourceName(p.name), p.text);
  }
  for (const NamedResourceText& p : FileDialogPictures()) {
    RegisterResource(kProgramModule, rtBitmap, ResourceName(p.name), p.text);
  }
  for (const StringResource& s : ToolkitStrings()) {
    RegisterString(kProgramModule, s.id, Utf8ToWin1251(s.utf8));
  }
}

// Only the names from ToolkitPictures() enter the list; the file dialog's pictures are registered
// as resources but not listed here.
void NameBitmaps() {
  for (const NamedResourceText& p : ToolkitPictures()) Bitmaps().push_back(LoadedBitmap{std::string(p.name)});
}

void ReportScriptFault(const std::string& error) {
  std::fprintf(stderr, "vez: dialog resources: %s\n", error.c_str());
}

// The template of one part of a script, compiled now.
std::optional<std::string> CompilePart(std::string_view part, int first_line) {
  std::vector<CompiledDialog> dialogs;
  std::string error;
  if (!CompileDialogScript(part, &dialogs, &error, first_line)) {
    ReportScriptFault(error);
    return std::nullopt;
  }
  if (dialogs.size() != 1) return std::nullopt;  // a part holds one dialog by its making
  // The template is binary and may contain zero bytes, so the string is built with an explicit
  // size.
  const std::vector<BYTE>& bytes = dialogs.front().bytes;
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

// Each template is compiled when a dialog is first made from it; the
// script is only split into its dialogs here.
bool RegisterDialogScript(HINSTANCE module, std::string_view script) {
  // The makers run after this call has returned, when the caller's script may be gone. They share
  // this copy and keep it alive, and each finds its part again by offset and size.
  const auto text = std::make_shared<const std::string>(script);
  std::vector<DialogScriptPart> parts;
  std::string error;
  if (!SplitDialogScript(*text, &parts, &error)) {
    ReportScriptFault(error);
    return false;
  }
  for (const DialogScriptPart& part : parts) {
    const std::size_t offset = static_cast<std::size_t>(part.text.data() - text->data());
    const std::size_t size = part.text.size();
    const int first_line = part.first_line;
    RegisterResourceMaker(module, rtDialog, ResourceName(std::string_view(part.name)),
                          [text, offset, size, first_line] {
                            return CompilePart(std::string_view(*text).substr(offset, size), first_line);
                          });
  }
  return true;
}

bool InitDialogToolkit() {
  if (initialised) return true;
  initialised = true;
  // A failed script does not stop start-up: the steps below still run, and the failure shows only
  // in the result.
  const bool ok = RegisterDialogScript(kProgramModule, ToolkitDialogScript()) &&
                  RegisterDialogScript(kProgramModule, FileDialogScript());
  RegisterPicturesAndStrings();
  RegisterToolkitClasses();
  NameBitmaps();
  CreateFileHistory();
  return ok;
}

// Handles obtained from ToolkitBitmap are invalid after this. The list is emptied so that another
// InitDialogToolkit does not list the names twice.
void DoneDialogToolkit() {
  for (LoadedBitmap& b : Bitmaps()) {
    if (b.bitmap != 0) DeleteObject(b.bitmap);
  }
  Bitmaps().clear();
  ReleaseFileHistory();
  initialised = false;
}

HBITMAP ToolkitBitmap(std::string_view name) {
  for (LoadedBitmap& b : Bitmaps()) {
    // The view need not end in a zero, so the lengths are compared first and the case-blind
    // comparison is bounded by them.
    if (b.name.size() == name.size() && strncasecmp(b.name.c_str(), name.data(), name.size()) == 0) {
      if (!b.loaded) {
        b.bitmap = LoadBitmap(kProgramModule, b.name.c_str());
        // Kept apart from the handle so that a failed load, which leaves 0, is not tried again on
        // each call. The list owns the bitmap; callers must not delete it.
        b.loaded = true;
      }
      return b.bitmap;
    }
  }
  return 0;
}

}  // namespace vez
