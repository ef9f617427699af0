/*
 * Holds glyph nodes in blocks of cells, linked in insertion order and indexed by key, and
 * assembles one payload at a time in a zero-filled buffer that grows in steps. Appended bytes
 * collect in the buffer until StoreGlyph or StoreBuffer copies them into a node. Storing does not
 * rewind the buffer, so ResetBuffer has to run before the next glyph. Node pointers point into the
 * blocks, so Done, FreeAll and Init invalidate them all together.
 */
#include "truetype/glyph_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "truetype/error_state.h"

namespace vez {

namespace {

// Cells per block: the first block small (a font of a few dozen glyphs
// takes no more), each next one twice as large, up to a bound.
constexpr std::size_t kFirstCellBlock = 64;
constexpr std::size_t kLargestCellBlock = 4096;

}  // namespace

TBlockList::~TBlockList() { TBlockList::FreeAll(); }

void TBlockList::Done() { FreeAll(); }

TBlockList::NodeCell* TBlockList::TakeCell() {
  if (cells_used_ == cells_in_block_) {
    // cells_in_block_ still holds the full block's size here, so blocks run 64, 128, 256 and so on
    // up to 4096, then stay at 4096. Earlier blocks never move, which keeps handed-out node
    // pointers valid.
    const std::size_t cells = blocks_.empty() ? kFirstCellBlock : std::min(kLargestCellBlock, 2 * cells_in_block_);
    std::unique_ptr<NodeCell[]> block(new (std::nothrow) NodeCell[cells]);
    if (block == nullptr) return nullptr;
    blocks_.push_back(std::move(block));
    cells_in_block_ = cells;
    cells_used_ = 0;
  }
  return &blocks_.back()[cells_used_++];
}

TBlockNode* TBlockList::NewNode(std::int16_t key) {
  NodeCell* cell = TakeCell();
  if (cell == nullptr) return nullptr;
  TBlockNode* node = &cell->node;
  node->key = key;
  node->info = &cell->info;
  if (!NewInfo(*node)) return nullptr;
  current = node;
  return node;
}

bool TBlockList::NewInfo(TBlockNode& node) {
  if (node.info == nullptr) return false;
  *node.info = TGlyphInfo{};
  return true;
}

void TBlockList::FreeInfo(TBlockNode& node) {
  if (node.info == nullptr) return;
  node.info->name.reset();
  node.info->codes.reset();
}

// Payloads and texts go first, through the links, because the nodes themselves live in the blocks
// cleared next. A node that was never linked is released with its block.
void TBlockList::FreeAll() {
  for (TBlockNode* node = head; node != nullptr; node = node->next) {
    node->data.reset();
    FreeInfo(*node);
  }
  blocks_.clear();
  cells_in_block_ = cells_used_ = 0;
  head = tail = current = nullptr;
  first_by_key_.clear();
}

void TBlockList::IndexNode(TBlockNode* node) {
  auto slot = static_cast<std::uint16_t>(node->key);
  if (slot >= first_by_key_.size()) {
    // Keys mostly arrive in ascending order: grow by halves, not by one.
    constexpr std::size_t kKeys = std::size_t{1} << 16;
    // With 100 slots and key 100 this gives max(101, 150) = 150. Key -1 maps to slot 65535 and
    // needs 65536, so the kKeys limit never cuts off the slot being indexed.
    const std::size_t grown = std::max<std::size_t>(slot + 1u, first_by_key_.size() + first_by_key_.size() / 2);
    first_by_key_.resize(std::min(grown, kKeys), nullptr);
  }
  if (first_by_key_[slot] == nullptr) first_by_key_[slot] = node;
}

TBlockNode* TBlockList::Append(std::int16_t key) {
  TBlockNode* node = NewNode(key);
  // On failure this clears current, which NewNode leaves alone when it returns null.
  current = node;
  if (node == nullptr) return nullptr;
  if (head == nullptr) {
    head = node;
  } else {
    tail->next = node;
  }
  tail = node;
  IndexNode(node);
  return node;
}

TBlockNode* TBlockList::Find(std::int16_t key) {
  current = Peek(key);
  return current;
}

TBlockNode* TBlockList::Peek(std::int16_t key) const {
  auto slot = static_cast<std::uint16_t>(key);
  return slot < first_by_key_.size() ? first_by_key_[slot] : nullptr;
}

TBlockNode* TBlockList::FindOrAppend(std::int16_t key) {
  TBlockNode* node = Find(key);
  return node != nullptr ? node : Append(key);
}

TBlockNode* TBlockList::FindNameBefore(const TBlockNode* stop, const char* name) const {
  if (name == nullptr || stop == nullptr) return nullptr;
  for (TBlockNode* node = head; node != nullptr && node != stop; node = node->next) {
    if (node->info != nullptr && node->info->name && *node->info->name == name) return node;
  }
  return nullptr;
}

TGlyphStore::TGlyphStore(std::uint16_t initialCapacity) { Init(initialCapacity); }

void TGlyphStore::Init(std::uint16_t initialCapacity) {
  TGlyphStore::Done();
  buffer_.reset(new (std::nothrow) std::uint8_t[initialCapacity]());
  capacity_ = buffer_ != nullptr ? initialCapacity : 0;
  written_ = 0;
  stored_ = 0;
  exhausted_ = false;
}

TGlyphStore::~TGlyphStore() { TGlyphStore::Done(); }

void TGlyphStore::Done() {
  buffer_.reset();
  capacity_ = 0;
  written_ = 0;
  stored_ = 0;
  exhausted_ = false;
  used = 0;
  TBlockList::Done();
}

void TGlyphStore::ResetBuffer() {
  // Bytes past the furthest append are still zero from the growth that
  // made them: only those up to it need clearing.
  if (buffer_ != nullptr) std::memset(buffer_.get(), 0, std::min<std::uint32_t>(written_, capacity_));
  written_ = 0;
  used = 0;
}

bool TGlyphStore::EnsureCapacity(std::uint32_t index, std::uint32_t elementSize) {
  if ((index + 1) * elementSize <= capacity_) return true;
  // Growth from 63488 passes (64544) and ends at 64512; from there 65568 exceeds 65535, so
  // appending cannot push used past its 16 bits.
  if (buffer_ == nullptr || capacity_ + kGrowthHeadroom > kMaxBlock) return false;
  std::uint32_t grown = capacity_ + kGrowthStep;
  std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[grown]());
  if (block == nullptr) return false;
  std::memcpy(block.get(), buffer_.get(), capacity_);
  buffer_ = std::move(block);
  capacity_ = grown;
  // One step may not be enough: from 1024, a request for 3000 bytes grows to 2048 and still
  // returns false, with the larger buffer kept.
  return (index + 1) * elementSize <= capacity_;
}

