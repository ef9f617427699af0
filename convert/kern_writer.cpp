/*
 * Writes the kerning section from the font's pairs. WriteKerning checks both glyphs against the
 * store, swaps their indices for codes, has HostKernValue scale the value and writes each record
 * low byte first.
 */
#include "convert/kern_writer.h"

#include <algorithm>

#include "nativefile/native_records.h"
#include "outline/real_math.h"
#include "hostlib/text_ops.h"
#include "truetype/status_link.h"

namespace vez {

std::int16_t HostKernValue(std::int16_t value, float unitDivisor) {
  // Negating as a double lets -32768 become 32768, which no 16-bit integer holds; with divisor 1
  // it then saturates to 32767. A value of -5 with divisor 2 gives 2.5 and rounds to 2.
  return RoundToInt16(ToSingle(-static_cast<double>(value) / static_cast<double>(unitDivisor)));
}

std::uint32_t WriteKerning(TTrueTypeFile& font, TTagStream& out, const TGlyphCodeIndex& codes) {
  out.WriteRecordHeader(kTagKerningOpen, 0);
  std::uint32_t written = 0;
  const std::size_t count = std::min<std::size_t>(font.KernPairCount, font.KernPairs.size());
  for (std::size_t i = 0; i < count; ++i) {
    TKernPair& pair = font.KernPairs[i];
    if (font.GlyphStore.Find(static_cast<std::int16_t>(pair.left)) == nullptr) continue;
    const std::uint16_t left = codes.First(pair.left);
    if (font.GlyphStore.Find(static_cast<std::int16_t>(pair.right)) == nullptr) continue;
    const std::uint16_t right = codes.First(pair.right);
    if (left != 0 && right != 0) {
      // The new pair is built in full before it is assigned, so HostKernValue still reads the
      // value in font units.
      pair = {left, right, HostKernValue(pair.value, font.UnitDivisor)};
      std::uint8_t record[kNativeKernPairSize] = {
          static_cast<std::uint8_t>(pair.left), static_cast<std::uint8_t>(pair.left >> 8),
          static_cast<std::uint8_t>(pair.right), static_cast<std::uint8_t>(pair.right >> 8),
          static_cast<std::uint8_t>(static_cast<std::uint16_t>(pair.value)),
          static_cast<std::uint8_t>(static_cast<std::uint16_t>(pair.value) >> 8)};
      out.WriteRecord(kTagKernPair, record, sizeof record);
      ++written;
    }
    SetStatusNumber(StatusField::CountKern, static_cast<std::int32_t>(i + 1));
  }
  out.WriteRecordHeader(kTagKerningClose, 0);
  return written;
}

}  // namespace vez
