// The "IMPORT_SUBSET" dialog: the choice of Unicode blocks to import when a
// font has more glyphs than the host's code space.
#pragma once

#include <string_view>

namespace vez {

inline constexpr const char* kImportSubsetDialog = "IMPORT_SUBSET";

// Control numbers of the dialog.
constexpr int kSubsetFreeField = 200;      // free codes
constexpr int kSubsetSelectedField = 201;  // selected codes
constexpr int kSubsetBlockList = 202;      // the blocks of the font
constexpr int kSubsetFirstField = 203;     // first value of the current block
constexpr int kSubsetLastField = 204;      // last value of the current block
constexpr int kSubsetCountField = 205;     // values of the current block
constexpr int kSubsetBeepBox = 300;
constexpr int kSubsetListLabel = 302;
constexpr int kSubsetContinue = 1;

// The script holding the template, in the text form of dialog templates.
std::string_view ImportSubsetDialogScript();

}  // namespace vez
