// The dependency graph of composite glyphs: an edge runs from a component
// to each composite that uses it, and Sort orders the glyphs so that every
// glyph comes after all the glyphs it uses. Glyphs on a cycle never become
// ready and are left out of the order.
//
// Vertices keep their order of creation (the order Sort scans); an index by
// key and, for glyphs used by many composites, a set of edges stand beside
// them so that adding costs O(1).
#pragma once

#include <cstdint>
#include <vector>

namespace vez {

class TComponentGraph {
 public:
  struct Vertex {
    std::int16_t key = 0;
    std::uint32_t inDegree = 0;
    std::vector<std::uint32_t> edges;  // targets, in the order added
  };

  TComponentGraph() = default;

  // Empties the graph.
  void Init();
  // The vertex of key, created at the end of the list when it is new.
  std::uint32_t AddGlyph(std::int16_t key);
  // An edge from component to composite, once per pair.
  void AddDependency(std::int16_t component, std::int16_t composite);
  // Ready vertices go on a stack in order of creation; the top is taken
  // next, and its edges are followed from the most recently added.
  void Sort();
  // The next glyph of the order; false at its end.
  bool NextGlyph(std::int16_t& key);
  void Done() { Init(); }

  // Vertices created; after Sort, those left out of the order (cycles).
  std::uint32_t count = 0;
  const std::vector<Vertex>& vertices() const { return vertices_; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::int32_t> vertex_by_key_;  // by the key's 16 bits; -1 = none
  // (from, to) vertex pairs, by open addressing: no allocation per edge.
  class EdgeSet {
   public:
    // False when the pair is in the set already.
    bool Insert(std::uint64_t pair);
    void Clear();

   private:
    void Grow();
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};  // no pair of two vertex indices
    std::vector<std::uint64_t> slots_;  // a power of two, at most half full
    std::size_t size_ = 0;
  };

  static constexpr std::size_t kEdgesScanned = 16;  // edges of a vertex looked through before the set
  EdgeSet edge_set_;                                // of vertices with kEdgesScanned edges or more
  std::vector<std::uint32_t> order_;
  std::size_t cursor_ = 0;
};

}  // namespace vez
