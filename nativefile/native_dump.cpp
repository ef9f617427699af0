/*
 * Lists a native file record by record, or just the glyph entries with one code. DumpNativeFile
 * pulls records from a NativeFileReader and hands them to a Dumper, which keeps a stack of open
 * bracket records for the indentation and for checking the pairing. In a full listing each line
 * goes out at once. With a glyph code, lines are held back from the entry's opening to its close,
 * because the code comes as a record inside the entry. The end record must come last, since end()
 * reports what is still open and prints the totals.
 */
#include "nativefile/native_dump.h"

#include <cstdio>
#include <map>
#include <vector>

#include "nativefile/native_reader.h"
#include "nativefile/native_records.h"
#include "nativefile/record_decoder.h"

namespace vez {
namespace {

// Tag 1230 gives "1230 (0x04CE)". The longest result, for 65535, is 14 characters, the column
// width the tag table in end() uses.
std::string tagText(std::uint16_t tag) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%u (0x%04X)", tag, tag);
  return buffer;
}

std::string recordName(std::uint16_t tag) {
  const RecordInfo* info = FindRecordInfo(tag);
  return info ? info->name : "unknown";
}

std::string count(unsigned n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// An opening record still waiting for its close. The offset is kept so that the warning at the end
// can point to the opener.
struct OpenBracket {
  std::uint16_t tag;
  std::uint32_t offset;
};

class Dumper {
 public:
  Dumper(const DumpOptions& options, std::ostream& out) : options_(options), out_(out) {}

  void header(const std::string& path, const NativeFileReader& reader) {
    out_ << "file: " << path << " (" << reader.FileSize() << " bytes)\n"
         << "header: version " << unsigned(reader.Version()) << ", sub-version "
         << unsigned(reader.SubVersion()) << ", first record at " << reader.HeaderLength()
         << ", unexplained header word (bytes 12 to 15) " << reader.HeaderLong() << "\n";
  }

  void record(const NativeRecord& rec) {
    ++records_;
    ++byTag_[rec.tag];
    const RecordInfo* info = FindRecordInfo(rec.tag);
    std::string problem;
    if (info && info->opens) {
      // The entry starts before emit() so that the opening line lands in the freshly cleared
      // buffer.
      if (rec.tag == kTagGlyphOpen) {
        ++glyphEntries_;
        startEntry();
      }
      // Printed before the push, so the opening line stands at the outer level and just the
      // records after it are indented one step more.
      emit(rec, problem);
      open_.push_back({rec.tag, rec.offset});
      return;
    }
    // The bracket is popped before the line is printed, which puts the closing line at the same
    // indentation as its opener.
    if (info && info->pairedWith != 0) problem = closeBracket(info->pairedWith);
    if (rec.tag == kTagKernPair) ++kernPairs_;
    // Bytes 41 00 give code 65. With any other size the entry keeps the code it had, or none, and
    // an entry without a code matches no request.
    if (rec.tag == kTagGlyphCode && rec.data.size() == 2 && inEntry_)
      entryCode_ = static_cast<std::uint16_t>(rec.data[0] | rec.data[1] << 8);
    emit(rec, problem);
    // Must follow emit(), so that the closing line is in the buffer when the entry is printed.
    if (rec.tag == kTagGlyphClose && inEntry_) finishEntry();
  }

  void end(const NativeRecord& rec, std::uint32_t trailing) {
    ++records_;
    ++byTag_[rec.tag];
    if (!options_.glyphCode) emit(rec, "");
    // Openers left on the stack count as warnings in both modes, but are printed just in the full
    // listing.
    for (const OpenBracket& b : open_) {
      ++warnings_;
      if (!options_.glyphCode)
        out_ << "warning: " << recordName(b.tag) << " opened at offset " << b.offset
             << " is never closed\n";
    }
    if (options_.glyphCode) {
      out_ << "glyph entries with code " << *options_.glyphCode << ": " << matches_ << "\n";
      return;
    }
    out_ << "end record at offset " << rec.offset << ", " << trailing << " bytes after it\n"
         << "summary: " << count(records_, "record", "records") << ", "
         << count(glyphEntries_, "glyph entry", "glyph entries") << ", "
         << count(kernPairs_, "kerning pair", "kerning pairs") << ", "
         << count(warnings_, "warning", "warnings") << "\n"
         << "records by tag:\n";
    // The map keeps the tags sorted, so the table runs in ascending tag order, not in file order.
    for (const auto& [tag, count] : byTag_) {
      char line[80];
      std::snprintf(line, sizeof line, "  %-14s %-28s %u\n", tagText(tag).c_str(),
                    recordName(tag).c_str(), count);
      out_ << line;
    }
  }

  unsigned matches() const { return matches_; }

 private:
  // Builds one line and counts at most one warning for it: a bracket problem passed in wins over
  // one found by the decoder. In hexadecimal mode the payload is not decoded, so just bracket
  // problems can appear.
  void emit(const NativeRecord& rec, std::string problem) {
    std::string payload;
    if (!rec.loaded && rec.length > 0) {
      payload = "(" + std::to_string(rec.length) + " bytes, not shown)";
    } else if (options_.hex) {
      payload = HexBytes(rec.data);
    } else {
      DecodedPayload decoded = DecodePayload(rec.tag, rec.data);
      payload = decoded.text;
      if (problem.empty()) problem = decoded.problem;
    }
    char offset[16];
    std::snprintf(offset, sizeof offset, "%8u  ", rec.offset);
    std::string line = offset + std::string(2 * open_.size(), ' ') + tagText(rec.tag) + " len " +
                       std::to_string(rec.length) + ": " + recordName(rec.tag);
    if (!payload.empty()) line += " " + payload;
    if (!problem.empty()) {
      line += "  [!] " + problem;
      ++warnings_;
    }
    line += "\n";
    // With a glyph code set, lines outside a glyph entry are dropped.
    if (!options_.glyphCode) out_ << line;
    else if (inEntry_) entryLines_ += line;
  }

  // Closes the innermost bracket opened by `opener`; brackets inside it that
  // are still open are closed with it.
  std::string closeBracket(std::uint16_t opener) {
    // Searches from the innermost bracket outwards. If 259 and then 1230 are open and 515 arrives,
    // 259 is found at index 0, the problem names the open glyph entry, and both are removed.
    // Without a match the stack stays as it is.
    for (std::size_t i = open_.size(); i-- > 0;) {
      if (open_[i].tag != opener) continue;
      std::string problem;
      if (i + 1 != open_.size())
        problem = "closes " + recordName(opener) + " while " + recordName(open_.back().tag) +
                  " is open";
      open_.resize(i);
      return problem;
    }
    return "no " + recordName(opener) + " is open";
  }

  void startEntry() {
    inEntry_ = true;
    entryCode_.reset();
    entryLines_.clear();
  }

  void finishEntry() {
    // The test for a requested code comes first, as two empty optionals would compare equal.
    if (options_.glyphCode && entryCode_ == options_.glyphCode) {
      out_ << entryLines_;
      ++matches_;
    }
    inEntry_ = false;
  }

  // Held by reference, like the stream, so both must outlive the Dumper.
  const DumpOptions& options_;
  std::ostream& out_;
  std::vector<OpenBracket> open_;
  std::map<std::uint16_t, unsigned> byTag_;
  unsigned records_ = 0, glyphEntries_ = 0, kernPairs_ = 0, warnings_ = 0, matches_ = 0;
  bool inEntry_ = false;
  std::optional<std::uint16_t> entryCode_;
  std::string entryLines_;
};

}  // namespace

bool DumpNativeFile(const std::string& path, const DumpOptions& options, std::ostream& out,
                    std::string& error) {
  NativeFileReader reader;
  if (!reader.Open(path)) {
    error = path + ": " + reader.ErrorText();
    return false;
  }
  Dumper dumper(options, out);
  dumper.header(path, reader);
  NativeRecord rec;
  for (;;) {
    switch (reader.Next(rec)) {
      case NativeFileReader::Step::Record:
        dumper.record(rec);
        break;
      case NativeFileReader::Step::End:
        dumper.end(rec, reader.TrailingBytes());
        // The whole file was read, yet a requested code that no entry has still counts as failure.
        // On a read error, too, lines already written to out stay there.
        if (options.glyphCode && dumper.matches() == 0) {
          error = path + ": no glyph entry with code " + std::to_string(*options.glyphCode);
          return false;
        }
        return true;
      case NativeFileReader::Step::Error:
        error = path + ": " + reader.ErrorText();
        return false;
    }
  }
}

}  // namespace vez
