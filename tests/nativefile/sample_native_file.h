// A small native font file with every kind of record the import writes, in
// the writer's order, built with TTagStream: the fixture for the listing
// tests of vez-dump.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "nativefile/native_records.h"
#include "nativefile/tag_stream.h"

namespace vez::test {

// Low byte first for each value: -200 is 0xFF38 and becomes 38 FF.
inline std::vector<std::uint8_t> LittleEndian(std::initializer_list<std::int16_t> values) {
  std::vector<std::uint8_t> out;
  for (std::int16_t v : values) {
    out.push_back(static_cast<std::uint8_t>(v));
    // The cast to unsigned comes before the shift, so the high byte of a negative value is taken
    // from its plain 16-bit pattern.
    out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
  }
  return out;
}

inline void AppendFloat(std::vector<std::uint8_t>& out, float f) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &f, 4);  // the test machines are little-endian, as the file is
  out.insert(out.end(), bytes, bytes + 4);
}

// Writes one glyph as a run of records between an open and a close bracket, both of length 0. A
// null unicode or name leaves that record out.
inline void WriteGlyphEntry(TTagStream& s, std::uint16_t code, const char* unicode,
                            const char* name, const std::vector<std::uint8_t>& outline,
                            const std::vector<std::uint8_t>& components) {
  s.WriteRecordHeader(kTagGlyphOpen, 0);
  s.WriteWordRecord(kTagGlyphCode, code);
  // Four bytes are copied whatever the string's length, so it must hold four digits.
  if (unicode) s.WriteRecord(kTagGlyphUnicode, unicode, 4);
  // The length leaves out the terminating zero, unlike the texts that go through
  // WriteStringRecord.
  if (name) s.WriteRecord(kTagGlyphName, name, static_cast<std::uint32_t>(std::strlen(name)));
  s.WriteWordRecord(kTagGlyphField1211, 0);
  s.WriteWordRecord(kTagGlyphField1212, 0);
  s.WriteWordRecord(kTagSideBearingShift, 0);
  s.WriteWordRecord(kTagAdvanceWidth, 600);
  s.WriteWordRecord(kTagGlyphField1210, 0);
  // A glyph with references gets an outline record even if that outline is empty, as Agrave does.
  // The space has neither and gets neither record.
  if (!outline.empty() || !components.empty())
    s.WriteRecord(kTagOutline, outline.data(), static_cast<std::uint32_t>(outline.size()));
  if (!components.empty())
    s.WriteRecord(kTagComponents, components.data(), static_cast<std::uint32_t>(components.size()));
  s.WriteRecordHeader(kTagGlyphClose, 0);
}

// The triangle (0,0) (100,0) (0,100) as outline nodes.
inline std::vector<std::uint8_t> TriangleOutline() {
  return {0x00, 0x00, 0x00, 0x00, 0x10, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00};
}

// Returns true when the file was written in full.
inline bool WriteSampleNativeFile(const std::string& path) {
  // The results of the single writes are not looked at, because a stream failure stays in the
  // stream and IsOK reports it at the end.
  TTagStream s(path.c_str());
  s.WriteHeader();
  s.WriteRecordHeader(kTagFileStart, 0);
  s.WriteRecordHeader(kTagFontStart, 0);
  s.WriteRecordHeader(kTagInfoOpen, 0);
  s.WriteStringRecord(kTagFamilyName, "Sample Sans");
  // The blank ends the hexadecimal escape. Without it the digits that follow would be read as part
  // of the escape.
  s.WriteStringRecord(kTagLegalNotice, "\xA9 2024");
  auto box = LittleEndian({-512, -200, 1000, 800});
  s.WriteRecord(kTagFontBox, box.data(), 8);
  std::vector<std::uint8_t> angle;
  AppendFloat(angle, -13.0f);
  s.WriteRecord(kTagItalicAngle, angle.data(), 4);
  s.WriteRecord(kTagVendorId, "ABCD", 4);
  const std::uint8_t panose[10] = {2, 11, 6, 9, 0, 0, 0, 0, 0, 0};
  s.WriteRecord(kTagPanose, panose, 10);
  s.WriteWordRecord(kTagFamilyValue, 48);
  s.WriteWordRecord(kTagAscender, 1000);
  // Stored as 0xFF38, which a reader of signed words gets back as -200.
  s.WriteWordRecord(kTagDescender, static_cast<std::uint16_t>(-200));
  s.WriteRecordHeader(kTagInfoClose, 0);
  s.WriteRecordHeader(kTagEncodingOpen, 0);
  for (std::uint16_t code : {32, 65}) {
    std::string name = code == 32 ? "space" : "KRV" + std::to_string(code);
    // The length is announced before the data and must equal what the next two calls write: 2
    // bytes of code, the name and its zero. For KRV65 that is 2 + 5 + 1 = 8. With any other number
    // a reader would look for the next record in the wrong place.
    s.WriteRecordHeader(kTagEncodingEntry, static_cast<std::uint32_t>(name.size() + 3));
    s.WriteData(LittleEndian({static_cast<std::int16_t>(code)}).data(), 2);
    s.WriteData(name.c_str(), static_cast<std::uint32_t>(name.size() + 1));
  }
  s.WriteRecordHeader(kTagEncodingClose, 0);
  s.WriteRecordHeader(kTagEmptyOpen, 0);
  s.WriteRecordHeader(kTagEmptyMarker, 0);
  s.WriteRecordHeader(kTagEmptyClose, 0);
  s.WriteRecordHeader(kTagGlyphsOpen, 0);
  WriteGlyphEntry(s, 65, "0041", "A", TriangleOutline(), {});
  WriteGlyphEntry(s, 32, "0020", "space", {}, {});
  // One reference of 26 bytes: matrix 1 0 1 0, offset (10, -5), then code 65, whose entry was
  // written above.
  std::vector<std::uint8_t> ref;
  for (float f : {1.0f, 0.0f, 1.0f, 0.0f, 10.0f, -5.0f}) AppendFloat(ref, f);
  auto code = LittleEndian({65});
  ref.insert(ref.end(), code.begin(), code.end());
  WriteGlyphEntry(s, 192, "00C0", "Agrave", {}, ref);
  s.WriteRecordHeader(kTagGlyphsClose, 0);
  s.WriteRecordHeader(kTagKerningOpen, 0);
  auto pair = LittleEndian({65, 86, 75});
  s.WriteRecord(kTagKernPair, pair.data(), 6);
  s.WriteRecordHeader(kTagKerningClose, 0);
  s.WriteRecordHeader(kTagFontEnd, 0);
  s.WriteRecordHeader(kEndRecordTag, 0);
  // Close has to come before IsOK, since buffered bytes may go out only now and a failed write
  // would show up no earlier.
  s.Close();
  return s.IsOK();
}

}  // namespace vez::test
