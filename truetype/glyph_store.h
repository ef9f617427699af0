// The glyph store: one node per glyph index, holding the glyph's payload
// (outline nodes or component references), its information record (code
// list, name, bounding box) and a word of flags, plus the assembly buffer in
// which one glyph's payload is built before it is copied into its node.
//
// The list keeps insertion order, which the writer walks from the head. Beside
// the list sits an index by key, so Find and FindOrAppend cost O(1) while
// answering exactly what a scan from the head would: the first node of a key.
//
// A font has a node for every glyph, tens of thousands of them, of which at
// most a few hundred reach the file: nodes and their information records
// are therefore taken from blocks of many at once, one heap request per
// block instead of two per glyph, and released with the blocks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vez {

// Node flags: bits in the low byte, the reference count in the high byte.
constexpr std::uint16_t nfComposite = 0x0001;    // composite (after pass 2: stored as references)
constexpr std::uint16_t nfTransformed = 0x0002;  // a component has a scale or 2x2 matrix
constexpr std::uint16_t nfExcluded = 0x0008;     // left out of the output
constexpr std::uint16_t kRefCountShift = 8;      // high byte: number of component references
constexpr std::uint16_t kDecomposedMask = 0x00F8;  // clears bits 0-2 and the reference count

inline std::uint8_t ReferenceCount(std::uint16_t flags) {
  return static_cast<std::uint8_t>(flags >> kRefCountShift);
}

struct TGlyphInfo {
  std::optional<std::string> codes;  // code list text, "0041 00C0"; absent until set
  std::optional<std::string> name;   // glyph name; absent until set
  std::int16_t xMin = 0;             // bounding box from the glyph header, font units
  std::int16_t yMin = 0;
  std::int16_t xMax = 0;
  std::int16_t yMax = 0;
};

struct TBlockNode {
  std::int16_t key = 0;                  // glyph index
  std::unique_ptr<std::uint8_t[]> data;  // payload block; null until a payload is stored
  std::uint16_t size = 0;                // payload length; 0 when there is none
  TGlyphInfo* info = nullptr;            // created with the node, owned by the list
  std::uint16_t flags = 0;
  TBlockNode* next = nullptr;            // insertion order; null at the tail
  // An outline whose building waits until something needs it (the glyph
  // layer builds it): at most this many bytes. 0 = nothing waits.
  std::uint32_t pendingBound = 0;

  bool HasPayload() const { return data != nullptr && size != 0; }
  bool PayloadPending() const { return pendingBound != 0; }
};

class TBlockList {
 public:
  TBlockList() = default;  // Init: an empty list
  TBlockList(const TBlockList&) = delete;
  TBlockList& operator=(const TBlockList&) = delete;
  virtual ~TBlockList();

  // Releases every node; the list is empty and usable afterwards.
  virtual void Done();
  // A fresh node (not linked); becomes current. Null when the heap refuses.
  virtual TBlockNode* NewNode(std::int16_t key);
  // Gives the node its empty information record; false when the heap refuses.
  virtual bool NewInfo(TBlockNode& node);
  // Releases the record's texts (name, then codes); the record goes with the list.
  virtual void FreeInfo(TBlockNode& node);
  virtual void FreeAll();

  // Appends a node for key at the tail without looking for an existing one.
  TBlockNode* Append(std::int16_t key);
  // The first node of key in list order, or null; current := the result.
  TBlockNode* Find(std::int16_t key);
  // The first node of key, as Find gives it, leaving current alone.
  TBlockNode* Peek(std::int16_t key) const;
  // Find, else Append; current ends on the returned node.
  TBlockNode* FindOrAppend(std::int16_t key);
  // The first node before stop whose name equals name, byte for byte.
  TBlockNode* FindNameBefore(const TBlockNode* stop, const char* name) const;

  TBlockNode* head = nullptr;
  TBlockNode* tail = nullptr;
  TBlockNode* current = nullptr;  // last node found, created or stored

 private:
  void IndexNode(TBlockNode* node);

  // A node and its information record, made and released together.
  struct NodeCell {
    TBlockNode node;
    TGlyphInfo info;
  };
  // The next unused cell of the current block, a new block when it is full;
  // null when the heap refuses one.
  NodeCell* TakeCell();

