#include "outline/component_graph.h"

#include <algorithm>
#include <utility>

namespace vez {

bool TComponentGraph::EdgeSet::Insert(std::uint64_t pair) {
  if ((size_ + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  // Fibonacci hashing spreads the pairs of one vertex over the table.
  for (std::size_t i = static_cast<std::size_t>((pair * 0x9E3779B97F4A7C15u) >> 32) & mask;; i = (i + 1) & mask) {
    if (slots_[i] == pair) return false;
    if (slots_[i] == kFree) {
      slots_[i] = pair;
      ++size_;
      return true;
    }
  }
}

void TComponentGraph::EdgeSet::Grow() {
  std::vector<std::uint64_t> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, kFree);
  size_ = 0;
  for (std::uint64_t pair : old) {
    if (pair != kFree) Insert(pair);
  }
}

void TComponentGraph::EdgeSet::Clear() {
  slots_.clear();
  size_ = 0;
}

void TComponentGraph::Init() {
  vertices_.clear();
  vertex_by_key_.clear();
  edge_set_.Clear();
  order_.clear();
  cursor_ = 0;
  count = 0;
}

std::uint32_t TComponentGraph::AddGlyph(std::int16_t key) {
  auto slot = static_cast<std::uint16_t>(key);
  if (slot >= vertex_by_key_.size()) vertex_by_key_.resize(slot + 1u, -1);
  if (vertex_by_key_[slot] >= 0) return static_cast<std::uint32_t>(vertex_by_key_[slot]);
  auto index = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back(Vertex{key, 0, {}});
  vertex_by_key_[slot] = static_cast<std::int32_t>(index);
  ++count;
  return index;
}

void TComponentGraph::AddDependency(std::int16_t component, std::int16_t composite) {
  std::uint32_t u = AddGlyph(component);
  std::uint32_t v = AddGlyph(composite);
  // A glyph used by few composites is looked through; the edges of one used
  // by many go into the set as well, which answers for it from then on.
  std::vector<std::uint32_t>& edges = vertices_[u].edges;
  auto key = [u](std::uint32_t target) { return (std::uint64_t{u} << 32) | target; };
  if (edges.size() < kEdgesScanned) {
    if (std::find(edges.begin(), edges.end(), v) != edges.end()) return;
  } else if (!edge_set_.Insert(key(v))) {
    return;
  }
  edges.push_back(v);
  ++vertices_[v].inDegree;
  if (edges.size() == kEdgesScanned) {
    for (std::uint32_t target : edges) edge_set_.Insert(key(target));
  }
}

void TComponentGraph::Sort() {
  order_.clear();
  cursor_ = 0;
  std::vector<std::uint32_t> inDegree(vertices_.size());
  std::vector<std::uint32_t> ready;
  for (std::uint32_t i = 0; i < vertices_.size(); ++i) {
    inDegree[i] = vertices_[i].inDegree;
    if (inDegree[i] == 0) ready.push_back(i);
  }
  while (!ready.empty()) {
    std::uint32_t v = ready.back();
    ready.pop_back();
    order_.push_back(v);
    --count;
    const auto& edges = vertices_[v].edges;
    for (auto e = edges.rbegin(); e != edges.rend(); ++e) {
      if (--inDegree[*e] == 0) ready.push_back(*e);
    }
  }
}

bool TComponentGraph::NextGlyph(std::int16_t& key) {
  if (cursor_ >= order_.size()) return false;
  key = vertices_[order_[cursor_++]].key;
  return true;
}

}  // namespace vez
