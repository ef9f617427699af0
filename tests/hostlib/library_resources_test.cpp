// The library's own dialogs and texts: found through its module only, the
// options template with every control the program addresses, and texts
// that fit the string table's rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>

#include "hostlib/library_module.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialog_template.h"

namespace vez {
namespace {

// The texts the program asks the library for, each a text of its own.
constexpr UINT kHelpTexts[] = {29602, 29613, 29700, 29701, 29702, 29703, 29704, 29705, 29706, 29707,
                               29708, 29709, 29850, 29851, 29891, 30029, 30030, 30031, 30032, 30040};

DialogTemplate LibraryTemplate(const char* name) {
  const auto data = FindResourceData(HostLibraryModule(), rtDialog, ResourceName(name));
  DialogTemplate t;
  if (data) {
    EXPECT_TRUE(ParseDialogTemplate(
        std::span(reinterpret_cast<const BYTE*>(data->data()), data->size()), &t));
  }
  return t;
}

TEST(LibraryResources, TheOptionsTemplateLivesInTheLibraryOnly) {
  EXPECT_TRUE(FindResourceData(HostLibraryModule(), rtDialog, ResourceName(kImportOptionsTemplate)));
  EXPECT_FALSE(FindResourceData(kProgramModule, rtDialog, ResourceName(kImportOptionsTemplate)));
  EXPECT_EQ(GetModuleHandle("DERUVID"), HostLibraryModule());
}

TEST(LibraryResources, TheOptionsTemplateHasTheControlsTheProgramAddresses) {
  const DialogTemplate t = LibraryTemplate(kImportOptionsTemplate);
  // It runs as it stands, so it names the toolkit's class and font itself.
  EXPECT_EQ(t.class_name, "KRVDIALOG");
  EXPECT_EQ(t.face, "System");
  std::map<int, std::string> kinds;
  for (const DialogItemTemplate& item : t.items) {
    if (item.id != 0xFFFF) kinds[static_cast<std::int16_t>(item.id)] = item.class_name;
  }
  for (int id : {1, 2, 888, 889}) EXPECT_EQ(kinds[id], "Button") << id;
  for (int id = 200; id <= 204; ++id) EXPECT_EQ(kinds[id], "Button") << id;
  EXPECT_EQ(kinds[-9], "TCONTROL");
  EXPECT_TRUE(FindResourceData(HostLibraryModule(), 2, ResourceName(kHelpSignPictureName)));
}

// A text that goes on ("@") runs into the next number, which must not be
// another text; every string fits in 255 characters.
TEST(LibraryResources, HelpTextsFitTheStringTable) {
  const std::set<UINT> own(std::begin(kHelpTexts), std::end(kHelpTexts));
  for (UINT id : kHelpTexts) {
    std::size_t total = 0;
    for (UINT n = id;; ++n) {
      const auto s = FindString(HostLibraryModule(), n);
      ASSERT_TRUE(s.has_value()) << n;
      EXPECT_LE(s->size(), 255u) << n;
      EXPECT_GE(s->size(), 2u) << n;
      EXPECT_EQ(s->find('\n'), std::string::npos) << n;
      total += s->size();
      if (s->back() != '@') break;
      EXPECT_EQ(own.count(n + 1), 0u) << n << " runs into the text " << n + 1;
    }
    EXPECT_LE(total, 1000u) << id;
  }
}

TEST(LibraryResources, BlockTextsStayBesideTheHelpTexts) {
  EXPECT_EQ(FindString(HostLibraryModule(), kFirstBlockString).value_or(""), "0100-017F Latin Extended-A");
  EXPECT_TRUE(FindString(HostLibraryModule(), kFirstBlockString + kBlockStringCount - 1).has_value());
}

}  // namespace
}  // namespace vez
