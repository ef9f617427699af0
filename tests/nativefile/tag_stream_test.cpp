/*
 * Exercises TTagStream and TRecordBatch on real files in a scratch directory. The writing tests
 * compare the file byte for byte, and the reading tests parse files made by the stream itself or
 * patched together by hand. Writes are buffered, so a test closes the stream before it expects the
 * bytes in the file. A record is a 16-bit tag, a length and the data; the long tags used here,
 * 0xF001 and 0xF002, have a 32-bit length instead of a 16-bit one. The first stream failure stays
 * in Status and makes later operations fail, whereas a refused record or header leaves the stream
 * usable.
 */
#include "nativefile/tag_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "tests/nativefile/native_test_files.h"

namespace vez {
namespace {

using test::ByteVector;
using test::ReadWholeFile;
using test::WriteWholeFile;

// The 16 bytes WriteHeader produces. Tests below patch them by position: byte 6 is the version,
// byte 7 the sub-version, byte 8 the header's own size (16), and byte 13 belongs to HeaderLong.
const ByteVector kHeader = {0xFF, 0x4E, 0x56, 0x53, 0x0A, 0x0D, 0x01, 0x3C,
                            0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

ByteVector concat(ByteVector a, const ByteVector& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The tag stream takes ownership of the file stream. A failure to open is not checked here, so it
// surfaces in the caller's first check.
std::unique_ptr<TTagStream> openForReading(const std::string& path) {
  return std::make_unique<TTagStream>(
      std::make_unique<TBufferedFileStream>(path.c_str(), StreamMode::ReadShared, kNativeBufferSize));
}

// GoogleTest builds a new fixture for each test, so files of one test are not seen by another.
// Streams local to a test body are gone before dir_ removes the directory.
class TagStreamTest : public ::testing::Test {
 protected:
  // Calls without a name give the same path within a test, which is how a file is written first
  // and then opened again.
  std::string file(const char* name = "out.zod") { return dir_.path(name); }
  test::ScratchDir dir_;
};

TEST_F(TagStreamTest, EmptyFileIsHeaderAndEndRecord) {
  TTagStream s(file().c_str());
  ASSERT_TRUE(s.IsOK());
  EXPECT_EQ(s.Version, 1);
  EXPECT_EQ(s.SubVersion, 0x3C);
  EXPECT_FALSE(s.EndSeen);
  EXPECT_TRUE(s.WriteHeader());
  EXPECT_TRUE(s.WriteRecordHeader(kEndRecordTag, 0));
  s.Close();
  EXPECT_TRUE(s.IsOK());
  EXPECT_EQ(ReadWholeFile(file()), concat(kHeader, {0x02, 0x00, 0x00, 0x00}));
}

// The framing of each kind of record, byte for byte.
TEST_F(TagStreamTest, RecordFramingIsByteExact) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    bool (*write)(TTagStream&);
    ByteVector bytes;
  };
  // Tag and length have the low byte first: 1200 is 0x04B0, hence B0 04. The long header stores
  // 70000 = 0x00011170 in four bytes as 70 11 01 00. An absent text is written as a single zero
  // byte, so its length is 1 and not 0.
  const Case cases[] = {
      {"word record", [](TTagStream& s) { return s.WriteWordRecord(1200, 65); },
       {0xB0, 0x04, 0x02, 0x00, 0x41, 0x00}},
      {"bracket", [](TTagStream& s) { return s.WriteRecordHeader(257, 0); },
       {0x01, 0x01, 0x00, 0x00}},
      {"text", [](TTagStream& s) { return s.WriteStringRecord(1027, "Ab"); },
       {0x03, 0x04, 0x03, 0x00, 'A', 'b', 0x00}},
      {"absent text", [](TTagStream& s) { return s.WriteStringRecord(1027, nullptr); },
       {0x03, 0x04, 0x01, 0x00, 0x00}},
      {"text with tag 6", [](TTagStream& s) { return s.WriteStringRecord6("x"); },
       {0x06, 0x00, 0x02, 0x00, 'x', 0x00}},
      {"long record header", [](TTagStream& s) { return s.WriteRecordHeader(0xF001, 70000); },
       {0x01, 0xF0, 0x70, 0x11, 0x01, 0x00}},
      {"empty record data", [](TTagStream& s) { return s.WriteRecord(1603, nullptr, 0); },
       {0x43, 0x06, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Creating the stream again empties the file, so bytes of the previous row cannot remain
    // behind a shorter one.
    TTagStream s(file().c_str());
    EXPECT_TRUE(c.write(s));
    s.Close();
    EXPECT_TRUE(s.IsOK());
    EXPECT_EQ(ReadWholeFile(file()), c.bytes);
  }
}

// 65520 is 0xFFF0 and appears as F0 FF in the length. One byte more is refused for a short tag,
// although 65521 would still fit into 16 bits; longer data needs a long tag.
TEST_F(TagStreamTest, ShortRecordLimitIs65520AndARefusalWritesNothing) {
  ByteVector data(65521, 0xAB);
  TTagStream s(file().c_str());
  EXPECT_TRUE(s.WriteRecord(1201, data.data(), 65520));
  EXPECT_FALSE(s.WriteRecord(1201, data.data(), 65521));
  EXPECT_FALSE(s.WriteRecordHeader(1201, 0x10000));
  EXPECT_TRUE(s.IsOK());  // a refusal is no stream failure
  EXPECT_TRUE(s.WriteRecordHeader(kEndRecordTag, 0));
  s.Close();
  ByteVector bytes = ReadWholeFile(file());
  // The size shows that the refused calls left not even a header behind: one record header, its
  // data and the end record.
  ASSERT_EQ(bytes.size(), 4u + 65520u + 4u);
  EXPECT_EQ(ByteVector(bytes.begin(), bytes.begin() + 4), (ByteVector{0xB1, 0x04, 0xF0, 0xFF}));
  EXPECT_EQ(ByteVector(bytes.end() - 4, bytes.end()), (ByteVector{0x02, 0x00, 0x00, 0x00}));
}

TEST_F(TagStreamTest, ABatchWritesTheSameBytesAsItsRecords) {
  // Records of every kind in one batch: small ones, a long tag, one too
  // large to gather, a refused one, and enough to fill the batch twice.
  const ByteVector big(600, 0x5A);
  const ByteVector huge(65521, 0x11);
  // The sequence takes its two write functions as arguments, so the stream and the batch get
  // exactly the same calls.
  auto records = [&](auto&& record, auto&& word) {
    record(1230, nullptr, 0);
    word(1200, 65);
    record(1250, "0041", 4);
    record(0xF001, "long", 4);
    record(1201, big.data(), static_cast<std::uint32_t>(big.size()));
    record(1201, huge.data(), static_cast<std::uint32_t>(huge.size()));  // refused
    for (std::uint16_t i = 0; i < 200; ++i) word(1211, i);
    record(1231, nullptr, 0);
  };
  {
    TTagStream s(file("each.zod").c_str());
    records([&](std::uint16_t tag, const void* p, std::uint32_t n) { s.WriteRecord(tag, p, n); },
            [&](std::uint16_t tag, std::uint16_t v) { s.WriteWordRecord(tag, v); });
    s.Close();
    ASSERT_TRUE(s.IsOK());
  }
  {
    TTagStream s(file("batch.zod").c_str());
    {
      // The inner block matters: the batch hands over what it still holds at the latest when it is
      // destroyed, and that must happen before the stream is closed.
      TRecordBatch batch(s);
      records([&](std::uint16_t tag, const void* p, std::uint32_t n) { batch.Record(tag, p, n); },
              [&](std::uint16_t tag, std::uint16_t v) { batch.WordRecord(tag, v); });
    }
    s.Close();
    ASSERT_TRUE(s.IsOK());
  }
  EXPECT_EQ(ReadWholeFile(file("batch.zod")), ReadWholeFile(file("each.zod")));
  // Equal files alone would also pass if both were empty, so the size is checked too. The long
  // record takes 2 + 4 + 4 = 10 bytes, the big one 4 + 600, each word record 6, and the refused
  // one nothing.
  EXPECT_EQ(ReadWholeFile(file("each.zod")).size(), 4u + 6u + 8u + 10u + 604u + 200u * 6u + 4u);
}

TEST_F(TagStreamTest, LongRecordRoundTrips) {
  ByteVector data(70000);
  // The pattern repeats after 253 bytes, which is no power of two, so data shifted by a
  // buffer-sized block of that kind would not compare equal.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 253);
  {
    TTagStream s(file().c_str());
    s.WriteHeader();
    EXPECT_TRUE(s.WriteRecord(0xF001, data.data(), static_cast<std::uint32_t>(data.size())));
    s.WriteRecordHeader(kEndRecordTag, 0);
    s.Close();
    ASSERT_TRUE(s.IsOK());
  }
  auto r = openForReading(file());
  ASSERT_TRUE(r->ReadHeader());
  std::uint16_t tag;
  std::uint32_t length;
  ASSERT_TRUE(r->ReadRecordHeader(tag, length));
  EXPECT_EQ(tag, 0xF001);
  EXPECT_EQ(length, 70000u);
  ByteVector back(length);
  EXPECT_TRUE(r->ReadData(back.data(), length));
  EXPECT_EQ(back, data);
}

// Writes records, then reads them back: tags, lengths, texts, end handling.
TEST_F(TagStreamTest, ReadsBackWhatItWrites) {
  {
    TTagStream s(file().c_str());
    s.WriteHeader();
    s.WriteRecordHeader(1, 0);
    s.WriteStringRecord(1027, "Family");
    s.WriteStringRecord(1025, nullptr);
    s.WriteWordRecord(1200, 0xBEEF);
    s.WriteRecordHeader(kEndRecordTag, 0);
    s.Close();
  }
  auto r = openForReading(file());
  ASSERT_TRUE(r->ReadHeader());
  EXPECT_TRUE(r->HeaderValid);
  // Reading the header leaves the position at its end, where the first record begins.
  EXPECT_EQ(r->GetPos(), 16);
  std::uint16_t tag;
  std::uint32_t length;
  ASSERT_TRUE(r->ReadRecordHeader(tag, length));
  EXPECT_EQ(tag, 1);
  EXPECT_EQ(length, 0u);

  ASSERT_TRUE(r->ReadRecordHeader(tag, length));
  EXPECT_EQ(tag, 1027);
  std::optional<std::string> text;
  // The length from the record header counts the terminating zero, 7 for this text, and ReadString
  // drops that zero.
  ASSERT_TRUE(r->ReadString(text, length));
  EXPECT_EQ(text, "Family");

  ASSERT_TRUE(r->ReadRecordHeader(tag, length));
  EXPECT_EQ(length, 1u);
  // Filled beforehand, to show that ReadString clears the old value and does not merely leave it
  // alone.
  text = "old";
  ASSERT_TRUE(r->ReadString(text, length));
  EXPECT_FALSE(text.has_value());  // the empty text is absent

  // FindRecord stops with the position at the data of the record found, so ReadData can follow at
  // once. The length is 2 here, the size of the buffer.
  ASSERT_TRUE(r->FindRecord(1200, length));
  std::uint8_t value[2];
  ASSERT_TRUE(r->ReadData(value, length));
  // The shift binds tighter than the or, so this is the low byte plus the high byte moved up by 8.
  EXPECT_EQ(value[0] | value[1] << 8, 0xBEEF);

  ASSERT_TRUE(r->ReadRecordHeader(tag, length));
  EXPECT_EQ(tag, kEndRecordTag);
  EXPECT_TRUE(r->EndSeen);
}

// A search that meets the end record also returns true, with length 0. A caller needs EndSeen to
// tell that from an empty record that was found. The long record on the way has to be skipped by
// its 32-bit length.
TEST_F(TagStreamTest, FindRecordReachesTheEndAndTheEndRepeats) {
  {
    TTagStream s(file().c_str());
    s.WriteHeader();
    s.WriteStringRecord(1027, "abc");
    s.WriteRecordHeader(0xF002, 3);
    s.WriteData("xyz", 3);
    s.WriteRecordHeader(kEndRecordTag, 0);
    s.Close();
  }
  auto r = openForReading(file());
  ASSERT_TRUE(r->ReadHeader());
  std::uint32_t length = 99;
  EXPECT_TRUE(r->FindRecord(1400, length));
  EXPECT_EQ(length, 0u);
  EXPECT_TRUE(r->EndSeen);
  std::int32_t pos = r->GetPos();
  // Both start with values that differ from the expected ones, so the checks prove that the call
  // sets them.
  std::uint16_t tag = 0;
  std::uint32_t len = 7;
  EXPECT_TRUE(r->ReadRecordHeader(tag, len));
  EXPECT_EQ(tag, kEndRecordTag);
  EXPECT_EQ(len, 0u);
  EXPECT_EQ(r->GetPos(), pos);  // nothing more is read
}

TEST_F(TagStreamTest, ReadHeaderChecks) {
  struct Case {
    const char* what;
    // Position in the header of the one byte that the row replaces.
    std::size_t byte;
    std::uint8_t value;
    bool accepted;
  };
  const Case cases[] = {
      {"as written", 0, 0xFF, true},
      {"version 0", 6, 0, true},
      {"version 2", 6, 2, false},
      {"signature word 1", 1, 0x4F, false},
      {"signature word 2", 3, 0x54, false},
      {"byte 4", 4, 0x0D, false},
      {"byte 5", 5, 0x0A, false},
      {"sub-version is not checked", 7, 0x00, true},
      {"header long is not checked", 13, 0x77, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteVector bytes = concat(kHeader, {0x02, 0x00, 0x00, 0x00});
    bytes[c.byte] = c.value;
    WriteWholeFile(file(), bytes);
    auto r = openForReading(file());
    EXPECT_EQ(r->ReadHeader(), c.accepted);
    EXPECT_EQ(r->HeaderValid, c.accepted);
    // A header that is not accepted is no stream failure: ReadHeader returns false and HeaderValid
    // stays false, but Status is still good.
    EXPECT_TRUE(r->IsOK());
    if (c.accepted) {
      EXPECT_EQ(r->Version, bytes[6]);
      EXPECT_EQ(r->SubVersion, bytes[7]);
      // Byte 13 is the second byte of a little-endian value, so 0x77 there gives 0x7700. In the
      // other rows it is zero.
      EXPECT_EQ(r->HeaderLong, static_cast<std::uint32_t>(bytes[13]) << 8);
    }
  }
}

TEST_F(TagStreamTest, ReadHeaderSkipsALongerHeader) {
  ByteVector bytes = kHeader;
  // The header now claims 20 bytes, so the four EE bytes belong to it and are skipped. The record
  // after them has the tag 0x04CE = 1230; a reader that stopped at 16 would take 0xEEEE for a tag.
  bytes[8] = 20;
  bytes = concat(bytes, {0xEE, 0xEE, 0xEE, 0xEE, 0xCE, 0x04, 0x00, 0x00});
  WriteWholeFile(file(), bytes);
  auto r = openForReading(file());
  ASSERT_TRUE(r->ReadHeader());
  std::uint16_t tag;
  std::uint32_t length;
  ASSERT_TRUE(r->ReadRecordHeader(tag, length));
  EXPECT_EQ(tag, 1230);
}

TEST_F(TagStreamTest, CutShortFilesFailWithStatus) {
  struct Case {
    const char* what;
    ByteVector bytes;
  };
  // The rows fail at successive stages: the first in ReadHeader, the next two in ReadRecordHeader,
  // and the last in ReadString, where 5 bytes are announced and 2 are there.
  const Case cases[] = {
      {"header cut", ByteVector(kHeader.begin(), kHeader.begin() + 10)},
      {"record header cut", concat(kHeader, {0xCE, 0x04, 0x00})},
      {"long length cut", concat(kHeader, {0x01, 0xF0, 0x70, 0x11, 0x01})},
      {"data cut", concat(kHeader, {0x03, 0x04, 0x05, 0x00, 'a', 'b'})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(file(), c.bytes);
    auto r = openForReading(file());
    bool ok = r->ReadHeader();
    std::uint16_t tag = 0;
    std::uint32_t length = 0;
    std::optional<std::string> text = "kept";
    if (ok) ok = r->ReadRecordHeader(tag, length);
    if (ok) ok = r->ReadString(text, length);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(r->IsOK());
    // A failed read leaves the caller's text as it was.
    EXPECT_EQ(text, "kept");
    // Although the call fails, it sets the tag to the end record, so a loop that looks at nothing
    // but the tag still ends.
    EXPECT_FALSE(r->ReadRecordHeader(tag, length));
    EXPECT_EQ(tag, kEndRecordTag);
  }
}

// A record length from the file never sizes an allocation beyond the file.
TEST_F(TagStreamTest, ReadStringRefusesALengthBeyondTheFile) {
  WriteWholeFile(file(), concat(kHeader, {0x01, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}));
  auto r = openForReading(file());
  ASSERT_TRUE(r->ReadHeader());
  std::uint16_t tag;
  std::uint32_t length;
  // The header itself is read without complaint, since the length is not compared with the file's
  // size until the data is wanted.
  ASSERT_TRUE(r->ReadRecordHeader(tag, length));
  EXPECT_EQ(length, 0xFFFFFFFFu);
  std::optional<std::string> text;
  EXPECT_FALSE(r->ReadString(text, length));
  EXPECT_EQ(r->Status, stReadError);
}

// To look for tag 1400 the stream has to skip a record of 0xFFFFFFFF bytes. Taken as a signed
// 32-bit number that length would be -1 and move the position backwards, so the skip has to fail
// instead.
TEST_F(TagStreamTest, SkipDataBeyondThe32BitRangeFails) {
  WriteWholeFile(file(), concat(kHeader, {0x01, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF}));
  auto r = openForReading(file());
  ASSERT_TRUE(r->ReadHeader());
  std::uint32_t length;
  EXPECT_FALSE(r->FindRecord(1400, length));
  EXPECT_EQ(r->Status, stSeekError);
}

// After the first failure, every boolean operation is false and nothing
// more reaches the file.
void expectEverythingFails(TTagStream& s) {
  std::uint8_t buffer[4] = {};
  std::uint16_t tag;
  std::uint32_t length;
  std::optional<std::string> text;
  // The caller must have made the stream fail already; this is a check of the state afterwards.
  EXPECT_FALSE(s.IsOK());
  EXPECT_FALSE(s.WriteHeader());
  EXPECT_FALSE(s.ReadHeader());
  EXPECT_FALSE(s.ReadRecordHeader(tag, length));
  EXPECT_FALSE(s.SkipData(1));
  EXPECT_FALSE(s.WriteRecordHeader(1, 0));
  EXPECT_FALSE(s.ReadData(buffer, 1));
  EXPECT_FALSE(s.ReadString(text, 1));
  EXPECT_FALSE(s.WriteData(buffer, 1));
  // Even a write of no bytes reports the failure, so a zero length does not hide it.
  EXPECT_FALSE(s.WriteData(buffer, 0));
  EXPECT_FALSE(s.WriteRecord(1, buffer, 2));
  EXPECT_FALSE(s.WriteWordRecord(1, 2));
  EXPECT_FALSE(s.WriteStringRecord(1027, "x"));
  EXPECT_FALSE(s.WriteStringRecord6(nullptr));
  EXPECT_FALSE(s.FindRecord(1, length));
  // GetPos has no boolean result and signals the failure with -1.
  EXPECT_EQ(s.GetPos(), -1);
}

TEST_F(TagStreamTest, WriteOverAReadOnlyFileFailsAndStays) {
  WriteWholeFile(file(), {1, 2, 3});
  auto s = openForReading(file());
  ASSERT_TRUE(s->IsOK());
  EXPECT_FALSE(s->WriteHeader());
  EXPECT_EQ(s->Status, stWriteError);
  expectEverythingFails(*s);
  s->Close();
  // Close keeps the status of the first failure and does not replace it.
  EXPECT_EQ(s->Status, stWriteError);
  EXPECT_EQ(ReadWholeFile(file()), (ByteVector{1, 2, 3}));
}

TEST_F(TagStreamTest, WriteOverAClosedFileFails) {
  auto closed = std::make_unique<TBufferedFileStream>(file().c_str(), StreamMode::Create, 4096);
  closed->Close();
  TTagStream s(std::move(closed));
  EXPECT_FALSE(s.WriteHeader());
  expectEverythingFails(s);

  // A null file stream is accepted by the constructor and shows up as a failed open.
  TTagStream none(std::unique_ptr<TBufferedFileStream>{});
  EXPECT_EQ(none.Status, stOpenError);
}

// A full disk: the failure shows once the buffer goes out, at the latest at
// Close, and must not be mistaken for success.
TEST_F(TagStreamTest, FullDiskIsReportedByClose) {
  // The device does not exist on all systems, so the test is skipped where it cannot be written.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  {
    TTagStream s("/dev/full");
    ASSERT_TRUE(s.IsOK());
    EXPECT_TRUE(s.WriteHeader());  // still in the buffer
    s.Close();
    EXPECT_EQ(s.Status, stWriteError);
  }
  {
    TTagStream s("/dev/full");
    ByteVector data(5000);
    s.WriteHeader();
    EXPECT_FALSE(s.WriteRecord(1201, data.data(), 5000));  // fills the buffer
    expectEverythingFails(s);
  }
}

// The parent directory does not exist and is not created. The constructor reports this through
// Status, so a caller has to check before writing.
TEST_F(TagStreamTest, CreationFailureSetsStatus) {
  TTagStream s(dir_.path("missing-dir/out.zod").c_str());
  EXPECT_EQ(s.Status, stOpenError);
  expectEverythingFails(s);
}

TEST_F(TagStreamTest, CloseFlushesExactlyOnce) {
  TTagStream s(file().c_str());
  s.WriteHeader();
  EXPECT_EQ(ReadWholeFile(file()).size(), 0u);  // buffered
  s.Close();
  EXPECT_EQ(ReadWholeFile(file()), kHeader);
  // Different content is put in place after the first Close. If the second one wrote the buffer
  // again, this single byte would be lost.
  WriteWholeFile(file(), {9});
  s.Close();  // does nothing more
  EXPECT_EQ(ReadWholeFile(file()), (ByteVector{9}));
  // A closed stream refuses further writes.
  EXPECT_FALSE(s.WriteHeader());
}

}  // namespace
}  // namespace vez
