/*
 * Converts big-endian records to host order and back in place by interpreting a list of field
 * codes, and reads single big-endian values. SWAPSTRUC hands the buffer and the list to a
 * RecordSwapper, whose runCodes walks the codes and re-enters itself through repeatRecord for
 * nested records. The cursor pos_ and the count lastValue_ are shared by all nesting levels, so
 * each pass over a record continues where the one before it stopped.
 */
#include "hostlib/byte_order.h"

#include <cstring>

namespace vez {
namespace {

constexpr int kMaxRecordNesting = 8;

DWORD readBigEndian(const BYTE* p, std::size_t size) {
  DWORD value = 0;
  for (std::size_t i = 0; i < size; ++i) value = (value << 8) | p[i];
  return value;
}

void writeBigEndian(BYTE* p, std::size_t size, DWORD value) {
  // The index is compared before it is decremented, so the body sees size - 1 down to 0 and the
  // unsigned value never wraps inside it.
  for (std::size_t i = size; i-- > 0;) {
    p[i] = static_cast<BYTE>(value);
    value >>= 8;
  }
}

DWORD readHost(const BYTE* p, std::size_t size) {
  if (size == 2) {
    WORD w;
    std::memcpy(&w, p, 2);
    return w;
  }
  DWORD d;
  std::memcpy(&d, p, 4);
  return d;
}

void writeHost(BYTE* p, std::size_t size, DWORD value) {
  if (size == 2) {
    const auto w = static_cast<WORD>(value);
    std::memcpy(p, &w, 2);
  } else {
    std::memcpy(p, &value, 4);
  }
}

bool isSigned(WORD code) { return code == fcShort || code == fcFWord || code == fcFixed; }

// Applies a code list to a record, remembering the host-order value of the
// last number converted, which a repeat marker takes as its count.
class RecordSwapper {
 public:
  RecordSwapper(BYTE* record, std::size_t length, const WORD* codes, int codeCount, int direction)
      : record_(record), length_(length), codes_(codes), codeCount_(codeCount),
        toHost_(direction == kFileToHost) {}

  bool run() { return runCodes(0, codeCount_, 0); }

 private:
  // Runs codes [begin, end) once.
  bool runCodes(int begin, int end, int depth) {
    bool repeatPending = false;
    DWORD repeatCount = 0;
    int i = begin;
    while (i < end) {
      const WORD code = codes_[i];
      if (code == fcRepeat) {
        repeatPending = true;
        // The count is saved at the marker because ordinary fields between it and the record
        // overwrite lastValue_.
        repeatCount = lastValue_;
        ++i;
      } else if (code == fcRecord) {
        // The body must lie inside the enclosing range: for the codes 14, 2, 3, 4 at the end of a
        // list, end - i is 4 and a body of 2 just fits, while 3 would be refused. The depth limit
        // bounds the recursion.
        if (end - i < 2 || codes_[i + 1] > end - i - 2 || depth >= kMaxRecordNesting) return false;
        const int bodyBegin = i + 2;
        const int bodyEnd = bodyBegin + codes_[i + 1];
        const DWORD times = repeatPending ? repeatCount : 1;
        repeatPending = false;
        if (!repeatRecord(bodyBegin, bodyEnd, times, depth + 1)) return false;
        i = bodyEnd;
      } else if (code == fcBytes) {
        if (end - i < 2 || !skip(codes_[i + 1])) return false;
        lastValue_ = 0;
        i += 2;
      } else if (code == fcArray) {
        if (end - i < 3 || FieldSize(codes_[i + 2]) == 0) return false;
        for (WORD n = 0; n < codes_[i + 1]; ++n) {
          if (!field(codes_[i + 2])) return false;
        }
        i += 3;
      } else if (FieldSize(code) != 0) {
        if (!field(code)) return false;
        ++i;
      } else {
        return false;
      }
    }
    return true;
  }

  bool repeatRecord(int begin, int end, DWORD times, int depth) {
    for (DWORD n = 0; n < times; ++n) {
      const std::size_t before = pos_;
      if (!runCodes(begin, end, depth)) return false;
      if (pos_ == before) break;  // a record of no bytes: repeating changes nothing
    }
    return true;
  }

  bool skip(std::size_t size) {
    // pos_ never exceeds length_, so this subtraction cannot wrap, whereas pos_ + size could
    // overflow.
    if (size > length_ - pos_) return false;
    pos_ += size;
    return true;
  }

  bool field(WORD code) {
    const std::size_t size = FieldSize(code);
    if (size > length_ - pos_) return false;
    BYTE* p = record_ + pos_;
    pos_ += size;
    if (code == fcPanose) {
      lastValue_ = 0;
      return true;
    }
    DWORD host;
    if (toHost_) {
      host = readBigEndian(p, size);
      writeHost(p, size, host);
    } else {
      host = readHost(p, size);
      writeBigEndian(p, size, host);
    }
    lastValue_ = countOf(code, size, host);
    return true;
  }

  // A negative signed value repeats nothing.
  static DWORD countOf(WORD code, std::size_t size, DWORD value) {
    if (!isSigned(code)) return value;
    // Under fcShort the value 0xFFFE has bit 0x8000 set and counts as 0; under fcUShort the same
    // bits count as 65534.
    const DWORD signBit = size == 2 ? 0x8000u : 0x80000000u;
    return (value & signBit) != 0 ? 0 : value;
  }

  BYTE* record_;
  std::size_t length_;
  std::size_t pos_ = 0;
  const WORD* codes_;
  int codeCount_;
  bool toHost_;
  DWORD lastValue_ = 0;
};

}  // namespace

bool SWAPSTRUC(void* record, std::size_t length, const WORD* codes, int lastIndex, int direction) {
  // An empty list, with lastIndex below 0, succeeds without touching the record; a null list that
  // claims to have codes fails.
  if (codes == nullptr || lastIndex < 0) return lastIndex < 0;
  // With length 0, a null record fails at the first field that needs bytes, before its pointer is
  // used.
  if (record == nullptr) length = 0;
  RecordSwapper swapper(static_cast<BYTE*>(record), length, codes, lastIndex + 1, direction);
  return swapper.run();
}

WORD FVSWAPWORD(const void* p) {
  return static_cast<WORD>(readBigEndian(static_cast<const BYTE*>(p), 2));
}

DWORD FVSWAPLONG(const void* p) { return readBigEndian(static_cast<const BYTE*>(p), 4); }

WORD FSWAPWORD(void* p) {
  auto* bytes = static_cast<BYTE*>(p);
  const WORD value = FVSWAPWORD(bytes);
  writeHost(bytes, 2, value);
  return value;
}

float FV2DOT14(const void* p) {
  // The cast to a signed type must come before the division: 0x7000 gives 28672 / 16384 = 1.75,
  // and 0xC000 becomes -16384 and gives -1.0.
  return static_cast<float>(static_cast<std::int16_t>(FVSWAPWORD(p))) / 16384.0f;
}

}  // namespace vez
