#include "outline/simple_glyph.h"

#include <algorithm>
#include <array>

#include "outline/glyph_cursor.h"
#include "truetype/error_state.h"

namespace vez {
namespace {

// Walks the flag runs of the points: onRun(first point, flag, run length)
// for each. A run may reach one entry past the last point, never further.
// Each read is checked as GlyphCursor checks it, on a position held here
// for the whole walk; the cursor is left where the walk stopped.
template <typename OnRun>
bool WalkFlagRuns(const TGlyphParseState& st, GlyphCursor& in, std::int16_t& error, OnRun onRun) {
  const std::span<const std::uint8_t> data = in.Data();
  const std::size_t size = data.size();
  std::size_t pos = in.pos();
  const std::uint32_t last = st.LastPoint, count = st.PointCount;
  bool ok = true;
  std::uint32_t i = 0;
  while (i <= last) {
    if (!(pos < size)) {
      ok = false;
      break;
    }
    const std::uint8_t f = data[pos++];
    if ((f & kFlagRepeat) == 0) [[likely]] {
      onRun(i, f, 1u);  // a run of its own, told so as a constant
      ++i;
      continue;
    }
    if (!(pos < size)) {
      ok = false;
      break;
    }
    const std::uint8_t r = data[pos++];
    if (i + r > count) {
      error = kErrGlyfFlags;
      ok = false;
      break;
    }
    onRun(i, f, r + 1u);
    i += r + 1u;
  }
  in.Skip(pos - in.pos());
  return ok;
}

bool ReadFlags(TGlyphParseState& st, GlyphCursor& in, std::int16_t& error) {
  // A flag of its own is one store; only a repeat run is filled.
  std::uint8_t* flags = st.FlagBuf.data();
  return WalkFlagRuns(st, in, error, [flags](std::uint32_t i, std::uint8_t f, std::uint32_t run) {
    flags[i] = f;
    if (run > 1) std::fill_n(flags + i + 1, run - 1, f);
  });
}

// How a flag byte has one coordinate read, as masks: the data decides the
// encoding point by point, so a branch on it would mostly be guessed wrong.
// A byte delta is (b ^ negate) - negate (negated without sameBit), a word
// delta is kept only by keepWord (neither bit), taken counts the bytes.
struct TDeltaForm {
  std::int16_t negate, keepByte, keepWord;
  std::uint16_t taken;
};

constexpr std::array<TDeltaForm, 256> DeltaFormsOf(std::uint8_t shortBit, std::uint8_t sameBit) {
  std::array<TDeltaForm, 256> forms{};
  for (int f = 0; f < 256; ++f) {
    const bool isShort = (f & shortBit) != 0, isSame = (f & sameBit) != 0;
    forms[f] = {static_cast<std::int16_t>(isSame ? 0 : -1), static_cast<std::int16_t>(isShort ? -1 : 0),
                static_cast<std::int16_t>(!isShort && !isSame ? -1 : 0),
                static_cast<std::uint16_t>(isShort ? 1 : (isSame ? 0 : 2))};
  }
  return forms;
}
constexpr auto kXDeltaForms = DeltaFormsOf(kFlagXShort, kFlagXSame);
constexpr auto kYDeltaForms = DeltaFormsOf(kFlagYShort, kFlagYSame);

// The delta the form asks for from the bytes at at (both must be there).
inline std::int16_t DeltaAt(const std::uint8_t* at, const TDeltaForm& form) {
  const std::int32_t b = at[0];
  const std::int32_t word = static_cast<std::int16_t>(static_cast<std::uint16_t>((b << 8) | at[1]));
  const std::int32_t byteDelta = (b ^ form.negate) - form.negate;
  return static_cast<std::int16_t>((byteDelta & form.keepByte) | (word & form.keepWord));
}

// One coordinate's deltas; shortBit and sameBit select the encoding. Each
// read is checked as GlyphCursor checks it, on a position held here for the
// whole loop; the cursor is left where the reading stopped.
template <std::int16_t TPoint16::*kField>
bool ReadDeltas(TGlyphParseState& st, GlyphCursor& in, std::uint8_t shortBit, std::uint8_t sameBit,
                const std::array<TDeltaForm, 256>& forms) {
  const std::span<const std::uint8_t> data = in.Data();
  const std::size_t size = data.size();
  std::size_t pos = in.pos();
  const std::uint8_t* flags = st.FlagBuf.data();
  TPoint16* points = st.PointBuf.data();
  const std::uint32_t count = st.PointCount;
  bool ok = true;
  std::uint32_t i = 0;
  while (i < count) {
    // A point takes at most two bytes: while two are left for each point of
    // a stretch, its reads need no check.
    const std::size_t left = pos <= size ? size - pos : 0;
    const auto unchecked = static_cast<std::uint32_t>(std::min<std::size_t>(left / 2, count - i));
    if (unchecked > 0) [[likely]] {
      for (const std::uint32_t end = i + unchecked; i < end; ++i) {
        const TDeltaForm& form = forms[flags[i]];
        points[i].*kField = DeltaAt(data.data() + pos, form);
        pos += form.taken;
      }
      continue;
    }
    // Less than two bytes left: the point takes one byte, or none, or fails.
    const std::uint8_t f = flags[i];
    std::int16_t v = 0;
    if ((f & shortBit) != 0) {
      if (!(pos < size)) {
        ok = false;
        break;
      }
      const std::uint8_t b = data[pos++];
      v = (f & sameBit) != 0 ? b : static_cast<std::int16_t>(-b);
    } else if ((f & sameBit) == 0) {
      ok = false;
      break;
    }
    points[i].*kField = v;
    ++i;
  }
  in.Skip(pos - in.pos());
  return ok;
}

// The end points, the instructions passed over and the point count, with
// its limits.
bool ReadHead(TGlyphParseState& st, GlyphCursor& in, std::int16_t& error) {
  error = 0;
  if (st.ContourCount > kMaxContours) {
    error = kErrGlyphTooBig;
    return false;
  }
  st.EndPts.resize(static_cast<std::size_t>(st.ContourCount));
  for (std::uint16_t& end : st.EndPts) {
    if (!in.Word(end)) return false;
  }
  st.LastPoint = st.EndPts.empty() ? 0 : st.EndPts.back();
  std::uint16_t instructionLength;
  if (!in.Word(instructionLength)) return false;
  in.Skip(instructionLength);
  st.PointCount = std::uint32_t{st.LastPoint} + 1;
  if (st.PointCount > kMaxPoints || st.PointCount > st.PointBudget - std::min(st.FontPoints, st.PointBudget)) {
    error = kErrGlyphTooBig;
    return false;
  }
  st.FontPoints += st.PointCount;
  return true;
}

// Coordinate bytes a point's flag asks for.
constexpr std::uint8_t DeltaBytes(std::uint8_t f, std::uint8_t shortBit, std::uint8_t sameBit) {
  if ((f & shortBit) != 0) return 1;
  return (f & sameBit) != 0 ? 0 : 2;
}

// Both coordinates' bytes by flag byte, looked up rather than worked out.
constexpr std::array<std::uint8_t, 256> kPointBytes = [] {
  std::array<std::uint8_t, 256> table{};
  for (int f = 0; f < 256; ++f) {
    const auto flag = static_cast<std::uint8_t>(f);
    table[f] = static_cast<std::uint8_t>(DeltaBytes(flag, kFlagXShort, kFlagXSame) +
                                         DeltaBytes(flag, kFlagYShort, kFlagYSame));
  }
  return table;
}();

// As ReadFlags, keeping only the coordinate bytes the flags ask for (a
// repeat run's entry one past the last point asks for none).
bool CountFlags(const TGlyphParseState& st, GlyphCursor& in, std::int16_t& error, std::size_t& bytes) {
  bytes = 0;
  return WalkFlagRuns(st, in, error, [&st, &bytes](std::uint32_t i, std::uint8_t f, std::uint32_t run) {
    bytes += std::min(run, st.PointCount - i) * kPointBytes[f];
  });
}

}  // namespace

void TGlyphParseState::Forget() {
  EndPts.clear();
  FlagBuf.clear();
  PointBuf.clear();
  LastPoint = 0;
  PointCount = 0;
}

bool ReadPoints(TGlyphParseState& st, std::span<const std::uint8_t> data, std::int16_t& error) {
  GlyphCursor in(data, st.ReadPos);
  if (!ReadHead(st, in, error)) return false;
  st.FlagBuf.assign(st.PointCount + 1, 0);
  st.PointBuf.assign(st.PointCount + 1, TPoint16{});
  bool ok = ReadFlags(st, in, error) && ReadDeltas<&TPoint16::x>(st, in, kFlagXShort, kFlagXSame, kXDeltaForms) &&
            ReadDeltas<&TPoint16::y>(st, in, kFlagYShort, kFlagYSame, kYDeltaForms);
  st.ReadPos = in.pos();
  return ok;
}

bool CheckPoints(TGlyphParseState& st, std::span<const std::uint8_t> data, std::int16_t& error) {
  // The x deltas, then the y deltas, read without a byte missing exactly
  // when both together are there.
  GlyphCursor in(data, st.ReadPos);
  std::size_t bytes = 0;
  if (!ReadHead(st, in, error) || !CountFlags(st, in, error, bytes) || !in.Has(bytes)) return false;
  in.Skip(bytes);
  st.ReadPos = in.pos();
  return true;
}

std::uint32_t PeekPointCount(std::span<const std::uint8_t> data, std::int16_t contourCount) {
  if (contourCount <= 0) return 0;
  const std::size_t at = kGlyphHeaderSize + 2 * (static_cast<std::size_t>(contourCount) - 1);
  if (at + 2 > data.size()) return 0;
  return (std::uint32_t{data[at]} << 8 | data[at + 1]) + 1u;
}

void AccumulatePoints(TGlyphParseState& st) {
  // The sums are carried in registers, not read back from the point just
  // stored.
  if (st.PointBuf.empty()) return;
  TPoint16* points = st.PointBuf.data();
  std::uint16_t x = static_cast<std::uint16_t>(points[0].x), y = static_cast<std::uint16_t>(points[0].y);
  for (std::uint32_t i = 1, last = st.LastPoint; i <= last; ++i) {
    x = static_cast<std::uint16_t>(x + static_cast<std::uint16_t>(points[i].x));
    y = static_cast<std::uint16_t>(y + static_cast<std::uint16_t>(points[i].y));
    points[i] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  }
}

}  // namespace vez
