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
  cycle_of_.clear();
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
  cycle_of_.assign(vertices_.size(), kNoCycle);
  if (count != 0) OrderCycles(inDegree);
}

void TComponentGraph::OrderCycles(const std::vector<std::uint32_t>& inDegreeLeft) {
  // The strongly connected parts of the vertices left (Tarjan's method, with
  // a stack of its own: a chain of composites may be as long as the font).
  // Every edge of a vertex left leads to a vertex left. A part is complete
  // only after every part its vertices lead to, so the parts come out
  // composites first; the order takes them the other way round.
  const auto n = static_cast<std::uint32_t>(vertices_.size());
  constexpr std::uint32_t kUnseen = ~std::uint32_t{0};
  std::vector<std::uint32_t> index(n, kUnseen), low(n, 0);
  std::vector<bool> onStack(n, false);
  std::vector<std::uint32_t> stack, parts;
  std::vector<std::size_t> partStarts;
  struct Frame {
    std::uint32_t v;
    std::size_t edge;
  };
  std::vector<Frame> calls;
  std::uint32_t next = 0;
  auto enter = [&](std::uint32_t v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack[v] = true;
    calls.push_back({v, 0});
  };
  for (std::uint32_t root = 0; root < n; ++root) {
    if (inDegreeLeft[root] == 0 || index[root] != kUnseen) continue;
    enter(root);
    while (!calls.empty()) {
      const std::uint32_t v = calls.back().v;
      const std::vector<std::uint32_t>& edges = vertices_[v].edges;
      if (calls.back().edge < edges.size()) {
        const std::uint32_t w = edges[calls.back().edge++];
        if (index[w] == kUnseen) {
          enter(w);
        } else if (onStack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      calls.pop_back();
      if (!calls.empty()) low[calls.back().v] = std::min(low[calls.back().v], low[v]);
      if (low[v] != index[v]) continue;
      const std::size_t start = parts.size();
      const auto part = static_cast<std::uint32_t>(partStarts.size());
      std::uint32_t w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack[w] = false;
        cycle_of_[w] = part;
        parts.push_back(w);
      } while (w != v);
      // A part of one vertex is a cycle only when the glyph uses itself.
      const std::vector<std::uint32_t>& own = vertices_[v].edges;
      if (parts.size() - start == 1 && std::find(own.begin(), own.end(), v) == own.end()) cycle_of_[v] = kNoCycle;
      std::sort(parts.begin() + static_cast<std::ptrdiff_t>(start), parts.end());
      partStarts.push_back(start);
    }
  }
  for (std::size_t p = partStarts.size(); p-- > 0;) {
    const std::size_t end = p + 1 < partStarts.size() ? partStarts[p + 1] : parts.size();
    order_.insert(order_.end(), parts.begin() + static_cast<std::ptrdiff_t>(partStarts[p]),
                  parts.begin() + static_cast<std::ptrdiff_t>(end));
  }
}

bool TComponentGraph::SameCycle(std::int16_t a, std::int16_t b) const {
  auto cycle = [this](std::int16_t key) {
    const auto slot = static_cast<std::uint16_t>(key);
    if (slot >= vertex_by_key_.size() || vertex_by_key_[slot] < 0) return kNoCycle;
    const auto v = static_cast<std::size_t>(vertex_by_key_[slot]);
    return v < cycle_of_.size() ? cycle_of_[v] : kNoCycle;
  };
  const std::uint32_t c = cycle(a);
  return c != kNoCycle && c == cycle(b);
}

bool TComponentGraph::NextGlyph(std::int16_t& key) {
  if (cursor_ >= order_.size()) return false;
  key = vertices_[order_[cursor_++]].key;
  return true;
}

}  // namespace vez
