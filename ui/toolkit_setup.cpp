#include "ui/toolkit_setup.h"

#include <strings.h>

#include <cstdio>
#include <map>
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

struct LoadedBitmap {
  std::string name;
  HBITMAP bitmap = 0;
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

void LoadBitmaps() {
  for (const NamedResourceText& p : ToolkitPictures()) {
    const std::string name(p.name);
    Bitmaps().push_back(LoadedBitmap{name, LoadBitmap(kProgramModule, name.c_str())});
  }
}

}  // namespace

bool RegisterDialogScript(HINSTANCE module, std::string_view script) {
  std::vector<CompiledDialog> dialogs;
  std::string error;
  if (!CompileDialogScript(script, &dialogs, &error)) {
    std::fprintf(stderr, "vez: dialog resources: %s\n", error.c_str());
    return false;
  }
  for (const CompiledDialog& d : dialogs) {
    RegisterResource(module, rtDialog, ResourceName(std::string_view(d.name)),
                     std::string_view(reinterpret_cast<const char*>(d.bytes.data()), d.bytes.size()));
  }
  return true;
}

bool InitDialogToolkit() {
  if (initialised) return true;
  initialised = true;
  const bool ok = RegisterDialogScript(kProgramModule, ToolkitDialogScript()) &&
                  RegisterDialogScript(kProgramModule, FileDialogScript());
  RegisterPicturesAndStrings();
  RegisterToolkitClasses();
  LoadBitmaps();
  CreateFileHistory();
  return ok;
}

void DoneDialogToolkit() {
  for (LoadedBitmap& b : Bitmaps()) {
    if (b.bitmap != 0) DeleteObject(b.bitmap);
  }
  Bitmaps().clear();
  ReleaseFileHistory();
  initialised = false;
}

HBITMAP ToolkitBitmap(std::string_view name) {
  for (const LoadedBitmap& b : Bitmaps()) {
    if (b.name.size() == name.size() && strncasecmp(b.name.c_str(), name.data(), name.size()) == 0) {
      return b.bitmap;
    }
  }
  return 0;
}

}  // namespace vez
