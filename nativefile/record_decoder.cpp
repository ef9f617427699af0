/*
 * Turns payload bytes into readable text plus a problem, which stays empty when the payload has
 * the expected form. DecodePayload looks up the tag and passes the bytes to the decoder for that
 * kind. Malformed data still yields text, from the bytes or from the part that could be read, so a
 * listing can show it beside the problem. Outlines also have the order of their nodes checked by a
 * small state machine. Nothing is kept between calls.
 */
#include "nativefile/record_decoder.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "nativefile/native_records.h"

namespace vez {
namespace {

// Does no bounds check; the callers test the payload size or count whole items first.
std::uint16_t u16(ByteSpan d, std::size_t at) {
  return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}

std::int16_t i16(ByteSpan d, std::size_t at) { return static_cast<std::int16_t>(u16(d, at)); }

// The upper half is widened before the shift, since a value of 0x8000 or more moved up 16 bits
// would overflow an int.
float f32(ByteSpan d, std::size_t at) {
  std::uint32_t bits = static_cast<std::uint32_t>(u16(d, at)) |
                       static_cast<std::uint32_t>(u16(d, at + 2)) << 16;
  return std::bit_cast<float>(bits);
}

// Without a precision, to_chars writes the shortest text that reads back as the same float,
// whatever the locale: 0.5 gives "0.5". It adds no terminating zero, so the string is built up to
// result.ptr.
std::string number(float v) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string sizeProblem(std::size_t want, std::size_t got) {
  return std::to_string(want) + " bytes expected, " + std::to_string(got) + " found";
}

// A fixed-size payload: the problem when the size is wrong, and the text
// then falls back to the bytes.
bool checkSize(DecodedPayload& out, ByteSpan data, std::size_t want) {
  if (data.size() == want) return true;
  out.problem = sizeProblem(want, data.size());
  out.text = HexBytes(data, kUnknownPreviewBytes);
  return false;
}

DecodedPayload decodeText(ByteSpan data) {
  DecodedPayload out;
  // The empty test must come first, as back() on an empty span is undefined.
  if (data.empty() || data.back() != 0) {
    out.text = QuoteText(data);
    out.problem = "no terminating zero byte";
    return out;
  }
  // Drops the terminator, so 41 62 00 is shown as "Ab".
  ByteSpan chars = data.first(data.size() - 1);
  out.text = QuoteText(chars);
  // The terminator is already cut off, so a zero found here lies inside the text. The text still
  // shows the full payload, with that byte as \x00.
  if (std::memchr(chars.data(), 0, chars.size()) != nullptr)
    out.problem = "zero byte inside the text (a reader stops there)";
  return out;
}

// The bytes 30 30 34 31 become U+0041. A wrong length falls back to hexadecimal bytes, and four
// characters that are not all valid digits are shown quoted.
DecodedPayload decodeUnicode(ByteSpan data) {
  DecodedPayload out;
  out.text = QuoteText(data);
  if (!checkSize(out, data, 4)) return out;
  for (std::uint8_t c : data) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (!hex) {
      out.problem = "4 upper-case hexadecimal digits expected";
      out.text = QuoteText(data);
      return out;
    }
  }
  out.text = "U+" + std::string(data.begin(), data.end());
  return out;
}

DecodedPayload decodeEncodingEntry(ByteSpan data) {
  DecodedPayload out;
  // Two bytes of code and at least the terminator make 3. The bytes 41 00 41 00 give code 65 and
  // the name "A".
  if (data.size() < 3) {
    out.problem = "code and zero-terminated name expected, " + std::to_string(data.size()) +
                  " bytes found";
    out.text = HexBytes(data);
    return out;
  }
  DecodedPayload name = decodeText(data.subspan(2));
  out.text = "code " + std::to_string(u16(data, 0)) + " " + name.text;
  out.problem = name.problem;
  return out;
}

// Each case sets its text just when the size fits; otherwise checkSize has already filled in both
// the problem and the fallback bytes. A new payload kind without a case here or in DecodePayload
// would come out blank and without a problem.
DecodedPayload decodeFixed(PayloadKind kind, ByteSpan data) {
  DecodedPayload out;
  switch (kind) {
    case PayloadKind::UInt16:
      if (checkSize(out, data, 2)) out.text = std::to_string(u16(data, 0));
      break;
    case PayloadKind::Int16:
      if (checkSize(out, data, 2)) out.text = std::to_string(i16(data, 0));
      break;
    case PayloadKind::Byte:
      if (checkSize(out, data, 1)) out.text = std::to_string(data[0]);
      break;
    case PayloadKind::Float32:
      if (checkSize(out, data, 4)) out.text = number(f32(data, 0));
      break;
    case PayloadKind::FontBox:
      if (checkSize(out, data, 8))
        out.text = "xMin " + std::to_string(i16(data, 0)) + " yMin " + std::to_string(i16(data, 2)) +
                   " xMax " + std::to_string(i16(data, 4)) + " yMax " + std::to_string(i16(data, 6));
      break;
    case PayloadKind::Panose:
      if (checkSize(out, data, kNativePanoseSize)) {
        for (std::uint8_t b : data) out.text += (out.text.empty() ? "" : " ") + std::to_string(b);
      }
      break;
    case PayloadKind::FamilyValue:
      if (checkSize(out, data, 2)) {
        std::uint16_t v = u16(data, 0);
        const char* name = FamilyValueName(v);
        // The value 32 prints as "32 (swiss)", while a value without a name prints as the bare
        // number.
        out.text = std::to_string(v) + (name ? std::string(" (") + name + ")" : "");
      }
      break;
    case PayloadKind::KernPair:
      if (checkSize(out, data, kNativeKernPairSize))
        out.text = "left " + std::to_string(u16(data, 0)) + " right " +
                   std::to_string(u16(data, 2)) + " value " + std::to_string(i16(data, 4));
      break;
    default:
      break;
  }
  return out;
}

const char* nodeTypeName(std::uint8_t type) {
  switch (type) {
    case ntMoveTo: return "move";
    case ntLineTo: return "line";
    case ntCurveCtl1: return "ctl1";
    case ntCurveCtl2: return "ctl2";
    case ntCurveTo: return "curve";
    default: return nullptr;
  }
}

// What the node grammar expects next.
enum class Expect { Move, Segment, Ctl2, Curve };

// Called for a node that does not fit. While a segment is expected, move, line and ctl1 do fit, so
// just ctl2 and curve are left for the last line.
std::string grammarBreak(Expect expect, std::uint8_t type) {
  switch (expect) {
    case Expect::Move: return "a contour must start with a move";
    case Expect::Ctl2: return "ctl1 must be followed by ctl2";
    case Expect::Curve: return "ctl2 must be followed by curve";
    case Expect::Segment: break;
  }
  return type == ntCurveCtl2 ? "ctl2 without ctl1" : "curve without its control points";
}

// Gives the next state and tells through fits whether the node was allowed. The sequence move,
// line, ctl1, ctl2, curve leads through Segment, Segment, Ctl2, Curve and back to Segment. Unknown
// types must be sorted out by the caller, because the default branch takes them for a curve.
Expect nextExpect(Expect expect, std::uint8_t type, bool& fits) {
  fits = true;
  switch (type) {
    case ntMoveTo:
      // A move is also allowed between segments, where it begins another contour.
      fits = expect == Expect::Move || expect == Expect::Segment;
      return Expect::Segment;
    case ntLineTo:
    case ntCurveCtl1:
      fits = expect == Expect::Segment;
      return type == ntLineTo ? Expect::Segment : Expect::Ctl2;
    case ntCurveCtl2:
      fits = expect == Expect::Ctl2;
      return Expect::Curve;
    default:  // ntCurveTo
      fits = expect == Expect::Curve;
      return Expect::Segment;
  }
}

}  // namespace

