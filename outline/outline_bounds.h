// The bounding box of an outline payload in host units, with the extrema of
// its cubics (floor for minima, ceiling for maxima).
#pragma once

#include <cstddef>
#include <cstdint>

#include "outline/cubic.h"

namespace vez {

struct TBox16 {
  std::int16_t xmin, ymin, xmax, ymax;
  friend bool operator==(const TBox16&, const TBox16&) = default;
};

// The box an empty payload gives.
constexpr TBox16 kEmptyBounds = {32767, 32767, -32767, -32767};

struct TQuadRoots {
  int count = 0;
  double t[2] = {0.0, 0.0};
};

// The roots of A t^2 + B t + C in [0, 1], smaller first.
TQuadRoots QuadRoots(double A, double B, double C);

// The box of an integer cubic: its ends and its extrema.
TBox16 CubicBounds(const TIntCubic& c);

// The box of a payload of size / 5 nodes.
TBox16 GlyphBounds(const std::uint8_t* payload, std::size_t size);

}  // namespace vez
