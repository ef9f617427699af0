#include "convert/glyph_writer_index.h"

#include <algorithm>

#include "convert/name_hash.h"

namespace vez {

TGlyphCodeIndex::TGlyphCodeIndex(const TTrueTypeFile& font) {
  // Only the glyphs the writer writes have codes here: a kerning pair or a
  // component reference must never name a code without a glyph entry (a
  // glyph left out, a reservation, a glyph index without a node).
  std::vector<bool> written(std::size_t{1} << 16, false);  // by glyph index, all 16 bits of it
  for (const TBlockNode* node = font.GlyphStore.head; node != nullptr; node = node->next) {
    if (node->key == 0 || (node->flags & nfExcluded) != 0) continue;
    written[static_cast<std::uint16_t>(node->key)] = true;
  }
  // Every code of those glyphs, code 0 included: a glyph recorded at code 0
  // has that as its first code, and code 0 means "no code", so it is never
  // written.
  entries_.reserve(kCodeCount);
  for (std::uint16_t x = 0; x < kCodeCount; ++x) {
    const std::uint16_t g = font.GlyphByCode[x];
    if (written[g]) entries_.push_back({g, x, font.UnicodeByCode[x]});
  }
  // Codes are pushed in ascending order, so a stable sort by glyph keeps
  // each glyph's codes ascending.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.glyph < b.glyph; });
  // Where each glyph's entries begin (the first entry of that glyph or a
  // later one), so that a look-up needs no search.
  first_by_glyph_.assign(entries_.empty() ? 0 : std::size_t{entries_.back().glyph} + 1, 0);
  std::size_t at = 0;
  for (std::size_t g = 0; g < first_by_glyph_.size(); ++g) {
    while (at < entries_.size() && entries_[at].glyph < g) ++at;
    first_by_glyph_[g] = static_cast<std::uint16_t>(at);
  }
}

TCodeSlot TGlyphCodeIndex::Nth(std::uint16_t g, int k) const {
  if (k < 1) return {};
  // As a lower bound of g among the entries' glyphs.
  const auto first = g < first_by_glyph_.size() ? entries_.begin() + first_by_glyph_[g] : entries_.end();
  const auto available = std::distance(first, entries_.end());
  if (k > available) return {};
  const Entry& e = *(first + (k - 1));
  if (e.glyph != g || e.code == 0) return {};
  return {e.code, e.unicode};
}

TFirstNameIndex::Place& TFirstNameIndex::PlaceOf(std::string_view name) {
  const std::size_t mask = places_.size() - 1;
  std::size_t at = static_cast<std::size_t>(NameHash(name)) & mask;
  while (places_[at].position != kFree && places_[at].name != name) at = (at + 1) & mask;
  return places_[at];
}

void TFirstNameIndex::Note(std::string_view name, std::size_t position) {
  if (2 * (used_ + 1) > places_.size()) {
    std::vector<Place> old(std::max(kFirstPlaces, 2 * places_.size()));
    old.swap(places_);
    for (const Place& place : old) {
      if (place.position != kFree) PlaceOf(place.name) = place;
    }
  }
  Place& place = PlaceOf(name);
  if (place.position != kFree) return;
  place = {name, position};
  ++used_;
}

bool TFirstNameIndex::NamedBefore(std::string_view name, std::size_t position) {
  for (; next_ != nullptr && nextPosition_ < position; next_ = next_->next, ++nextPosition_) {
    if (next_->info && next_->info->name) Note(*next_->info->name, nextPosition_);
  }
  if (places_.empty()) return false;
  const Place& place = PlaceOf(name);
  return place.position != kFree && place.position < position;
}

}  // namespace vez
