// The whole import of one font file, as the filter runs it without a
// person: the font object opened, the conversion pass, the native file
// written into the scratch directory. What a run must leave behind is
// checked: a written file that vez-dump reads to its end without a
// complaint, or a failure with the error state telling why and no file.
#pragma once

#include <string>

#include "fuzz/targets/fuzz_bytes.h"

namespace vez::fuzz {

struct ConversionOptions {
  bool skipEmpty = false;
  bool pasteComposites = false;
  bool translateMac = false;
  bool largeTables = false;
};

// One byte: bit 0 SkipEmpty, bit 1 PasteComposites, bit 2 TranslateMac,
// bit 3 the LargeTables setting.
ConversionOptions TakeConversionOptions(ByteTaker& input);

// Converts the font at fontPath with the options; the program's options,
// settings and error state are as before afterwards.
void ConvertAndCheck(const std::string& fontPath, const ConversionOptions& options);

}  // namespace vez::fuzz
