// NameString on a font that is sound except for its name table, which is
// the input. A lookup must leave the table in file order, and a text never
// comes from a string longer than a name may be.
#include <algorithm>
#include <vector>

#include "fuzz/targets/fuzz_targets.h"
#include "tests/support/sample_font.h"
#include "tests/support/temp_file.h"
#include "truetype/error_state.h"
#include "truetype/truetype_reader.h"

namespace vez::fuzz {

namespace {

// Name IDs the program asks for, and a few it never does.
constexpr std::uint16_t kNameIDs[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 16, 17, 255, 0xFFFF};

}  // namespace

void FuzzNameString(FuzzInput data) {
  SetGlobalError(kErrNone, "");
  const test::Bytes name(data.begin(), data.end());
  test::TempFile file(test::RequiredTables().Add("name", name).Build());
  TTrueTypeReader reader;
  reader.Open(kNoHandle, file.path());
  FuzzCheck(reader.ErrorCode == 0, "a font with the required tables opens");
  const int index = reader.LoadTable(kTagName);
  if (index != 0) {
    for (std::uint16_t id : kNameIDs) {
      const auto text = reader.NameString(id);
      const auto table = reader.TableData(index);
      FuzzCheck(std::equal(table.begin(), table.end(), name.begin(), name.end()),
                "NameString leaves the name table in file order");
      FuzzCheck(!text || (!text->empty() && text->size() <= kMaxNameLength),
                "a name text is not empty and not longer than a name may be");
    }
  }
  reader.Done();
  SetGlobalError(kErrNone, "");
}

}  // namespace vez::fuzz
