// The dependency graph of composite glyphs: an edge runs from a component
// to each composite that uses it, and Sort orders the glyphs so that every
// glyph comes after all the glyphs it uses. Glyphs on a cycle never become
// ready; they, and the glyphs that use them, follow the sorted ones with
// their cycles cut: the glyphs that use each other, directly or through
// others (a strongly connected part of the graph), come after every glyph
// that any of them uses outside that part, and a composite does without its
// components inside it (SameCycle).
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
  // next, and its edges are followed from the most recently added. The
  // vertices that never become ready follow, part by part (each part's
  // vertices in order of creation).
  void Sort();
  // The next glyph of the order; false at its end.
  bool NextGlyph(std::int16_t& key);
  // After Sort: do the two glyphs lie on one cycle (a glyph that uses
  // itself lies on one with itself)?
  bool SameCycle(std::int16_t a, std::int16_t b) const;
  void Done() { Init(); }

  // Vertices created; after Sort, those that never became ready (on a
  // cycle or using a glyph on one), which the order visits last.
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
  // Appends the vertices that never became ready, their cycles cut.
  void OrderCycles(const std::vector<std::uint32_t>& inDegreeLeft);

  std::vector<std::uint32_t> order_;
  std::size_t cursor_ = 0;
  static constexpr std::uint32_t kNoCycle = ~std::uint32_t{0};
  // By vertex, after Sort: the cycle it lies on (its strongly connected
  // part), kNoCycle when it lies on none.
  std::vector<std::uint32_t> cycle_of_;
};

}  // namespace vez
