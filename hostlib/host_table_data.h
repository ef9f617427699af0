// The host library's tables, parsed from the texts compiled into the
// library (data/*.txt) while it compiles, so that a conversion pays
// nothing for them. For the library's own sources only.
#pragma once

#include "embedded_kAppleNamesText.h"
#include "embedded_kStandardEncodingText.h"
#include "embedded_kUgl2psText.h"
#include "embedded_kUnicodeBlocksText.h"
#include "hostlib/host_table_parse.h"

namespace vez::host_data {

inline constexpr auto kNameByUnicode =
    table_text::ParseNameList<table_text::CountNameList(embedded::kUgl2psText)>(embedded::kUgl2psText);
inline constexpr auto kAppleNames =
    table_text::ParseLines<table_text::CountLines(embedded::kAppleNamesText)>(embedded::kAppleNamesText);
inline constexpr auto kStandardEncoding = table_text::ParseEncoding(embedded::kStandardEncodingText);
inline constexpr auto kUnicodeBlocks =
    table_text::ParseLines<table_text::CountLines(embedded::kUnicodeBlocksText)>(embedded::kUnicodeBlocksText);

}  // namespace vez::host_data
