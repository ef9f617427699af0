#include "outline/component_graph.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vez {
namespace {

std::vector<std::int16_t> Order(TComponentGraph& graph) {
  graph.Sort();
  std::vector<std::int16_t> order;
  std::int16_t g;
  while (graph.NextGlyph(g)) order.push_back(g);
  return order;
}

struct GraphCase {
  const char* name;
  std::vector<std::int16_t> glyphs;                          // AddGlyph, in this order
  std::vector<std::pair<std::int16_t, std::int16_t>> uses;   // (component, composite)
  std::vector<std::int16_t> order;
  std::uint32_t leftOut;
};

class ComponentGraphTest : public ::testing::TestWithParam<GraphCase> {};

TEST_P(ComponentGraphTest, Sorts) {
  const GraphCase& c = GetParam();
  TComponentGraph graph;
  for (std::int16_t g : c.glyphs) graph.AddGlyph(g);
  for (auto [component, composite] : c.uses) graph.AddDependency(component, composite);
  EXPECT_EQ(Order(graph), c.order);
  EXPECT_EQ(graph.count, c.leftOut);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ComponentGraphTest,
    ::testing::Values(
        // Ready vertices are stacked in creation order: the last one comes first.
        GraphCase{"SimpleGlyphsOnly", {1, 2, 3}, {}, {3, 2, 1}, 0},
        // A uses B uses C: C, then B, then A.
        GraphCase{"Chain", {10, 11, 12}, {{11, 10}, {12, 11}}, {12, 11, 10}, 0},
        // Edges are followed from the most recently added: 5 -> 8 was added
        // after 5 -> 7, so 8 is pushed first and 7 ends on top.
        GraphCase{"EdgesFromTheMostRecent", {5}, {{5, 7}, {5, 8}}, {5, 7, 8}, 0},
        GraphCase{"SharedComponent", {1, 2}, {{1, 3}, {2, 3}, {1, 4}}, {2, 1, 3, 4}, 0},
        GraphCase{"DuplicateEdgeCountsOnce", {1}, {{1, 2}, {1, 2}}, {1, 2}, 0},
        // Two composites naming each other come last, in order of creation,
        // after the glyphs they use outside their cycle; so does one that
        // uses them, after them.
        GraphCase{"Cycle", {1}, {{2, 3}, {3, 2}, {1, 4}}, {1, 4, 2, 3}, 2},
        GraphCase{"CycleBetweenOthers", {1}, {{3, 5}, {1, 2}, {2, 3}, {3, 2}}, {1, 3, 2, 5}, 3},
        GraphCase{"TwoCycles", {}, {{2, 3}, {3, 2}, {3, 4}, {4, 5}, {5, 4}}, {2, 3, 4, 5}, 4},
        GraphCase{"SelfReference", {}, {{6, 6}}, {6}, 1},
        GraphCase{"NegativeKeys", {-1}, {{-1, -2}}, {-1, -2}, 0}),
    [](const auto& info) { return info.param.name; });

// A glyph used by many composites: a repeated use still counts once, before
// and after its uses outnumber those a vertex looks through.
TEST(ComponentGraphIndexTest, ManyUsesOfOneGlyphCountEachCompositeOnce) {
  for (std::int16_t uses : {15, 16, 17, 40}) {
    SCOPED_TRACE(uses);
    TComponentGraph graph;
    for (int round = 0; round < 2; ++round) {
      for (std::int16_t c = 100; c < 100 + uses; ++c) graph.AddDependency(1, c);
    }
    graph.AddDependency(2, 100);  // one composite waits for two glyphs
    // Glyph 2 is on top of the ready stack; 100 is ready only after 1.
    std::vector<std::int16_t> expected = {2, 1};
    for (std::int16_t c = 100; c < 100 + uses; ++c) expected.push_back(c);
    for (const TComponentGraph::Vertex& vertex : graph.vertices()) {
      if (vertex.key >= 100) {
        EXPECT_EQ(vertex.inDegree, vertex.key == 100 ? 2u : 1u) << vertex.key;
      }
    }
    EXPECT_EQ(graph.vertices()[0].edges.size(), static_cast<std::size_t>(uses));
    EXPECT_EQ(Order(graph), expected);
  }
}

TEST(ComponentGraphCycleTest, SameCycleIsTheStronglyConnectedPart) {
  TComponentGraph graph;
  for (auto [component, composite] : std::vector<std::pair<std::int16_t, std::int16_t>>{
           {1, 2}, {2, 3}, {3, 2}, {3, 5}, {6, 6}, {7, 8}})
    graph.AddDependency(component, composite);
  graph.Sort();
  EXPECT_TRUE(graph.SameCycle(2, 3));
  EXPECT_TRUE(graph.SameCycle(3, 3));
  EXPECT_TRUE(graph.SameCycle(6, 6));
  EXPECT_FALSE(graph.SameCycle(1, 2));  // uses the cycle, is not on it
  EXPECT_FALSE(graph.SameCycle(3, 5));
  EXPECT_FALSE(graph.SameCycle(5, 5));
  EXPECT_FALSE(graph.SameCycle(7, 8));
  EXPECT_FALSE(graph.SameCycle(9, 9));  // no vertex
}

TEST(ComponentGraphIndexTest, AddGlyphFindsTheSameVertex) {
  TComponentGraph graph;
  std::uint32_t a = graph.AddGlyph(300);
  EXPECT_EQ(graph.AddGlyph(300), a);
  EXPECT_EQ(graph.count, 1u);
  graph.Done();
  EXPECT_EQ(graph.count, 0u);
  std::int16_t g;
  EXPECT_FALSE(graph.NextGlyph(g));
}

}  // namespace
}  // namespace vez
