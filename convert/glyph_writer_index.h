// Look-ups the glyph writer makes for every glyph entry, component and
// kerning pair, built once per file so that a font of tens of thousands of
// glyphs is written in linear time:
// - TGlyphCodeIndex answers NthCodeOfGlyph and CodeOfGlyph (the k-th and the
//   lowest code whose GlyphByCode entry is the glyph, code 0 meaning none)
//   from the code space as it stands, without scanning the 640 codes, for
//   the glyphs the writer writes (a node, not left out); any other glyph has
//   no code here, so nothing refers to a code without a glyph entry;
// - TFirstNameIndex answers FindNameBefore (does a node before this one in
//   store order carry the name?) without scanning the store from its head
//   for every question.
// Both must be built after the code space and the names are final and are
// not updated afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/true_type_file.h"
#include "truetype/glyph_store.h"

namespace vez {

class TGlyphCodeIndex {
 public:
  explicit TGlyphCodeIndex(const TTrueTypeFile& font);

  // As NthCodeOfGlyph: the k-th code (k from 1) of glyph g in ascending code
  // order with its Unicode value; code 0 when there is no k-th one.
  TCodeSlot Nth(std::uint16_t g, int k) const;
  // As CodeOfGlyph: the lowest code of g, 0 when it has none.
  std::uint16_t First(std::uint16_t g) const { return Nth(g, 1).code; }

 private:
  struct Entry {
    std::uint16_t glyph;
    std::uint16_t code;
    std::uint16_t unicode;
  };
  std::vector<Entry> entries_;  // sorted by glyph, then code
  std::vector<std::uint16_t> first_by_glyph_;  // index of the first entry of a glyph not below g
};

class TFirstNameIndex {
 public:
  explicit TFirstNameIndex(const TGlyphStore& store) : next_(store.head) {}

  // True when a node before the one at `position` (store order, from 0)
  // has exactly this name. The store is read lazily, only as far as the
  // positions asked about, so a font whose written glyphs come first is
  // never read to its end.
  bool NamedBefore(std::string_view name, std::size_t position);

 private:
  // Name -> position of its first node among those read, in a table of
  // open addressing (a place of no position is free); the views point into
  // the store. The table is a power of two in size and at most half full.
  struct Place {
    std::string_view name;
    std::size_t position = kFree;
  };
  static constexpr std::size_t kFree = SIZE_MAX;
  static constexpr std::size_t kFirstPlaces = 1024;
  // The name's place, or the free place where it would go.
  Place& PlaceOf(std::string_view name);
  // Records the name's first position: a name already there keeps its own.
  void Note(std::string_view name, std::size_t position);

  std::vector<Place> places_;
  std::size_t used_ = 0;
  const TBlockNode* next_;  // the first node not read yet
  std::size_t nextPosition_ = 0;
};

}  // namespace vez
