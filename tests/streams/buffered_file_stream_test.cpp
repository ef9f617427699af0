/*
 * Writes, reads, seeks and truncates real files through TBufferedFileStream and compares the
 * results with the bytes on disk. The fixture gives each test its own directory, and its helpers
 * reach the files through the standard library, so the stream is not checked against itself.
 * Written bytes may wait in the buffer until Flush or Close, so the tests close a stream before
 * they expect its full contents on disk. The first failure stays in Status, with a reason in
 * ErrorInfo, and blocks later operations; separate failures are therefore tried on separate
 * streams.
 */
#include "platform/streams/buffered_file_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vez {
namespace {

namespace fs = std::filesystem;

// Multiplying by 7 alone would repeat after 256 bytes; i / 251 shifts the sequence, so a block
// read from the wrong place shows. Byte 0 is 0, byte 256 is 1792 + 1, which is 1 in eight bits,
// and byte 4096 is 16.
std::vector<std::uint8_t> pattern(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return v;
}

class BufferedFileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a string of its own
    // that can be written to. dir_ is set after the directory exists.
    std::string tmpl = (fs::temp_directory_path() / "vez-streams-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const char* name) const { return (dir_ / name).string(); }

  // Sees what has reached the file, not what a stream still holds in its buffer; several tests
  // depend on that difference.
  static std::vector<std::uint8_t> contents(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void put(const std::string& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir_;
};

// Write sizes around the buffer size, in pieces of each size, read back in
// pieces of another size: the file and the reads must match what was written.
TEST_F(BufferedFileStreamTest, WritesAndReadsBackAcrossBufferBoundaries) {
  struct Case {
    std::size_t total, writePiece, readPiece, buffer;
  };
  // Totals of 15, 16 and 17 lie just below, at and above the 16-byte buffer. With 17 bytes in
  // pieces of 5 the writes are 5, 5, 5 and 2 bytes, and the last one crosses the boundary at 16. A
  // total of 0 makes no call to Write or Read at all.
  const Case cases[] = {
      {0, 1, 1, 16},       {1, 1, 1, 16},        {15, 4, 3, 16},      {16, 16, 16, 16},
      {17, 5, 7, 16},      {100, 33, 1, 16},     {100, 100, 100, 16}, {10000, 1, 4096, 4096},
      {10000, 4096, 3, 4096}, {70000, 8192, 2048, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "total " << c.total << " write " << c.writePiece
                                    << " read " << c.readPiece << " buffer " << c.buffer);
    auto data = pattern(c.total);
    TBufferedFileStream out(path("rw").c_str(), StreamMode::Create, c.buffer);
    for (std::size_t at = 0; at < c.total; at += c.writePiece)
      out.Write(data.data() + at, std::min(c.writePiece, c.total - at));
    // Position and size count the bytes still in the buffer, so both equal the total even before
    // Close.
    EXPECT_EQ(out.GetPos(), static_cast<std::int32_t>(c.total));
    EXPECT_EQ(out.GetSize(), static_cast<std::int32_t>(c.total));
    out.Close();
    ASSERT_TRUE(out.IsOK());
    EXPECT_EQ(contents(path("rw")), data);

    TBufferedFileStream in(path("rw").c_str(), StreamMode::ReadShared, c.buffer);
    std::vector<std::uint8_t> back(c.total);
    // The last piece is cut to what remains, because asking for even one byte past the end would
    // put the stream into its error state.
    for (std::size_t at = 0; at < c.total; at += c.readPiece)
      in.Read(back.data() + at, std::min(c.readPiece, c.total - at));
    EXPECT_TRUE(in.IsOK());
    EXPECT_EQ(back, data);
  }
}

TEST_F(BufferedFileStreamTest, CreateTruncatesAnExistingFile) {
  put(path("old"), pattern(5000));
  TBufferedFileStream s(path("old").c_str(), StreamMode::Create, 4096);
  ASSERT_TRUE(s.IsOK());
  // The old 5000 bytes are gone at the opening, before anything is written.
  EXPECT_EQ(s.GetSize(), 0);
  s.Write("ab", 2);
  s.Close();
  EXPECT_EQ(contents(path("old")), (std::vector<std::uint8_t>{'a', 'b'}));
}

// Reads, seeks and overwrites in create mode see the bytes still in the buffer.
TEST_F(BufferedFileStreamTest, MixedSeekReadWriteSeesPendingBytes) {
  // A buffer of 8 bytes is smaller than the first write of 10, so the steps below work on data
  // both in the file and in the buffer.
  TBufferedFileStream s(path("mix").c_str(), StreamMode::Create, 8);
  s.Write("0123456789", 10);
  s.Seek(2);
  char three[3];
  s.Read(three, 3);
  EXPECT_EQ(std::string(three, 3), "234");
  EXPECT_EQ(s.GetPos(), 5);
  s.Write("xy", 2);  // overwrite at 5, then extend after a gap
  // The size is 10 here, so writing at 12 leaves bytes 10 and 11 unwritten; they must read back as
  // zeros.
  s.Seek(12);
  s.Write("Z", 1);
  EXPECT_EQ(s.GetSize(), 13);
  s.Seek(0);
  char all[13];
  s.Read(all, 13);
  // The length is given because the expected text contains zero bytes, at which a plain C string
  // would end.
  EXPECT_EQ(std::string(all, 13), std::string("01234xy789\0\0Z", 13));
  s.Seek(4);
  // Cuts the file at the current position, 4, and drops the nine bytes behind it.
  s.Truncate();
  EXPECT_EQ(s.GetSize(), 4);
  s.Close();
  EXPECT_TRUE(s.IsOK());
  EXPECT_EQ(contents(path("mix")), (std::vector<std::uint8_t>{'0', '1', '2', '3'}));
}

// The first failure stays, later operations do nothing and reads give zeros.
TEST_F(BufferedFileStreamTest, ReadPastTheEndSetsAStickyStatus) {
  put(path("short"), {1, 2, 3});
  TBufferedFileStream s(path("short").c_str(), StreamMode::ReadShared, 2048);
  // Filled with 9 so that the zeros afterwards must come from Read. Three of the four bytes exist
  // in the file, yet the whole request is zeroed, not just the missing part.
  std::uint8_t four[4] = {9, 9, 9, 9};
  s.Read(four, 4);
  EXPECT_EQ(s.Status, stReadError);
  // Reaching the end of the file is not a system error, so there is no errno value to report.
  EXPECT_EQ(s.ErrorInfo, 0);
  EXPECT_EQ(std::vector<std::uint8_t>(four, four + 4), std::vector<std::uint8_t>(4, 0));

  // Seeking back to valid data does not clear the error: the next read gives 0 instead of the 1
  // stored there, and position and size are reported as -1.
  s.Seek(0);
  std::uint8_t one = 9;
  s.Read(&one, 1);
  EXPECT_EQ(one, 0);
  EXPECT_EQ(s.GetPos(), -1);
  EXPECT_EQ(s.GetSize(), -1);
  EXPECT_EQ(s.Status, stReadError);
}

TEST_F(BufferedFileStreamTest, SeekBeyondTheEndFailsOnlyAtTheRead) {
  put(path("f"), pattern(10));
  TBufferedFileStream s(path("f").c_str(), StreamMode::ReadShared, 2048);
  s.Seek(100);
  EXPECT_TRUE(s.IsOK());
  std::uint8_t b;
  s.Read(&b, 1);
  EXPECT_EQ(s.Status, stReadError);

  TBufferedFileStream t(path("f").c_str(), StreamMode::ReadShared, 2048);
  // Unlike a position past the end, a negative one is refused by Seek itself. This takes a second
  // stream because the first already holds its read error.
  t.Seek(-1);
  EXPECT_EQ(t.Status, stSeekError);
}

TEST_F(BufferedFileStreamTest, ReadOnlyStreamRefusesWritesAndTruncate) {
  put(path("ro"), pattern(10));
  // Each round opens a new stream; on a shared one the error from Write would stay and hide what
  // Truncate does.
  for (int op = 0; op < 2; ++op) {
    TBufferedFileStream s(path("ro").c_str(), StreamMode::ReadShared, 2048);
    if (op == 0) s.Write("x", 1);
    else s.Truncate();
    EXPECT_EQ(s.Status, stWriteError);
    EXPECT_EQ(s.ErrorInfo, EBADF);
  }
  EXPECT_EQ(contents(path("ro")), pattern(10));
}

// Shared read mode lets other readers and writers use the file meanwhile.
TEST_F(BufferedFileStreamTest, ReadSharedAllowsOthersToOpenTheFile) {
  put(path("shared"), pattern(100));
  TBufferedFileStream a(path("shared").c_str(), StreamMode::ReadShared, 2048);
  TBufferedFileStream b(path("shared").c_str(), StreamMode::ReadShared, 2048);
  // Opening with both in and out keeps the existing contents, so the size is still 100 below.
  std::ofstream writer(path("shared"), std::ios::binary | std::ios::in | std::ios::out);
  EXPECT_TRUE(writer.good());
  EXPECT_TRUE(a.IsOK());
  EXPECT_TRUE(b.IsOK());
  EXPECT_EQ(b.GetSize(), 100);
}

TEST_F(BufferedFileStreamTest, OpenFailuresGiveOpenErrorWithTheReason) {
  // Opening a named pipe for reading normally waits for a writer, so a stream that did not refuse
  // it would hang the test.
  std::string fifo = path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    StreamMode mode;
    int errnoValue;
  };
  const Case cases[] = {
      {path("missing"), StreamMode::ReadShared, ENOENT},
      {path("no-dir/new"), StreamMode::Create, ENOENT},
      {dir_.string(), StreamMode::ReadShared, EISDIR},
      {dir_.string(), StreamMode::Create, EISDIR},
      {fifo, StreamMode::ReadShared, EINVAL},  // refused, never blocks
      {fifo, StreamMode::Create, EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TBufferedFileStream s(c.path.c_str(), c.mode, 2048);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.Status, stOpenError);
    EXPECT_EQ(s.ErrorInfo, c.errnoValue);
    // The 7 must turn into 0: a stream that never opened also clears what it is asked to read, and
    // it keeps stOpenError instead of changing to a read error.
    std::uint8_t b = 7;
    s.Read(&b, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(s.Status, stOpenError);
  }
  TBufferedFileStream none(nullptr, StreamMode::ReadShared, 2048);
  EXPECT_EQ(none.Status, stOpenError);
  // A buffer size of 0 is an opening error too, even though the path could be created.
  TBufferedFileStream noBuffer(path("x").c_str(), StreamMode::Create, 0);
  EXPECT_EQ(noBuffer.Status, stOpenError);
}

// A full disk: small writes are buffered and succeed; the failure shows on
// Flush (or Close) and stays.
TEST_F(BufferedFileStreamTest, FullDiskShowsOnFlushAndClose) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  {
    // The device /dev/full can be opened, but writes to it fail with ENOSPC, so the failure comes
    // when the buffer is written out.
    TBufferedFileStream s("/dev/full", StreamMode::Create, 4096);
    ASSERT_TRUE(s.IsOK());
    s.Write("abc", 3);
    EXPECT_TRUE(s.IsOK());
    s.Flush();
    EXPECT_EQ(s.Status, stWriteError);
    EXPECT_EQ(s.ErrorInfo, ENOSPC);
    s.Write("d", 1);
    EXPECT_EQ(s.Status, stWriteError);
  }
  {
    TBufferedFileStream s("/dev/full", StreamMode::Create, 4096);
    s.Write("abc", 3);
    // Close writes out the three waiting bytes, so a caller that never calls Flush has to look at
    // Status after Close to learn of the failure.
    s.Close();
    EXPECT_EQ(s.Status, stWriteError);
  }
  {
    TBufferedFileStream s("/dev/full", StreamMode::Create, 16);
    std::vector<std::uint8_t> big(100);
    s.Write(big.data(), big.size());  // larger than the buffer: fails at once
    EXPECT_EQ(s.Status, stWriteError);
  }
}

TEST_F(BufferedFileStreamTest, ClosedStreamFailsAndClosingTwiceIsHarmless) {
  TBufferedFileStream s(path("c").c_str(), StreamMode::Create, 4096);
  s.Write("abc", 3);
  s.Close();
  s.Close();
  EXPECT_TRUE(s.IsOK());
  EXPECT_EQ(contents(path("c")).size(), 3u);
  // Writing after Close gives stError, not stWriteError, and leaves the three bytes in the file as
  // they were.
  s.Write("d", 1);
  EXPECT_EQ(s.Status, stError);
  EXPECT_EQ(contents(path("c")).size(), 3u);

  TBufferedFileStream never;
  EXPECT_EQ(never.GetPos(), -1);
  EXPECT_EQ(never.Status, stError);
  // A successful Open replaces the earlier stError, so the same object can be used after a failed
  // call.
  EXPECT_TRUE(never.Open(path("c").c_str(), StreamMode::ReadShared, 64));
  EXPECT_TRUE(never.IsOK());
  EXPECT_EQ(never.GetSize(), 3);
}

// Bytes accepted before a read failure still reach the file on Close.
TEST_F(BufferedFileStreamTest, CloseKeepsWritesAcceptedBeforeAFailure) {
  TBufferedFileStream s(path("k").c_str(), StreamMode::Create, 4096);
  s.Write("abc", 3);
  EXPECT_EQ(contents(path("k")).size(), 0u);  // still buffered
  // 0x7FFFFFFF is the largest signed 32-bit position. The seek to it is accepted, but one byte
  // more would make the size 2147483648, which no longer fits.
  s.Seek(0x7FFFFFFF);
  s.Write("x", 1);  // would pass the 32-bit limit
  EXPECT_EQ(s.Status, stWriteError);
  // The failed write does not stop Close from leaving the accepted "abc" in the file, and the file
  // is not stretched towards the far position.
  s.Close();
  EXPECT_EQ(contents(path("k")), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
}

}  // namespace
}  // namespace vez