  // First node per key, indexed by the key's 16 bits; grows on demand.
  std::vector<TBlockNode*> first_by_key_;
  std::vector<std::unique_ptr<NodeCell[]>> blocks_;  // every cell handed out lives in one
  std::size_t cells_in_block_ = 0;                   // the last block's size
  std::size_t cells_used_ = 0;                       // cells handed out from it
};

class TGlyphStore : public TBlockList {
 public:
  static constexpr std::uint16_t kInitialCapacity = 1024;  // what the font object passes
  static constexpr std::uint32_t kGrowthStep = 1024;
  static constexpr std::uint32_t kGrowthHeadroom = 1056;   // growth refused past 65535
  static constexpr std::uint32_t kMaxBlock = 65535;
  static constexpr std::uint32_t kMaxPayload = 64512;      // the capacity the steps end at
  // Payload bytes one store takes in, all told: several times what the
  // outlines of the largest real fonts need. More can only come from
  // composites that paste large glyphs thousands of times over; the store
  // then refuses as a heap that has run out does (error 105).
  static constexpr std::size_t kMaxStoredBytes = std::size_t{128} << 20;

  explicit TGlyphStore(std::uint16_t initialCapacity = kInitialCapacity);
  ~TGlyphStore() override;

  // Empties the store and gives it a fresh zero-filled buffer (absent when
  // the heap refuses it); used := 0.
  void Init(std::uint16_t initialCapacity);

  void Done() override;

  // Zero-fills the whole capacity; used := 0. Capacity is kept.
  void ResetBuffer();
  // Appends b; on a full buffer sets error 105, drops the byte, returns false.
  bool PutByte(std::uint8_t b);
  // PutByte for each byte in order; stops at the first refused byte. Bytes
  // that fit without growing go in at once, here (a node's few bytes are
  // appended for every point of an outline).
  bool PutBytes(const std::uint8_t* p, std::size_t n) {
    if (n <= capacity_ - std::min<std::uint32_t>(used, capacity_)) [[likely]] {
      if (n == 0) return true;
      std::memcpy(buffer_.get() + used, p, n);
      used = static_cast<std::uint16_t>(used + n);
      written_ = std::max<std::uint32_t>(written_, used);
      return true;
    }
    return PutBytesGrowing(p, n);
  }
  // The next n bytes of the buffer, appended to be written at once by the
  // caller, when they fit without growing; otherwise nothing is appended
  // and the answer is null (PutBytes then grows the buffer or refuses).
  std::uint8_t* AppendInPlace(std::size_t n) {
    if (n > capacity_ - std::min<std::uint32_t>(used, capacity_) || n == 0) return nullptr;
    std::uint8_t* at = buffer_.get() + used;
    used = static_cast<std::uint16_t>(used + n);
    written_ = std::max<std::uint32_t>(written_, used);
    return at;
  }
  // The node's payload becomes an exact copy of the assembled bytes
  // (when used > 0; otherwise the node is left as it was).
  void StoreBuffer(TBlockNode* node);
  // The node's payload becomes an exact copy of size bytes (none when size
  // is 0); false, with error 105 and the node left as it was, when the heap
  // or the store's total refuses them.
  bool StorePayload(TBlockNode* node, const std::uint8_t* bytes, std::size_t size);
  // A payload was refused: whatever is built from here on cannot be kept.
  bool Exhausted() const { return exhausted_; }
  void StoreGlyph(std::int16_t key);

  // The capacity rule: room for element index with elementSize bytes each,
  // growing by at most one 1024-byte step.
  bool EnsureCapacity(std::uint32_t index, std::uint32_t elementSize);

  std::uint32_t BlockSize() const { return capacity_; }
  std::uint16_t used = 0;
  const std::uint8_t* buffer() const { return buffer_.get(); }

 private:
  bool PutBytesGrowing(const std::uint8_t* p, std::size_t n);

  std::unique_ptr<std::uint8_t[]> buffer_;  // absent when the heap refused it
  std::uint32_t capacity_ = 0;
  std::uint32_t written_ = 0;  // furthest extent of appended bytes since the last reset
  std::size_t stored_ = 0;     // payload bytes taken in since Init
  bool exhausted_ = false;
};

}  // namespace vez
