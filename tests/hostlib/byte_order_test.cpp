// Record conversion by field-code lists, checked against an independent
// layout of each record: every number field ends up in host order, byte
// strings keep their file bytes, and converting back restores the record.
#include "hostlib/byte_order.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vez {
namespace {

// A record layout: positive entries are number fields of that many bytes
// (converted), negative ones are byte strings of that many bytes (kept).
using Layout = std::vector<int>;

// Writes a run of equal fields as one entry: repeat({2, 2, 4}, 3) gives nine fields, 24 bytes in
// all. Zero times gives an empty layout.
Layout repeat(const Layout& part, int times) {
  Layout out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Layout join(std::initializer_list<Layout> parts) {
  Layout out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One record described twice: `codes` drives SWAPSTRUC, `layout` says by hand which bytes must
// change. The two must describe the same bytes in the same order, or the test compares the wrong
// fields.
struct RecordCase {
  std::string name;
  std::vector<WORD> codes;
  Layout layout;
  std::vector<std::pair<std::size_t, WORD>> counts;  // big-endian count fields to plant
};

// How the codes map to layouts can be read off the cases. 11 and a number n is a byte string of n
// bytes (11, 4 gives -4), 13 one of ten bytes, and 12, n, c is n fields of code c (12, 4, 5 gives
// four fields of 4 bytes). 14, n is a record made of the next n codes, repeated as often as the
// field just before a 15 says; in TNameHeader another field lies between the 15 and the 14.
std::vector<RecordCase> recordCases() {
  const Layout twos14 = repeat({2}, 14);
  return {
      {"TOffsetTable", {7, 3, 3, 3, 3}, {4, 2, 2, 2, 2}, {}},
      {"TTableEntry", {11, 4, 5, 5, 5}, {-4, 4, 4, 4}, {}},
      {"THeadRecord",
       {7, 7, 5, 5, 3, 3, 11, 8, 11, 8, 8, 8, 8, 8, 3, 3, 4, 4, 4},
       {4, 4, 4, 4, 2, 2, -8, -8, 2, 2, 2, 2, 2, 2, 2, 2, 2},
       {}},
      {"THheaRecord",
       {7, 8, 8, 8, 9, 8, 8, 8, 4, 4, 4, 4, 4, 4, 4, 4, 3},
       join({{4}, repeat({2}, 16)}),
       {}},
      {"TMaxpRecord", {7, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, join({{4}, twos14}), {}},
      {"TOS2Record",
       {3, 4, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 13, 12, 4, 5, 11, 4, 3, 3, 3, 4, 4, 3, 4, 4},
       join({repeat({2}, 16), {-10}, repeat({4}, 4), {-4}, repeat({2}, 8)}),
       {}},
      {"TPostHeader", {7, 7, 8, 8, 5, 5, 5, 5, 5}, {4, 4, 2, 2, 4, 4, 4, 4, 4}, {}},
      {"TCmapHeader", {3, 3, 15, 14, 3, 3, 3, 5}, join({{2, 2}, repeat({2, 2, 4}, 3)}), {{2, 3}}},
      {"TNameHeader",
       {3, 3, 15, 3, 14, 6, 3, 3, 3, 3, 3, 3},
       join({{2, 2, 2}, repeat({2}, 6 * 2)}),
       {{2, 2}}},
      {"TGlyphHeader", {4, 8, 8, 8, 8}, {2, 2, 2, 2, 2}, {}},
  };
}

std::size_t layoutSize(const Layout& layout) {
  std::size_t size = 0;
  for (int f : layout) size += static_cast<std::size_t>(f < 0 ? -f : f);
  return size;
}

// Builds the value by shifts, so the expected number depends neither on the host's byte order nor
// on the code under test.
DWORD bigEndian(const BYTE* p, int size) {
  DWORD v = 0;
  for (int i = 0; i < size; ++i) v = (v << 8) | p[i];
  return v;
}

// Reads a field as the host would. memcpy is used because a field may lie at an unaligned address;
// any size but 2 is read as four bytes.
DWORD host(const BYTE* p, int size) {
  if (size == 2) {
    WORD w;
    std::memcpy(&w, p, 2);
    return w;
  }
  DWORD d;
  std::memcpy(&d, p, 4);
  return d;
}

// SWAPSTRUC takes the index of the last code, not the number of codes, so an empty list is passed
// as -1.
int lastIndex(const std::vector<WORD>& codes) { return static_cast<int>(codes.size()) - 1; }

TEST(SwapStruc, EveryRecordConvertsFieldByFieldAndBack) {
  for (const auto& rc : recordCases()) {
    SCOPED_TRACE(rc.name);
    const std::size_t size = layoutSize(rc.layout);
    std::vector<BYTE> file(size);
    // The factor 37 is odd, so the bytes repeat only after 256, more than any record here holds: a
    // field left unswapped or taken from the wrong place shows. The first four are 11, 48, 85 and
    // 122, which read as 0x0B30557A.
    for (std::size_t i = 0; i < size; ++i) file[i] = static_cast<BYTE>(i * 37 + 11);
    // Repeat counts come from the record itself, so they must agree with the layout. The pattern
    // alone would give TCmapHeader a count of 0x557A, far more records than its 28 bytes hold.
    for (auto [offset, count] : rc.counts) {
      file[offset] = static_cast<BYTE>(count >> 8);
      file[offset + 1] = static_cast<BYTE>(count);
    }
    std::vector<BYTE> rec = file;
    ASSERT_TRUE(SWAPSTRUC(rec.data(), rec.size(), rc.codes.data(), lastIndex(rc.codes), kFileToHost));
    std::size_t pos = 0;
    for (int f : rc.layout) {
      if (f > 0) {
        EXPECT_EQ(host(&rec[pos], f), bigEndian(&file[pos], f)) << "field at " << pos;
      } else {
        EXPECT_EQ(0, std::memcmp(&rec[pos], &file[pos], -f)) << "bytes at " << pos;
      }
      pos += static_cast<std::size_t>(f < 0 ? -f : f);
    }
    // On the way back the count is already in host order and must be used before it is swapped: on
    // a little-endian host a cmap count of 3 read after swapping would be 768, and the conversion
    // would run out of data.
    ASSERT_TRUE(SWAPSTRUC(rec.data(), rec.size(), rc.codes.data(), lastIndex(rc.codes), kHostToFile));
    EXPECT_EQ(rec, file);
  }
}

// `toHost` is written for a little-endian host. `file` may be longer than `length`; the bytes past
// it must come out unchanged.
struct BoundsCase {
  std::string name;
  std::vector<WORD> codes;
  std::vector<BYTE> file;    // the record as given
  std::size_t length;        // length passed to SWAPSTRUC
  std::vector<BYTE> toHost;  // expected bytes after conversion (all of file)
  // The expected return value: true only if the whole code list was carried out. A count that
  // repeats nothing still counts as complete, while a field cut short, an unknown code or a
  // malformed list does not.
  bool complete;
};

// Conversion stops at the first field that does not fit but keeps those already done. With a count
// of 9 and a length of 6, four bytes follow the count, so two records are swapped, the call
// returns false and the seventh byte stays 0xE.
TEST(SwapStruc, NeverTouchesBytesBeyondTheGivenLength) {
  const std::vector<BoundsCase> cases = {
      {"field cut by the length stays as it is", {3, 3, 5}, {1, 2, 3, 4, 5, 6, 7, 8}, 7,
       {2, 1, 4, 3, 5, 6, 7, 8}, false},
      {"repeat count beyond the data", {3, 15, 14, 1, 3}, {0, 9, 0xA, 0xB, 0xC, 0xD, 0xE}, 6,
       {9, 0, 0xB, 0xA, 0xD, 0xC, 0xE}, false},
      {"huge count over a record of no bytes", {5, 15, 14, 0}, {0xFF, 0xFF, 0xFF, 0xFF}, 4,
       {0xFF, 0xFF, 0xFF, 0xFF}, true},
      {"negative count repeats nothing", {4, 15, 14, 1, 3}, {0xFF, 0xFE, 1, 2}, 4,
       {0xFE, 0xFF, 1, 2}, true},
      {"array of zero elements", {12, 0, 3, 3}, {1, 2}, 2, {2, 1}, true},
      {"unknown code stops", {3, 99, 3}, {1, 2, 3, 4}, 4, {2, 1, 3, 4}, false},
      {"array of byte strings is malformed", {12, 2, 11, 3}, {1, 2, 3, 4}, 4, {1, 2, 3, 4}, false},
      {"record longer than the code list", {3, 14, 5, 3}, {1, 2, 3, 4}, 4, {2, 1, 3, 4}, false},
      {"byte string past the end", {11, 6}, {1, 2, 3, 4}, 4, {1, 2, 3, 4}, false},
      {"empty record", {3}, {1, 2}, 0, {1, 2}, false},
  };
  for (const auto& bc : cases) {
    SCOPED_TRACE(bc.name);
    std::vector<BYTE> rec = bc.file;
    EXPECT_EQ(bc.complete, SWAPSTRUC(rec.data(), bc.length, bc.codes.data(), lastIndex(bc.codes), kFileToHost));
    EXPECT_EQ(rec, bc.toHost);
    // Even a conversion that stopped early must be undone by the reverse call, so both directions
    // have to stop at the same field.
    SWAPSTRUC(rec.data(), bc.length, bc.codes.data(), lastIndex(bc.codes), kHostToFile);
    EXPECT_EQ(rec, bc.file);
  }
}

TEST(SwapStruc, ShortTableConvertsOnlyWhatItHolds) {
  // A maxp of version 0.5: 6 bytes, version and numGlyphs.
  const std::vector<WORD> maxp = {7, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  std::vector<BYTE> rec = {0x00, 0x00, 0x50, 0x00, 0x01, 0x02, 0xAA, 0xBB};
  // The third code finds no bytes left, so the result is false, yet the two fields before it are
  // converted. 0xAA and 0xBB lie past the length of 6 and must survive.
  EXPECT_FALSE(SWAPSTRUC(rec.data(), 6, maxp.data(), lastIndex(maxp), kFileToHost));
  EXPECT_EQ(host(&rec[0], 4), 0x00005000u);
  EXPECT_EQ(host(&rec[4], 2), 0x0102u);
  EXPECT_EQ(rec[6], 0xAA);
  EXPECT_EQ(rec[7], 0xBB);
}

TEST(SwapStruc, NullArgumentsAreHarmless) {
  const std::vector<WORD> codes = {3};
  EXPECT_FALSE(SWAPSTRUC(nullptr, 10, codes.data(), 0, kFileToHost));
  BYTE rec[2] = {1, 2};
  EXPECT_FALSE(SWAPSTRUC(rec, 2, nullptr, 0, kFileToHost));
  // A last index of -1 means no codes: nothing to do is a success, unlike a missing record or a
  // missing list.
  EXPECT_TRUE(SWAPSTRUC(rec, 2, codes.data(), -1, kFileToHost));
  EXPECT_EQ(rec[0], 1);
}

// The FV readers take const bytes and only return the value. FSWAPWORD also leaves the word in
// host order in memory, so calling it twice on the same bytes would swap them back on a
// little-endian host.
TEST(BigEndianReaders, ReadWithoutChangingMemory) {
  const BYTE bytes[] = {0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(FVSWAPWORD(bytes), 0x1234);
  EXPECT_EQ(FVSWAPLONG(bytes), 0x12345678u);
  EXPECT_EQ(bytes[0], 0x12);

  BYTE word[] = {0xAB, 0xCD};
  EXPECT_EQ(FSWAPWORD(word), 0xABCD);
  WORD inPlace;
  std::memcpy(&inPlace, word, 2);
  EXPECT_EQ(inPlace, 0xABCD);
}

// The value is a signed 16-bit number divided by 16384: 0x2000 is 8192, giving 0.5, and 0xC000 is
// -16384, giving -1. A float holds each of these exactly, so the comparison needs no tolerance.
TEST(BigEndianReaders, F2Dot14) {
  const struct {
    BYTE hi, lo;
    float value;
  } cases[] = {
      {0x20, 0x00, 0.5f},  {0xC0, 0x00, -1.0f},           {0x40, 0x00, 1.0f},
      {0x80, 0x00, -2.0f}, {0x7F, 0xFF, 32767 / 16384.0f}, {0x00, 0x01, 1 / 16384.0f},
      {0x00, 0x00, 0.0f},
  };
  for (const auto& c : cases) {
    const BYTE bytes[] = {c.hi, c.lo};
    EXPECT_EQ(FV2DOT14(bytes), c.value) << int(c.hi) << " " << int(c.lo);
  }
}

}  // namespace
}  // namespace vez
