/*
 * Hands out the tables parsed at compile time as one set of views, and the raw texts beside them.
 */
#include "hostlib/host_tables.h"

#include "hostlib/host_table_data.h"

namespace vez {

const HostTables& GetHostTables() {
  // The spans point into constants with static storage, so they stay valid after the call returns.
  static constexpr HostTables tables{host_data::kNameByUnicode, host_data::kAppleNames,
                                     host_data::kStandardEncoding, host_data::kUnicodeBlocks};
  return tables;
}

std::string_view Ugl2psSource() { return embedded::kUgl2psText; }
std::string_view AppleNamesSource() { return embedded::kAppleNamesText; }
std::string_view StandardEncodingSource() { return embedded::kStandardEncodingText; }
std::string_view UnicodeBlocksSource() { return embedded::kUnicodeBlocksText; }

}  // namespace vez