// At most limit bytes are shown, and " ..." marks a cut: three bytes 0A 0D 01 with a limit of 2
// give "0A 0D ...". The reserve covers three characters a byte plus that mark.
std::string HexBytes(ByteSpan data, std::size_t limit) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  std::size_t n = data.size() < limit ? data.size() : limit;
  out.reserve(n * 3 + 4);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) out += ' ';
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  if (n < data.size()) out += " ...";
  return out;
}

// Quotes and backslashes are escaped so that the end of the text stays unambiguous. Bytes outside
// printable ASCII appear as \xNN, for example \xE9, which together with the terminating zero fills
// the 5-byte buffer.
std::string QuoteText(ByteSpan data) {
  std::string out = "\"";
  for (std::uint8_t c : data) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    }
  }
  return out + "\"";
}

// Lists each whole node but keeps just the first problem. The bytes 64 00 9C FF 10 read as "move
// 100 -100".
DecodedPayload DecodeOutline(ByteSpan data) {
  DecodedPayload out;
  std::size_t count = data.size() / kOutlineNodeSize;
  out.text = std::to_string(count) + (count == 1 ? " node" : " nodes");
  Expect expect = Expect::Move;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = i * kOutlineNodeSize;
    std::uint8_t type = data[at + 4];
    const char* name = nodeTypeName(type);
    out.text += i == 0 ? ": " : ", ";
    if (name) out.text += name;
    else out.text += "type " + HexBytes(data.subspan(at + 4, 1));
    out.text += " " + std::to_string(i16(data, at)) + " " + std::to_string(i16(data, at + 2));
    // After the first problem the expected state means little, so the order is no longer checked
    // while the listing goes on.
    if (!out.problem.empty()) continue;
    if (!name) {
      out.problem = "node " + std::to_string(i + 1) + ": unknown type";
      continue;
    }
    bool fits;
    Expect next = nextExpect(expect, type, fits);
    // Needs the state from before this node, which is why expect is updated afterwards.
    if (!fits) out.problem = "node " + std::to_string(i + 1) + ": " + grammarBreak(expect, type);
    expect = next;
  }
  // Ending in Move or Segment is fine, so an empty outline has no problem; ending after ctl1 or
  // ctl2 leaves a curve without its end point.
  if (out.problem.empty() && (expect == Expect::Ctl2 || expect == Expect::Curve))
    out.problem = "the last curve is cut short";
  std::size_t stray = data.size() % kOutlineNodeSize;
  if (out.problem.empty() && stray != 0)
    out.problem = std::to_string(stray) + " bytes after the last whole node";
  return out;
}

