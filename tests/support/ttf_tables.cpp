// The header, metrics, naming and kerning tables of ttf_tables.h.
#include "tests/support/ttf_tables.h"

namespace vez::test {

// Turns plain field structs and lists into the big-endian bytes of single font tables. Each
// function writes its fields in file order to its own BeWriter and returns the result, so the
// position of a write decides its offset and reordering lines changes the format. Some tables
// choose their length by a version or format field, while the naming and kerning tables work out
// counts, lengths and offsets from their lists. No function looks at another table: the caller
// must keep values that describe a neighbour, such as glyph and metric counts, in agreement.
Bytes HeadTable(const HeadFields& f) {
  BeWriter w;
  w.Fixed(f.version);                                  //  0 version
  w.Fixed(f.fontRevision);                             //  4 fontRevision
  // Written as given; no checksum is computed here.
  w.U32(f.checkSumAdjustment);                         //  8 checkSumAdjustment
  w.U32(f.magicNumber);                                // 12 magicNumber
  w.U16(f.flags);                                      // 16 flags
  w.U16(f.unitsPerEm);                                 // 18 unitsPerEm
  // The 64-bit time goes out as two words, high half first: 0x0000000123456789 becomes 0x00000001,
  // then 0x23456789.
  w.U32(static_cast<std::uint32_t>(f.created >> 32));  // 20 created
  w.U32(static_cast<std::uint32_t>(f.created));
  w.U32(static_cast<std::uint32_t>(f.modified >> 32));  // 28 modified
  w.U32(static_cast<std::uint32_t>(f.modified));
  w.S16(f.xMin).S16(f.yMin).S16(f.xMax).S16(f.yMax);  // 36 bounding box
  w.U16(f.macStyle);                                   // 44 macStyle
  w.U16(f.lowestRecPPEM);                              // 46 lowestRecPPEM
  w.S16(f.fontDirectionHint);                          // 48 fontDirectionHint
  // Must agree with the longFormat passed to BuildGlyfLoca, or a reader takes the loca entries at
  // the wrong size.
  w.S16(f.indexToLocFormat);                           // 50 indexToLocFormat
  w.S16(f.glyphDataFormat);                            // 52 glyphDataFormat
  return w.Take();
}

Bytes HheaTable(const HheaFields& f) {
  BeWriter w;
  w.Fixed(f.version);               //  0 version
  w.S16(f.ascender);                //  4 ascender
  w.S16(f.descender);               //  6 descender
  w.S16(f.lineGap);                 //  8 lineGap
  w.U16(f.advanceWidthMax);         // 10 advanceWidthMax
  w.S16(f.minLeftSideBearing);      // 12 minLeftSideBearing
  w.S16(f.minRightSideBearing);     // 14 minRightSideBearing
  w.S16(f.xMaxExtent);              // 16 xMaxExtent
  w.S16(f.caretSlopeRise);          // 18 caretSlopeRise
  w.S16(f.caretSlopeRun);           // 20 caretSlopeRun
  w.S16(f.caretOffset);             // 22 caretOffset
  // Keeps metricDataFormat at 32, as the reserved words have no members in HheaFields.
  w.Zeros(8);                       // 24 four reserved words
  w.S16(f.metricDataFormat);        // 32 metricDataFormat
  // Should equal the size of the metrics list given to HmtxTable; it tells a reader where the full
  // entries end and the bare bearings begin.
  w.U16(f.numberOfHMetrics);        // 34 numberOfHMetrics
  return w.Take();
}

Bytes MaxpTable(const MaxpFields& f) {
  BeWriter w;
  w.Fixed(f.version);     // 0 version
  // With a loca from BuildGlyfLoca, this is the number of its offsets less one.
  w.U16(f.numGlyphs);     // 4 numGlyphs
  // Only this exact value gives the short form; any other version, even an unknown one, gets the
  // full table.
  if (f.version == 0x00005000) return w.Take();
  w.U16(f.maxPoints);               //  6
  w.U16(f.maxContours);             //  8
  w.U16(f.maxCompositePoints);      // 10
  w.U16(f.maxCompositeContours);    // 12
  w.U16(f.maxZones);                // 14
  w.U16(f.maxTwilightPoints);       // 16
  w.U16(f.maxStorage);              // 18
  w.U16(f.maxFunctionDefs);         // 20
  w.U16(f.maxInstructionDefs);      // 22
  w.U16(f.maxStackElements);        // 24
  w.U16(f.maxSizeOfInstructions);   // 26
  w.U16(f.maxComponentElements);    // 28
  w.U16(f.maxComponentDepth);       // 30
  return w.Take();
}

// Writes the 78 bytes common to all versions, then adds blocks by version. The checks are
// cumulative, so version 5 passes through all three.
Bytes Os2Table(const Os2Fields& f) {
  BeWriter w;
  w.U16(f.version);              //  0 version
  w.S16(f.xAvgCharWidth);        //  2
  w.U16(f.usWeightClass);        //  4
  w.U16(f.usWidthClass);         //  6
  w.S16(f.fsType);               //  8
  w.S16(f.ySubscriptXSize);      // 10
  w.S16(f.ySubscriptYSize);      // 12
  w.S16(f.ySubscriptXOffset);    // 14
  w.S16(f.ySubscriptYOffset);    // 16
  w.S16(f.ySuperscriptXSize);    // 18
  w.S16(f.ySuperscriptYSize);    // 20
  w.S16(f.ySuperscriptXOffset);  // 22
  w.S16(f.ySuperscriptYOffset);  // 24
  w.S16(f.yStrikeoutSize);       // 26
  w.S16(f.yStrikeoutPosition);   // 28
  w.S16(f.sFamilyClass);         // 30
  // The three arrays have fixed sizes of 10, 16 and 4 bytes, which take the offset from 32 to 42,
  // 58 and 62.
  for (std::uint8_t b : f.panose) w.U8(b);           // 32 panose
  for (std::uint32_t r : f.ulUnicodeRange) w.U32(r);  // 42 ulUnicodeRange1 to 4
  // The cast keeps the byte's bits where char is signed.
  for (char c : f.achVendID) w.U8(static_cast<std::uint8_t>(c));  // 58 achVendID
  w.U16(f.fsSelection);          // 62
  w.U16(f.usFirstCharIndex);     // 64
  w.U16(f.usLastCharIndex);      // 66
  w.S16(f.sTypoAscender);        // 68
  w.S16(f.sTypoDescender);       // 70
  w.S16(f.sTypoLineGap);         // 72
  w.U16(f.usWinAscent);          // 74
  w.U16(f.usWinDescent);         // 76
  // Each block builds on the one before: 78 + 8 = 86, then + 10 = 96, then + 4 = 100. Versions 3
  // and 4 add no fields of their own.
  if (f.version >= 1) {
    w.U32(f.ulCodePageRange1);   // 78
    w.U32(f.ulCodePageRange2);   // 82
  }
  if (f.version >= 2) {
    w.S16(f.sxHeight);           // 86
    w.S16(f.sCapHeight);         // 88
    w.U16(f.usDefaultChar);      // 90
    w.U16(f.usBreakChar);        // 92
    w.U16(f.usMaxContext);       // 94
  }
  if (f.version >= 5) {
    w.U16(f.usLowerOpticalPointSize);  // 96
    w.U16(f.usUpperOpticalPointSize);  // 98
  }
  return w.Take();
}

// Formats other than 2.0 end after the 32-byte header, and their glyphNameIndex and names are
// ignored.
Bytes PostTable(const PostFields& f) {
  BeWriter w;
  w.Fixed(f.formatType);          //  0 formatType
  w.Fixed(f.italicAngle);         //  4 italicAngle
  w.S16(f.underlinePosition);     //  8
  w.S16(f.underlineThickness);    // 10
  w.U32(f.isFixedPitch);          // 12
  w.U32(f.minMemType42);          // 16
  w.U32(f.maxMemType42);          // 20
  w.U32(f.minMemType1);           // 24
  w.U32(f.maxMemType1);           // 28
  if (f.formatType == 0x00020000) {
    // The count comes from the index list, not from maxp, so give one index per glyph. With two
    // glyphs the names start at 32 + 2 + 4 = 38.
    w.U16(static_cast<std::uint16_t>(f.glyphNameIndex.size()));  // numGlyphs
    for (std::uint16_t index : f.glyphNameIndex) w.U16(index);    // glyphNameIndex
    for (const std::string& name : f.names) {                     // Pascal strings
      // One byte holds the length, so a name can have at most 255 characters. Indices are not
      // checked against the list.
      w.U8(static_cast<std::uint8_t>(name.size()));
      w.Text(name);
    }
  }
  return w.Take();
}

// Platform 1 with encoding 0 is Macintosh Roman. The text is stored byte for byte without
// conversion, so characters beyond ASCII must already be in that encoding.
NameRecordSpec MacName(std::uint16_t nameID, std::string_view text, std::uint16_t languageID) {
  NameRecordSpec r;
  r.platformID = 1;
  r.encodingID = 0;
  r.languageID = languageID;
  r.nameID = nameID;
  r.text.assign(text.begin(), text.end());
  return r;
}

// Platform 3 is Windows, whose names are stored as UTF-16BE. The record length is therefore
// counted in bytes, two per code unit.
NameRecordSpec WinName(std::uint16_t nameID, std::u16string_view text, std::uint16_t languageID,
                       std::uint16_t encodingID) {
  NameRecordSpec r;
  r.platformID = 3;
  r.encodingID = encodingID;
  r.languageID = languageID;
  r.nameID = nameID;
  r.text = Utf16Be(text);
  return r;
}

// Writes all records first and then all strings in the same order, so each offset can be worked
// out before its string is written. The optional values replace only what the header or record
// says, never the layout itself.
Bytes NameTable(const std::vector<NameRecordSpec>& records, const NameTableOptions& options) {
  constexpr std::size_t kHeaderSize = 6;
  constexpr std::size_t kRecordSize = 12;
  // Two records without a gap put the strings at 6 + 24 = 30. A false count does not move this,
  // since the real number of records is used.
  const std::size_t storage = kHeaderSize + kRecordSize * records.size() + options.gapBeforeStorage;
  BeWriter w;
  w.U16(0);                                                                   // format
  w.U16(options.count.value_or(static_cast<std::uint16_t>(records.size())));  // count
  w.U16(static_cast<std::uint16_t>(storage));                                 // stringOffset
  std::size_t string_pos = 0;
  for (const NameRecordSpec& r : records) {
    w.U16(r.platformID);
    w.U16(r.encodingID);
    w.U16(r.languageID);
    w.U16(r.nameID);
    w.U16(r.length.value_or(static_cast<std::uint16_t>(r.text.size())));  // length
    w.U16(r.offset.value_or(static_cast<std::uint16_t>(string_pos)));     // offset
    // Advances by the real size even when the record carries a false length or offset, so later
    // records still point at their own strings. Texts of 4 and 6 bytes get offsets 0 and 4.
    string_pos += r.text.size();
  }
  w.Zeros(options.gapBeforeStorage);
  for (const NameRecordSpec& r : records) w.Append(r.text);
  return w.Take();
}

// The first glyphs have an advance and a bearing, 4 bytes each; the rest have only a 2-byte
// bearing and share the last advance. Together the two lists should cover numGlyphs of maxp.
Bytes HmtxTable(const std::vector<HMetric>& metrics, const std::vector<std::int16_t>& extraLsb) {
  BeWriter w;
  for (const HMetric& m : metrics) w.U16(m.advanceWidth).S16(m.lsb);  // longHorMetric
  for (std::int16_t lsb : extraLsb) w.S16(lsb);                       // leftSideBearing
  return w.Take();
}

Bytes KernTable(const std::vector<KernSubtableSpec>& subtables) {
  constexpr std::size_t kSubtableHeader = 14;
  constexpr std::size_t kPairSize = 6;
  BeWriter w;
  w.U16(0);                                              // version
  w.U16(static_cast<std::uint16_t>(subtables.size()));  // nTables
  for (const KernSubtableSpec& s : subtables) {
    const auto n = static_cast<std::uint16_t>(s.pairs.size());
    // Finds the largest power of two not above the pair count, and its exponent. Five pairs give 4
    // and 2, so searchRange is 24 and rangeShift is 6.
    std::uint16_t search = 1, selector = 0;
    while (search * 2 <= n) {
      search = static_cast<std::uint16_t>(search * 2);
      ++selector;
    }
    w.U16(0);                                                                // version
    // Five pairs give 14 + 30 = 44. The 16-bit field is enough for up to 10920 pairs.
    w.U16(static_cast<std::uint16_t>(kSubtableHeader + kPairSize * n));      // length
    w.U16(s.coverage);                                                       // coverage
    w.U16(n);                                                                // nPairs
    w.U16(static_cast<std::uint16_t>(search * kPairSize));                   // searchRange
    w.U16(selector);                                                         // entrySelector
    // Without pairs search is still 1, and subtracting it would wrap the field to 65530; the
    // condition gives 0 instead.
    w.U16(static_cast<std::uint16_t>((n - (n ? search : 0)) * kPairSize));  // rangeShift
    // Pairs keep the caller's order. Readers may search them by halves, so list them ascending by
    // left glyph, then right.
    for (const KernPairSpec& p : s.pairs) w.U16(p.left).U16(p.right).S16(p.value);
  }
  return w.Take();
}

}  // namespace vez::test
