// The whole conversion of a font file of arbitrary bytes: the reader, the
// conversion pass and the writer. The first byte gives the import options
// (conversion_run.h); the rest is the font file.
#include "fuzz/targets/conversion_run.h"
#include "fuzz/targets/fuzz_targets.h"
#include "tests/support/temp_file.h"

namespace vez::fuzz {

void FuzzConvert(FuzzInput data) {
  ByteTaker input(data);
  const ConversionOptions options = TakeConversionOptions(input);
  const FuzzInput font = input.Rest();
  test::TempFile file(test::Bytes(font.begin(), font.end()));
  ConvertAndCheck(file.path(), options);
}

}  // namespace vez::fuzz