bool TGlyphStore::PutByte(std::uint8_t b) {
  if (!EnsureCapacity(used, 1)) {
    SetGlobalError(kErrGlyphTooBig, "");
    return false;
  }
  buffer_[used] = b;
  ++used;
  written_ = std::max<std::uint32_t>(written_, used);
  return true;
}

bool TGlyphStore::PutBytesGrowing(const std::uint8_t* p, std::size_t n) {
  // The bytes that do not fit: one by one, each growth step and refusal as
  // PutByte makes them.
  for (std::size_t i = 0; i < n; ++i) {
    if (!PutByte(p[i])) return false;
  }
  return true;
}

void TGlyphStore::StoreBuffer(TBlockNode* node) {
  if (node == nullptr || used == 0) return;
  if (StorePayload(node, buffer_.get(), used)) current = node;
}

bool TGlyphStore::StorePayload(TBlockNode* node, const std::uint8_t* bytes, std::size_t size) {
  if (node == nullptr || size == 0) return true;
  std::unique_ptr<std::uint8_t[]> block;
  // Taking the minimum before subtracting keeps the remaining room from wrapping below zero;
  // kMaxBlock keeps the size within the node's 16-bit field.
  if (size <= kMaxBlock && size <= kMaxStoredBytes - std::min(stored_, kMaxStoredBytes))
    block.reset(new (std::nothrow) std::uint8_t[size]);
  if (block == nullptr) {
    exhausted_ = true;
    SetGlobalError(kErrGlyphTooBig, "");
    return false;
  }
  std::memcpy(block.get(), bytes, size);
  node->data = std::move(block);
  node->size = static_cast<std::uint16_t>(size);
  // Counts replaced payloads too: storing 100 bytes twice in one node adds 200.
  stored_ += size;
  return true;
}

// The first node of key gets its payload replaced. With an empty buffer a missing node is still
// created, but nothing is stored in it.
void TGlyphStore::StoreGlyph(std::int16_t key) {
  current = FindOrAppend(key);
  StoreBuffer(current);
}

}  // namespace vez
