/*
 * Runs the listing of native font files over a good sample, hand-made broken files and random
 * bytes. The fixture writes the sample before each test, and its helpers turn a run into one
 * string, either the listing or the word ERROR with the message, so success and failure are
 * compared in the same way. Mistakes in the nesting of records only add warnings to a listing,
 * while a file that cannot be read to its end record gives a single error line. The last test
 * drives the reader directly.
 */
#include "nativefile/native_dump.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "nativefile/native_reader.h"
#include "tests/nativefile/native_test_files.h"
#include "tests/nativefile/sample_native_file.h"

namespace vez {
namespace {

using test::ByteVector;

// The smallest valid header, 16 bytes: the signature, two fixed bytes, the version at 6, the
// sub-version at 7 and the header length from byte 8, low byte first. The tests below change
// single bytes of it.
const ByteVector kHeader = {0xFF, 0x4E, 0x56, 0x53, 0x0A, 0x0D, 0x01, 0x3C,
                            0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// A plain record starts with a two-byte tag and a two-byte data length, both low byte first, so
// this is tag 2 without data.
const ByteVector kEnd = {0x02, 0x00, 0x00, 0x00};

ByteVector concat(ByteVector a, const ByteVector& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class NativeDumpTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running on a missing sample.
  void SetUp() override { ASSERT_TRUE(test::WriteSampleNativeFile(sample_)); }

  // The listing, or "ERROR " and the error line.
  std::string dump(const std::string& path, DumpOptions options = {}) {
    std::ostringstream out;
    std::string error;
    bool ok = DumpNativeFile(path, options, out, error);
    // The error text must be filled exactly when the call fails.
    EXPECT_EQ(ok, error.empty());
    return ok ? out.str() : "ERROR " + error;
  }
  std::string dumpBytes(const ByteVector& bytes, DumpOptions options = {}) {
    test::WriteWholeFile(other_, bytes);
    return dump(other_, options);
  }

  // Must stay above the two paths: members are initialised in the order they are declared, and
  // both paths are made from dir_.
  test::ScratchDir dir_;
  std::string sample_ = dir_.path("sample.zod");
  std::string other_ = dir_.path("other.zod");
};

TEST_F(NativeDumpTest, ListsWhatTagStreamWrote) {
  std::string listing = dump(sample_);
  // A line gives the offset, the tag in decimal and hexadecimal, the data length and the meaning,
  // indented by nesting. The next offset follows from the length: 1027 at 28 has 4 header bytes
  // and 12 data bytes, so the next record is at 44. A change to the sample file moves the offsets
  // after it.
  const char* expectedLines[] = {
      "header: version 1, sub-version 60, first record at 16, unexplained header word (bytes 12 to 15) 0\n",
      "      16  1 (0x0001) len 0: file start\n",
      "      24  257 (0x0101) len 0: font information\n",
      "      28    1027 (0x0403) len 12: family name \"Sample Sans\"\n",
      "      44    1038 (0x040E) len 7: legal notice \"\\xA9 2024\"\n",
      "      67    1029 (0x0405) len 4: italic angle -13\n",
      "      97    1055 (0x041F) len 2: family 48 (modern)\n",
      "     109    1041 (0x0411) len 2: descender -200\n",
      "     115  513 (0x0201) len 0: end of font information\n",
      "     135    1500 (0x05DC) len 8: encoding entry code 65 \"KRV65\"\n",
      "     155    1603 (0x0643) len 0: unexplained marker\n",
      "     167    1230 (0x04CE) len 0: glyph entry\n",
      "     171      1200 (0x04B0) len 2: code 65\n",
      "     177      1250 (0x04E2) len 4: unicode U+0041\n",
      "(0x04BB) len 2: unexplained glyph field, value 0\n",
      "     220      1201 (0x04B1) len 15: outline 3 nodes: move 0 0, line 100 0, line 0 100\n",
      "     239    1231 (0x04CF) len 0: end of glyph entry\n",
      "     366      1224 (0x04C8) len 26: components 1 reference: ref 65 dx 10 dy -5\n",
      "     408    1400 (0x0578) len 6: kerning pair left 65 right 86 value 75\n",
      "     426  2 (0x0002) len 0: end\n",
      "end record at offset 426, 0 bytes after it\n",
      "summary: 60 records, 3 glyph entries, 1 kerning pair, 0 warnings\n",
      "  1200 (0x04B0)  code                         3\n",
  };
  for (const char* line : expectedLines) EXPECT_NE(listing.find(line), std::string::npos) << line;
  EXPECT_EQ(listing.find("[!]"), std::string::npos);
}

TEST_F(NativeDumpTest, ShowsOneGlyphEntryByCode) {
  DumpOptions options;
  options.glyphCode = 32;
  std::string listing = dump(sample_, options);
  // A listing of one entry still shows offsets in the whole file, not within the entry.
  EXPECT_NE(listing.find("     243    1230 (0x04CE) len 0: glyph entry\n"), std::string::npos);
  EXPECT_NE(listing.find("glyph name \"space\"\n"), std::string::npos);
  EXPECT_NE(listing.find("     300    1231 (0x04CF)"), std::string::npos);
  EXPECT_NE(listing.find("glyph entries with code 32: 1\n"), std::string::npos);
  EXPECT_EQ(listing.find("code 65"), std::string::npos);
  EXPECT_EQ(listing.find("kerning"), std::string::npos);

  // A code that no entry has is an error and not an empty listing.
  options.glyphCode = 300;
  EXPECT_EQ(dump(sample_, options), "ERROR " + sample_ + ": no glyph entry with code 300");
}

TEST_F(NativeDumpTest, HexShowsPayloadBytes) {
  DumpOptions options;
  options.hex = true;
  std::string listing = dump(sample_, options);
  // The payload is the four ASCII characters 0041, which the listing without hex shows as U+0041.
  EXPECT_NE(listing.find("len 4: unicode 30 30 34 31\n"), std::string::npos);
  EXPECT_NE(listing.find("len 8: font box 00 FE 38 FF E8 03 20 03\n"), std::string::npos);
}

// One line saying what is wrong and at which offset.
TEST_F(NativeDumpTest, BadFilesGetOneClearLine) {
  ByteVector version2 = kHeader;
  version2[6] = 2;
  ByteVector shortHeader = kHeader;
  shortHeader[8] = 8;
  // Byte 9 is the second byte of the length, so the header claims 0x0110, or 272 bytes, in a file
  // of 16.
  ByteVector farHeader = kHeader;
  farHeader[9] = 1;
  ByteVector crlf = kHeader;
  crlf[4] = 0x0D;
  struct Case {
    const char* what;
    ByteVector bytes;
    std::string error;
  };
  // The signature is judged before the size: five bytes of text are called a wrong signature,
  // while two bytes that match its start count as a file cut short. An error inside a record gives
  // the offset where that record starts; a missing end record gives the offset where the next
  // would have started, 16 + 4 = 20.
  const Case cases[] = {
      {"empty", {}, "offset 0: not a native font file: signature FF 4E 56 53 expected, found an empty file"},
      {"text file", {'h', 'e', 'l', 'l', 'o'},
       "offset 0: not a native font file: signature FF 4E 56 53 expected, found 68 65 6C 6C"},
      {"signature only", {0xFF, 0x4E}, "offset 2: the file ends inside the 16-byte header (2 bytes)"},
      {"fixed bytes", crlf, "offset 4: not a native font file: bytes 0A 0D expected, found 0D 0D"},
      {"version 2", version2, "offset 6: format version 2 is not supported (0 or 1 expected)"},
      {"header length 8", shortHeader, "offset 8: header length 8 is below 16"},
      {"header length beyond", farHeader,
       "offset 8: header length 272 runs past the end of the file (16 bytes)"},
      {"no end record", concat(kHeader, {0x01, 0x00, 0x00, 0x00}),
       "offset 20: the file ends without the end record (tag 2)"},
      {"record header cut", concat(kHeader, {0xCE, 0x04}),
       "offset 16: the file ends inside a record header (2 bytes left)"},
      {"long header cut", concat(kHeader, {0x01, 0xF0, 0x70, 0x11, 0x01}),
       "offset 16: the file ends inside the 6-byte header of long record 61441 (0xF001)"},
      {"data past the end", concat(kHeader, {0xB1, 0x04, 0x0A, 0x00, 1, 2, 3}),
       "offset 16: record 1201 (0x04B1) holds 10 data bytes but only 3 are left before the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dumpBytes(c.bytes), "ERROR " + other_ + ": " + c.error);
  }
  EXPECT_EQ(dump(dir_.path("missing.zod")),
            "ERROR " + dir_.path("missing.zod") + ": offset 0: cannot open: No such file or directory");
}

TEST_F(NativeDumpTest, BracketMistakesAndTrailingBytesAreShown) {
  // Five records without data after the header stand at 16, 20, 24, 28 and 32, which puts the end
  // record at 36.
  ByteVector bytes = concat(kHeader, {0x03, 0x01, 0x00, 0x00,    // 259 opens the glyphs
                                      0xCE, 0x04, 0x00, 0x00,    // 1230 opens an entry
                                      0x03, 0x02, 0x00, 0x00,    // 515 while 1230 is open
                                      0x07, 0x02, 0x00, 0x00,    // 519 with nothing open
                                      0x01, 0x01, 0x00, 0x00});  // 257, never closed
  bytes = concat(concat(bytes, kEnd), {0xAA, 0xBB});
  std::string listing = dumpBytes(bytes);
  EXPECT_NE(listing.find("len 0: end of glyphs  [!] closes glyphs while glyph entry is open\n"),
            std::string::npos);
  EXPECT_NE(listing.find("len 0: end of kerning  [!] no kerning is open\n"), std::string::npos);
  EXPECT_NE(listing.find("warning: font information opened at offset 32 is never closed\n"),
            std::string::npos);
  EXPECT_NE(listing.find("end record at offset 36, 2 bytes after it\n"), std::string::npos);
  // The glyph entry still open when 515 closes the glyphs is dropped with them. If it stayed open
  // it would be reported as never closed as well, and the count would be 4.
  EXPECT_NE(listing.find("3 warnings\n"), std::string::npos);
}

TEST_F(NativeDumpTest, VeryLongRecordIsSkippedNotLoaded) {
  // A long record has four length bytes after its tag, so its header takes 6 bytes. The end record
  // is then due at 16 + 6 + 1048577 = 1048599, and is found only if exactly the right number of
  // bytes is passed over.
  ByteVector bytes = concat(kHeader, {0x01, 0xF0, 0x01, 0x00, 0x10, 0x00});  // 0x100001 bytes
  bytes.resize(bytes.size() + 0x100001, 0x5A);
  std::string listing = dumpBytes(concat(bytes, kEnd));
  EXPECT_NE(listing.find("61441 (0xF001) len 1048577: unknown (1048577 bytes, not shown)\n"),
            std::string::npos);
  EXPECT_NE(listing.find("end record at offset 1048599"), std::string::npos);
}

// Every cut of a good file fails with an offset; nothing crashes or hangs.
TEST_F(NativeDumpTest, EveryTruncationFailsCleanly) {
  ByteVector whole = test::ReadWholeFile(sample_);
  // The loop stops short of the whole file. The sample ends with its end record at 426, so each
  // cut loses at least part of that record and has to fail.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    std::string result = dumpBytes(ByteVector(whole.begin(), whole.begin() + n));
    // Searching backwards from position 0 can only match at the start, which makes this a test of
    // the prefix.
    ASSERT_EQ(result.rfind("ERROR " + other_ + ": offset ", 0), 0u) << "cut at " << n;
    EXPECT_EQ(result.find('\n'), std::string::npos) << "cut at " << n;
  }
}

// Random files and random damage to a good file: a listing or one error
// line, never a crash (the sanitizer build watches the reads).
TEST_F(NativeDumpTest, RandomAndDamagedFilesNeverCrash) {
  ByteVector whole = test::ReadWholeFile(sample_);
  // A fixed seed gives the same files on each run, so a failure can be repeated.
  std::mt19937 random(20240601);
  for (int round = 0; round < 300; ++round) {
    ByteVector bytes;
    if (round % 3 == 0) {
      bytes.resize(random() % 200);
      for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
      // Every sixth round gets a valid header if it has room for one. Without it random bytes
      // would nearly always fail at the signature and never reach the reading of records.
      if (round % 2 == 0 && bytes.size() >= 16)
        std::copy(kHeader.begin(), kHeader.end(), bytes.begin());
    } else {
      bytes = whole;
      for (int flips = 1 + random() % 4; flips > 0; --flips)
        bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
    }
    DumpOptions options;
    // Steps of 5 and 7 share no factor with the 3 that picks the kind of input, so random and
    // damaged files both meet each option.
    options.hex = round % 5 == 0;
    if (round % 7 == 0) options.glyphCode = 65;
    std::string result = dumpBytes(bytes, options);
    // A listing may say anything here, as damage can leave a readable file; only the form of an
    // error is checked.
    if (result.rfind("ERROR ", 0) == 0) {
      EXPECT_EQ(result.find('\n'), std::string::npos);
    }
  }
}

TEST_F(NativeDumpTest, ReaderStopsAtTheFirstEndRecord) {
  // The four bytes after the end record would pass for a valid record with tag 1, so stopping has
  // to come from the end record itself.
  test::WriteWholeFile(other_, concat(concat(kHeader, kEnd), {0x01, 0x00, 0x00, 0x00}));
  NativeFileReader reader;
  ASSERT_TRUE(reader.Open(other_));
  NativeRecord rec;
  EXPECT_EQ(reader.Next(rec), NativeFileReader::Step::End);
  EXPECT_EQ(rec.offset, 16u);
  EXPECT_EQ(reader.TrailingBytes(), 4u);
  // Asking again after the end gives End once more and does not read on into the trailing bytes.
  EXPECT_EQ(reader.Next(rec), NativeFileReader::Step::End);
}

}  // namespace
}  // namespace vez