// Works on whole 26-byte references: 53 bytes give 2 references and a problem about the 1 byte
// left over.
DecodedPayload DecodeComponents(ByteSpan data) {
  DecodedPayload out;
  std::size_t count = data.size() / kNativeComponentRefSize;
  out.text = std::to_string(count) + (count == 1 ? " reference" : " references");
  for (std::size_t i = 0; i < count; ++i) {
    ByteSpan ref = data.subspan(i * kNativeComponentRefSize, kNativeComponentRefSize);
    out.text += i == 0 ? ": " : ", ";
    out.text += "ref " + std::to_string(i16(ref, 24)) + " dx " + number(f32(ref, 16)) + " dy " +
                number(f32(ref, 20));
    float m1 = f32(ref, 0), m2 = f32(ref, 4), m3 = f32(ref, 8), m4 = f32(ref, 12);
    // The matrix is printed just when it differs from 1 0 1 0, which keeps ordinary lines short.
    if (m1 != 1.0f || m2 != 0.0f || m3 != 1.0f || m4 != 0.0f)
      out.text += " matrix " + number(m1) + " " + number(m2) + " " + number(m3) + " " + number(m4);
  }
  std::size_t stray = data.size() % kNativeComponentRefSize;
  if (stray != 0) out.problem = std::to_string(stray) + " bytes after the last whole reference";
  return out;
}

// An unknown tag gets a byte preview and no problem, so it does not count as a warning in the
// dump. Data in a record that should have none does count. Chars payloads have no form to check
// and are quoted as they are.
DecodedPayload DecodePayload(std::uint16_t tag, ByteSpan data) {
  const RecordInfo* info = FindRecordInfo(tag);
  if (info == nullptr) return {HexBytes(data, kUnknownPreviewBytes), ""};
  switch (info->kind) {
    case PayloadKind::None:
      if (data.empty()) return {};
      return {HexBytes(data, kUnknownPreviewBytes), "no data expected"};
    case PayloadKind::Text:
      return decodeText(data);
    case PayloadKind::Chars:
      return {QuoteText(data), ""};
    case PayloadKind::UnicodeHex:
      return decodeUnicode(data);
    case PayloadKind::EncodingEntry:
      return decodeEncodingEntry(data);
    case PayloadKind::Outline:
      return DecodeOutline(data);
    case PayloadKind::Components:
      return DecodeComponents(data);
    default:
      return decodeFixed(info->kind, data);
  }
}

}  // namespace vez
