// The reader on a whole file of arbitrary bytes: open, the loads of the
// conversion pass, every other table of the directory, record conversion
// there and back, the name lookups and the release.
#include <string>
#include <vector>

#include "fuzz/targets/fuzz_targets.h"
#include "hostlib/byte_order.h"
#include "tests/support/temp_file.h"
#include "truetype/error_state.h"
#include "truetype/truetype_reader.h"

namespace vez::fuzz {

namespace {

// The loads the conversion pass makes, in its order.
void LoadConversionTables(TTrueTypeReader& reader) {
  reader.LoadTableSwapped(kTagMaxp, kMaxpCodes);
  reader.LoadTableSwapped(kTagHead, kHeadCodes);
  reader.LoadTableSwapped(kTagHhea, kHheaCodes);
  for (const char* tag : {kTagCmap, kTagLoca, kTagName}) reader.LoadTable(tag);
  reader.LoadTableSwapped(kTagOS2, kOS2Codes);
  reader.LoadTableSwapped(kTagPost, kPostHeaderCodes);
  for (const char* tag : {kTagHmtx, kTagKern, kTagGlyf}) reader.LoadTable(tag);
}

// Every entry of the directory by its own tag, whatever it is; a loaded
// table holds exactly the bytes its entry promises.
void LoadEveryEntry(TTrueTypeReader& reader) {
  for (int index = 1; index <= static_cast<int>(reader.Directory.size()); ++index) {
    const char* tag = reader.TagText(index);
    FuzzCheck(tag != nullptr, "TagText of an entry of the directory");
    const std::string name(tag);
    const int loaded = reader.LoadTable(name);
    if (loaded == 0) continue;
    FuzzCheck(reader.TablePresent(name) == loaded, "TablePresent agrees with LoadTable");
    FuzzCheck(reader.TableData(loaded).size() == reader.Entry(loaded)->length,
              "a loaded table holds its entry's length");
  }
  FuzzCheck(reader.TagText(0) == nullptr, "TagText(0)");
  FuzzCheck(reader.TagText(static_cast<int>(reader.Directory.size()) + 1) == nullptr, "TagText past the directory");
}

// A record with repeated parts converted to host order and back gives the
// table's bytes again.
void ConvertThereAndBack(TTrueTypeReader& reader, const char* tag, FieldCodes codes) {
  const int index = reader.TablePresent(tag);
  if (index == 0) return;
  const std::vector<std::uint8_t> before(reader.TableData(index).begin(), reader.TableData(index).end());
  reader.ConvertTable(index, codes, kFileToHost);
  reader.ConvertTable(index, codes, kHostToFile);
  const auto after = reader.TableData(index);
  FuzzCheck(std::equal(before.begin(), before.end(), after.begin(), after.end()),
            "record conversion there and back restores the table");
}

}  // namespace

void FuzzReader(FuzzInput data) {
  SetGlobalError(kErrNone, "");
  SetLargeTables(data.size() % 2 == 1);  // both settings, chosen by the input
  {
    test::TempFile file(test::Bytes(data.begin(), data.end()));
    TTrueTypeReader reader;
    reader.Open(kNoHandle, file.path());
    LoadConversionTables(reader);
    LoadEveryEntry(reader);
    ConvertThereAndBack(reader, kTagCmap, kCmapHeaderCodes);
    ConvertThereAndBack(reader, kTagName, kNameHeaderCodes);
    for (std::uint16_t id : {0, 1, 2, 3, 4, 5, 6, 7, 0xFFFF}) reader.NameString(id);
    reader.Done();
    reader.Done();  // a second release does nothing
  }
  SetLargeTables(false);
  SetGlobalError(kErrNone, "");
}

}  // namespace vez::fuzz
