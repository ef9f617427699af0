// Opening a font: the offset table, the directory and the required tables.
#include <functional>

#include "tests/support/sample_font.h"
#include "tests/truetype/reader_fixture.h"
#include "truetype/status_link.h"

namespace vez::test {
namespace {

// A font with the three required tables followed by filler tables up to
// `count` entries.
Bytes FontWithTables(int count) {
  FontBuilder b = RequiredTables();
  // Filler starts after the tables already present, so the first tag is "T103". Adding 100 keeps
  // the tags at four characters.
  for (int i = b.tables().size(); i < count; ++i) {
    b.Add("T" + std::to_string(100 + i), Bytes{1, 2, 3, 4});
  }
  return b.Build();
}

struct OpenCase {
  const char* name;
  // A function rather than the bytes, so a font is built only when its own case runs.
  std::function<Bytes()> font;
  std::int16_t code;
  const char* message;
};

class OpenTest : public ReaderTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, SetsTheErrorOfTheCase) {
  const OpenCase& c = GetParam();
  OpenedFont font = OpenFont(c.font());
  EXPECT_EQ(font->ErrorCode, c.code);
  // The reader and the global state both carry the code, while the text is checked only in the
  // global one. The fixture clears that state first, so an error seen here comes from this font.
  EXPECT_EQ(ErrorCode, c.code);
  EXPECT_EQ(ErrorMessage, c.message);
}

Bytes Cut(Bytes bytes, std::size_t size) {
  // Sizes below the current one drop the tail; a larger one would append zeros.
  bytes.resize(size);
  return bytes;
}

// Fifty tables are the most accepted, and a count of zero is refused as well. A count of 40 needs
// 12 + 40 * 16 = 652 bytes, more than this small file has, so it fails as a read error instead.
// The directory cut at 52 bytes ends halfway through the third entry. With two tables missing,
// maxp is the one reported.
const OpenCase kOpenCases[] = {
    {"RequiredTablesOnly", [] { return RequiredTables().Build(); }, kErrNone, ""},
    {"FiftyTables", [] { return FontWithTables(50); }, kErrNone, ""},
    {"FiftyOneTables", [] { return FontWithTables(51); }, kErrBadHeader, ""},
    {"NoTables", [] { return RequiredTables().NumTables(0).Build(); }, kErrBadHeader, ""},
    {"CountBeyondTheFile", [] { return RequiredTables().NumTables(40).Build(); }, kErrReadFile, ""},
    {"EmptyFile", [] { return Bytes{}; }, kErrReadFile, ""},
    {"OffsetTableCut", [] { return Cut(RequiredTables().Build(), 11); }, kErrReadFile, ""},
    {"DirectoryCut", [] { return Cut(RequiredTables().Build(), 12 + 16 * 2 + 8); }, kErrReadFile, ""},
    {"MaxpMissing", [] { return RequiredTables().Remove("maxp").Build(); }, kErrMissingTable, "maxp"},
    {"MaxpAndHeadMissing", [] { return RequiredTables().Remove("head").Remove("maxp").Build(); },
     kErrMissingTable, "maxp"},
    {"HeadMissing", [] { return RequiredTables().Remove("head").Build(); }, kErrMissingTable, "head"},
    {"HheaMissing", [] { return RequiredTables().Remove("hhea").Build(); }, kErrMissingTable, "hhea"},
    {"TagsAreCaseSensitive",
     [] { return RequiredTables().Remove("head").Add("Head", HeadTable({})).Build(); }, kErrMissingTable,
     "head"},
    {"SfntVersionNotTested", [] { return RequiredTables().SfntVersion(0x12345678).Build(); }, kErrNone, ""},
};

INSTANTIATE_TEST_SUITE_P(Reader, OpenTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, MissingFileSetsCodeOne) {
  // Made directly, because OpenFont would first write a file and so could not show a missing one.
  TTrueTypeReader reader;
  reader.Open(kNoHandle, MissingFilePath());
  EXPECT_EQ(reader.ErrorCode, kErrOpenFile);
  EXPECT_FALSE(reader.FileOpen);
  EXPECT_EQ(reader.FindTable("head"), 0);
}

TEST_F(ReaderTest, OpenKeepsTheDirectoryInFileOrderAndHostByteOrder) {
  Bytes bytes = RequiredTables().Add("kern", Bytes(10, 7)).Build();
  OpenedFont font = OpenFont(bytes);
  ASSERT_EQ(font->ErrorCode, 0);
  EXPECT_EQ(font->OffsetTable.NumTables, 4);
  EXPECT_EQ(font->OffsetTable.sfntVersion, 0x00010000u);
  EXPECT_TRUE(font->FileOpen);
  EXPECT_EQ(font->FilePath, font.file->path());
  // Guards the access below. Directory counts from 0, so its element 3 is the table that the
  // reader's methods call 4.
  ASSERT_EQ(font->Directory.size(), 4u);
  const TTableEntry& kern = font->Directory[3];
  // The length is passed because a tag is four characters and need not end in a zero.
  EXPECT_EQ(std::string(kern.tag, 4), "kern");
  EXPECT_EQ(kern.length, 10u);
  EXPECT_EQ(kern.offset, 12u + 4 * 16 + 32 + 56 + 36);  // maxp 32, head 54 padded to 56, hhea 36
  EXPECT_EQ(kern.checkSum, TableChecksum(Bytes(10, 7)));
  for (std::uint16_t flags : font->TableFlags) EXPECT_EQ(flags, 0);
}

TEST_F(ReaderTest, FindTableTakesTheFirstOfDuplicateTags) {
  // The two tables differ in length, 2 and 3 bytes, so the size of the loaded data tells which one
  // was taken.
  Bytes bytes = RequiredTables().Add("kern", Bytes{1, 1}).Add("kern", Bytes{2, 2, 2}).Build();
  OpenedFont font = OpenFont(bytes);
  EXPECT_EQ(font->FindTable("kern"), 4);
  EXPECT_EQ(font->FindTable("maxp"), 1);
  EXPECT_EQ(font->FindTable("Kern"), 0);
  EXPECT_EQ(font->FindTable("ker"), 0);
  EXPECT_EQ(font->FindTable("kerning"), 4);  // four characters are compared
  ASSERT_EQ(font->LoadTable("kern"), 4);
  EXPECT_EQ(font->TableData(4).size(), 2u);
}

TEST_F(ReaderTest, TagTextNamesAnEntryOrNothing) {
  OpenedFont font = OpenFont(RequiredTables().Add("OS/2", Os2Table({})).Build());
  EXPECT_STREQ(font->TagText(4), "OS/2");
  EXPECT_STREQ(font->TagText(1), "maxp");
  // Valid indexes run from 1 to 4 here. Zero, which FindTable returns for an absent tag, names no
  // entry, and neither does one past the last or a negative index.
  EXPECT_EQ(font->TagText(0), nullptr);
  EXPECT_EQ(font->TagText(5), nullptr);
  EXPECT_EQ(font->TagBuffer[0], '\0');  // cleared by the failed call
  EXPECT_EQ(font->TagText(-1), nullptr);
}

// A derived class gets its Clear called by Open and its Done by the
// destructor, as the import's font object needs.
class CountingReader : public TTrueTypeReader {
 public:
  // Done has to be called here: once the base destructor runs, the derived part is gone and a
  // virtual call could no longer reach this override.
  ~CountingReader() override { CountingReader::Done(); }
  void Clear() override {
    TTrueTypeReader::Clear();
    ++clears;
  }
  void Done() override {
    ++dones;
    TTrueTypeReader::Done();
  }
  int clears = 0;
  int dones = 0;
};

class RecordingLink : public StatusLink {
 public:
  bool Pump() override { return false; }
  void SetText(StatusField, std::string_view) override {}
  // Counting the calls shows whether a second Done closes the link again.
  void Close() override { ++closes; }
  int closes = 0;
};

TEST_F(ReaderTest, OpenCallsTheVirtualClearAndDoneReleasesOnce) {
  TempFile file(RequiredTables().Build());
  RecordingLink link;
  // The link is a local registered globally. It is declared outside the inner block so that it
  // outlives the reader, and is unregistered at the end before it goes out of scope.
  SetStatusLink(&link);
  {
    CountingReader reader;
    reader.Open(kNoHandle, file.path());
    EXPECT_EQ(reader.clears, 1);
    ASSERT_EQ(reader.LoadTable("head"), 2);
    // Called by hand while the object still exists, so that the released state can be looked at.
    // Table 2 was loaded just before, which gives Done some table data to free.
    reader.Done();
    EXPECT_FALSE(reader.FileOpen);
    EXPECT_TRUE(reader.Directory.empty());
    EXPECT_TRUE(reader.TableData(2).empty());
    EXPECT_TRUE(reader.FilePath.empty());
    EXPECT_EQ(link.closes, 1);
  }
  EXPECT_EQ(link.closes, 1);  // the destructor finds nothing left to do
  SetStatusLink(nullptr);
}

TEST_F(ReaderTest, DoneAfterAFailedOpenIsSafe) {
  // The three fonts fail at different points: a table count over the limit, a file too short for
  // the offset table, and a directory that lacks a required table. Done then has to cope with
  // whatever each attempt left behind.
  for (const Bytes& bytes : {FontWithTables(51), Bytes{0, 1}, RequiredTables().Remove("hhea").Build()}) {
    OpenedFont font = OpenFont(bytes);
    EXPECT_NE(font->ErrorCode, 0);
    font->Done();
  }
}

}  // namespace
}  // namespace vez::test
