// The TrueType reader on arbitrary bytes: open, every load, the name
// lookups and the release. Any crash, leak or read outside a buffer is a
// finding.
#include <cstddef>
#include <cstdint>

#include "tests/support/temp_file.h"
#include "truetype/error_state.h"
#include "truetype/truetype_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vez;
  SetGlobalError(kErrNone, "");
  SetLargeTables(size % 2 == 1);  // both settings, chosen by the input
  test::TempFile file(test::Bytes(data, data + size));
  TTrueTypeReader reader;
  reader.Open(kNoHandle, file.path());
  reader.LoadTableSwapped(kTagMaxp, kMaxpCodes);
  reader.LoadTableSwapped(kTagHead, kHeadCodes);
  reader.LoadTableSwapped(kTagHhea, kHheaCodes);
  for (const char* tag : {kTagCmap, kTagLoca, kTagName}) reader.LoadTable(tag);
  reader.LoadTableSwapped(kTagOS2, kOS2Codes);
  reader.LoadTableSwapped(kTagPost, kPostHeaderCodes);
  for (const char* tag : {kTagHmtx, kTagKern, kTagGlyf}) reader.LoadTable(tag);
  reader.ConvertTable(reader.FindTable(kTagCmap), kCmapHeaderCodes, kFileToHost);
  for (std::uint16_t id = 0; id < 8; ++id) reader.NameString(id);
  reader.Done();
  return 0;
}
