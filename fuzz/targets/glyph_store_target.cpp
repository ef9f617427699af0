// The glyph store driven by a script: each byte of the input selects an
// operation, the bytes after it give its arguments. A naive scan of the
// list is the reference for what the key index answers.
#include <cstring>
#include <string>

#include "fuzz/targets/fuzz_bytes.h"
#include "fuzz/targets/glyph_store_script.h"
#include "fuzz/targets/fuzz_targets.h"
#include "truetype/error_state.h"
#include "truetype/glyph_store.h"

namespace vez::fuzz {

namespace {


// Takes one byte for a narrow key and three for a wide one. 0x25 gives key 5; 0x80 0xFF 0xFE gives
// -2, because the two bytes are read as a signed number.
std::int16_t TakeKey(ByteTaker& input) {
  const std::uint8_t b = input.U8();
  if (b & kWideKey) return static_cast<std::int16_t>(input.U16());
  return static_cast<std::int16_t>(b & kNarrowKeyMask);
}

// Append can repeat a key, so the scan runs from the head and the earliest node wins; the index
// has to agree with that.
TBlockNode* ScanForKey(const TGlyphStore& store, std::int16_t key) {
  for (TBlockNode* node = store.head; node != nullptr; node = node->next) {
    if (node->key == key) return node;
  }
  return nullptr;
}

// The stop node itself is not searched, and a null stop finds nothing. Nodes without a name are
// passed over.
TBlockNode* ScanForName(const TGlyphStore& store, const TBlockNode* stop, const std::string& name) {
  if (stop == nullptr) return nullptr;
  for (TBlockNode* node = store.head; node != nullptr && node != stop; node = node->next) {
    if (node->info && node->info->name && *node->info->name == name) return node;
  }
  return nullptr;
}

// Nothing is compared when there is no node or no byte has been assembled. The sizes are compared
// first, so memcmp never runs past a shorter payload.
void CheckStored(const TGlyphStore& store, const TBlockNode* node) {
  if (node == nullptr || store.used == 0) return;
  FuzzCheck(node->size == store.used && std::memcmp(node->data.get(), store.buffer(), store.used) == 0,
            "a stored payload is a copy of the assembled bytes");
}

// The list is whole: it ends at its tail, every node has its information.
void CheckList(const TGlyphStore& store) {
  FuzzCheck((store.head == nullptr) == (store.tail == nullptr), "head and tail are absent together");
  // Stays null for an empty list, so the last check also covers that case.
  const TBlockNode* last = nullptr;
  for (const TBlockNode* node = store.head; node != nullptr; node = node->next) {
    FuzzCheck(node->info != nullptr, "every node has its information");
    last = node;
  }
  FuzzCheck(last == store.tail, "the list ends at its tail");
}

void RunOperation(TGlyphStore& store, GlyphStoreOperation op, ByteTaker& input) {
  switch (op) {
    case kAppend: {
      const std::int16_t key = TakeKey(input);
      TBlockNode* node = store.Append(key);
      FuzzCheck(node != nullptr && node == store.tail && node->key == key, "Append adds at the tail");
      break;
    }
    case kFind: {
      const std::int16_t key = TakeKey(input);
      FuzzCheck(store.Find(key) == ScanForKey(store, key), "Find gives the first node of its key");
      break;
    }
    case kFindOrAppend: {
      const std::int16_t key = TakeKey(input);
      // Scanned before the call: null means the key was absent, and only then may the node be a
      // new one.
      TBlockNode* expected = ScanForKey(store, key);
      TBlockNode* node = store.FindOrAppend(key);
      FuzzCheck(node != nullptr && node->key == key && (expected == nullptr || node == expected),
                "FindOrAppend gives the first node of its key, or a new one");
      FuzzCheck(store.current == node, "FindOrAppend ends on its node");
      break;
    }
    case kPutByte:
      store.PutByte(input.U8());
      break;
    case kPutBytes: {
      // Near the end of the input fewer bytes come than were asked for: a count of 5 with 2 bytes
      // left appends 2. The length therefore comes from the span.
      const FuzzInput bytes = input.Take(input.U8());
      store.PutBytes(bytes.data(), bytes.size());
      break;
    }
    case kStoreGlyph: {
      const std::int16_t key = TakeKey(input);
      store.StoreGlyph(key);
      // Looked up again by key, so with repeated keys it is the first node that must hold the
      // bytes.
      CheckStored(store, store.Find(key));
      break;
    }
    case kStoreCurrent:
      store.StoreBuffer(store.current);
      CheckStored(store, store.current);
      break;
    case kResetBuffer:
      store.ResetBuffer();
      break;
    case kEnsureCapacity:
      store.EnsureCapacity(input.U16(), input.U8());
      break;
    case kNameCurrent:
      // The remainder keeps names to "0" through "7", so that they repeat: byte 10 gives "2".
      // Without a current node the name byte is not taken and becomes the next operation.
      if (store.current != nullptr && store.current->info) store.current->info->name = std::to_string(input.U8() % 8);
      break;
    case kFindName: {
      const std::string name = std::to_string(input.U8() % 8);
      // The tail is the stop node, so a name held only by the last node is not found.
      FuzzCheck(store.FindNameBefore(store.tail, name.c_str()) == ScanForName(store, store.tail, name),
                "FindNameBefore gives the first node of its name");
      break;
    }
    case kDone:
      store.Done();
      FuzzCheck(store.head == nullptr && store.Find(0) == nullptr, "Done empties the store");
      break;
    case kInit:
      store.Init(input.U16());
      break;
    // The remainder taken in FuzzGlyphStore never gives this value.
    case kOperationCount:
      break;
  }
}

}  // namespace

void FuzzGlyphStore(FuzzInput data) {
  SetGlobalError(kErrNone, "");
  ByteTaker input(data);
  TGlyphStore store;
  // Each round takes at least the operation byte, so the script ends. With 13 operations, byte 16
  // selects number 3, kPutByte.
  while (!input.empty()) {
    const auto op = static_cast<GlyphStoreOperation>(input.U8() % kOperationCount);
    RunOperation(store, op, input);
  }
  CheckList(store);
  SetGlobalError(kErrNone, "");
}

}  // namespace vez::fuzz
