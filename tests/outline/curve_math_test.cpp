// The numerics of the outline conversion: cubic evaluation and restriction,
// the run error estimate, arc length and moments, the refit, roots and
// bounds, and the precision rules that keep the output independent of the
// compiler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "outline/cubic.h"
#include "outline/curve_refit.h"
#include "outline/outline_bounds.h"
#include "outline/real_pair.h"
#include "outline/run_conversion.h"
#include "outline/run_deviation.h"
#include "outline/run_error.h"

namespace vez {
namespace {

std::vector<TPointF> Points(std::initializer_list<std::pair<float, float>> xy) {
  std::vector<TPointF> pts;
  for (auto [x, y] : xy) pts.push_back({x, y});
  return pts;
}

// The quadratic B-spline of a run at parameter u in [0, m]: the TrueType
// curve the cubic stands for.
TPointF SplinePoint(const std::vector<TPointF>& pts, double u) {
  int m = static_cast<int>(pts.size()) - 2;
  int k = std::min(static_cast<int>(u), m - 1);  // arc k: off-curve point k + 1
  double t = u - k;
  auto mid = [&](int a, int b) {
    return TPointF{(pts[a].x + pts[b].x) / 2, (pts[a].y + pts[b].y) / 2};
  };
  TPointF s = k == 0 ? pts[0] : mid(k, k + 1);
  TPointF e = k == m - 1 ? pts[m + 1] : mid(k + 1, k + 2);
  TPointF q = pts[k + 1];
  double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
  return {static_cast<float>(a * s.x + b * q.x + c * e.x), static_cast<float>(a * s.y + b * q.y + c * e.y)};
}

// Largest distance from the spline to the cubics (dense sampling both ways).
double TrueDeviation(const std::vector<TPointF>& pts, const std::vector<TCubic>& cubics) {
  std::vector<TPointF> curve, spline;
  for (const TCubic& c : cubics) {
    for (int i = 0; i <= 400; ++i) curve.push_back(EvalCubic(c, i / 400.0));
  }
  int m = static_cast<int>(pts.size()) - 2;
  for (int i = 0; i <= 400 * m; ++i) spline.push_back(SplinePoint(pts, i / 400.0));
  auto far = [](const std::vector<TPointF>& from, const std::vector<TPointF>& to) {
    double worst = 0;
    for (TPointF p : from) {
      double best = 1e300;
      for (TPointF q : to) best = std::min(best, std::hypot(double{p.x} - q.x, double{p.y} - q.y));
      worst = std::max(worst, best);
    }
    return worst;
  };
  return std::max(far(curve, spline), far(spline, curve));
}

TEST(CubicTest, EvalAndSubCubic) {
  TCubic c{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  EXPECT_EQ(EvalCubic(c, 0.0), (TPointF{0, 0}));
  EXPECT_EQ(EvalCubic(c, 0.5), (TPointF{50, 75}));
  EXPECT_EQ(EvalCubic(c, 1.0), (TPointF{100, 0}));
  // The restriction is the same curve on its own parameter.
  TCubic sub = SubCubic(c, 0.25, 0.75);
  for (double t : {0.0, 0.3, 0.5, 1.0}) {
    TPointF a = EvalCubic(sub, t), b = EvalCubic(c, 0.25 + 0.5 * t);
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
  }
}

TEST(CubicTest, RoundCubicKeepsTangentsRelativeToEnds) {
  TCubic c{{0.5f, 2.5f}, {1.4f, 2.5f}, {9.6f, -3.5f}, {10.5f, -2.5f}};
  // Ends 0 (half to even) and 10; inner legs 0.9 -> 1 and -0.9 -> -1, 0 and -1.
  EXPECT_EQ(RoundCubic(c), (TIntCubic{0, 2, 1, 2, 9, -3, 10, -2}));
}

struct RunErrorCase {
  const char* name;
  std::vector<TPointF> run;
  float expected;
};

TEST(RunErrorTest, ChordAndArchRuns) {
  const RunErrorCase cases[] = {
      {"two off-curve points on the chord", Points({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 0.05f},
      {"a tall arch", Points({{0, 0}, {0, 300}, {300, 300}, {300, 0}}), 14.06f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCubic first{c.run[0], {}, {}, c.run[3]};
    first.P1 = {(4.0f * c.run[1].x - c.run[0].x) / 3.0f, (4.0f * c.run[1].y - c.run[0].y) / 3.0f};
    first.P2 = {(4.0f * c.run[2].x - c.run[3].x) / 3.0f, (4.0f * c.run[2].y - c.run[3].y) / 3.0f};
    EXPECT_NEAR(RunError(first, c.run.data(), 2), c.expected, 0.01);
  }
}

TEST(RunErrorTest, ConstantDifferenceIsItsDistance) {
  // The difference curve is the constant (-1000, -1000): both boxes shrink
  // to that point.
  TCubic c{{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  float e = PieceError(c, 0.0, 1.0, {1000, 1000}, {1000, 1000}, {1000, 1000});
  EXPECT_NEAR(e, std::hypot(1000.0, 1000.0), 1e-2);
  EXPECT_FALSE(std::isnan(e));
}

TEST(FitRunTest, OneOffCurvePointIsExact) {
  auto run = Points({{0, 0}, {30, 90}, {100, 0}});
  TRunFit fit = FitRun(run.data(), 2);
  EXPECT_EQ(fit.cubic.P0, run[0]);
  EXPECT_EQ(fit.cubic.P1, (TPointF{20, 60}));                               // (P0 + 2Q) / 3
  EXPECT_EQ(fit.cubic.P2, (TPointF{static_cast<float>(160.0 / 3.0), 60}));  // (P3 + 2Q) / 3
  EXPECT_EQ(fit.cubic.P3, run[2]);
  EXPECT_EQ(fit.error, 0.0f);
}

TEST(FitRunTest, ChordRunKeepsTheFirstCubic) {
  auto run = Points({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  TRunFit fit = FitRun(run.data(), 3);
  EXPECT_EQ(fit.cubic.P1, (TPointF{4.0f / 3.0f, 0}));
  EXPECT_EQ(fit.cubic.P2, (TPointF{5.0f / 3.0f, 0}));
  std::vector<TCubic> cubics;
  ConvertRunCubics(run.data(), 3, cubics);
  EXPECT_EQ(cubics.size(), 1u);
}

TEST(FitRunTest, ThreeOffCurvePointsFitTheImpliedPoints) {
  // A symmetric run: the implied on-curve points at t = 1/3 and 2/3 lie on
  // the fitted cubic (two samples, two unknown control points).
  auto run = Points({{0, 0}, {0, 100}, {50, 150}, {100, 100}, {100, 0}});
  TRunFit fit = FitRun(run.data(), 4);
  TPointF a = EvalCubic(fit.cubic, 1.0 / 3.0), b = EvalCubic(fit.cubic, 2.0 / 3.0);
  EXPECT_NEAR(a.x, 25, 1e-3);
  EXPECT_NEAR(a.y, 125, 1e-3);
  EXPECT_NEAR(b.x, 75, 1e-3);
  EXPECT_NEAR(b.y, 125, 1e-3);
}

TEST(FitRunTest, RefitNeverMakesARunWorse) {
  // The arch's first cubic strays 14 units; the refit is kept only if closer.
  auto run = Points({{0, 0}, {0, 300}, {300, 300}, {300, 0}});
  TCubic first;
  first.P0 = run[0];
  first.P3 = run[3];
  first.P1 = {0, 400};
  first.P2 = {300, 400};
  float firstError = RunError(first, run.data(), 2);
  TRunFit fit = FitRun(run.data(), 3);
  EXPECT_LE(fit.error, firstError);

  // Closed loops of many off-curve points, the case the refit used to spoil.
  std::vector<TPointF> loop = {{0, -500}};
  for (int k = 0; k < 8; ++k) {
    double angle = -M_PI / 2 + (k + 0.5) * 2 * M_PI / 8;
    loop.push_back({static_cast<float>(std::round(540 * std::cos(angle))),
                    static_cast<float>(std::round(540 * std::sin(angle)))});
  }
  loop.push_back({0, -500});
  TRunFit loopFit = FitRun(loop.data(), static_cast<int>(loop.size()) - 1);
  TCubic refit = loopFit.cubic;
  RefitRun(refit, loop.data(), 8);
  EXPECT_LE(loopFit.error, RunError(refit, loop.data(), 8));
}

// Runs of fonts whose first cubic (the end tangents of both arcs) strays
// beyond the tolerance and whose refit follows: the outline takes the refit.
TEST(FitRunTest, AStrayingFirstCubicGivesWayToItsRefit) {
  const std::vector<TPointF> runs[] = {
      Points({{0, 1145}, {0, 1265}, {167, 1432}, {287, 1432}}),
      Points({{1406, 70}, {1282, 29}, {954, -20}, {823, -20}}),
      Points({{570, -68}, {561, -34}, {551, 139}, {551, 175}}),
  };
  for (const auto& run : runs) {
    TCubic first{run[0], {}, {}, run[3]};
    first.P1 = {(4 * run[1].x - run[0].x) / 3, (4 * run[1].y - run[0].y) / 3};
    first.P2 = {(4 * run[2].x - run[3].x) / 3, (4 * run[2].y - run[3].y) / 3};
    EXPECT_GT(RunError(first, run.data(), 2), kRunTolerance) << "run from " << run[0].x << "," << run[0].y;
    const TRunFit fit = FitRun(run.data(), 3);
    EXPECT_TRUE(fit.Follows());
    std::vector<TCubic> cubics;
    ConvertRunCubics(run.data(), 3, cubics);
    EXPECT_EQ(cubics, std::vector<TCubic>{fit.cubic}) << "run from " << run[0].x << "," << run[0].y;
  }
}

TEST(FitRunTest, RunsBeyondToleranceAreWrittenExactly) {
  auto run = Points({{0, 0}, {0, 300}, {300, 300}, {300, 0}});
  std::vector<TCubic> pieces;
  ConvertRunCubics(run.data(), 3, pieces);
  ASSERT_EQ(pieces.size(), 2u);
  // Piece 1: (0,0) to the midpoint (150, 300) with controls (2Q + S)/3, (2Q + E)/3.
  EXPECT_EQ(pieces[0].P0, (TPointF{0, 0}));
  EXPECT_EQ(pieces[0].P1, (TPointF{0, 200}));
  EXPECT_EQ(pieces[0].P2, (TPointF{50, 300}));
  EXPECT_EQ(pieces[0].P3, (TPointF{150, 300}));
  EXPECT_EQ(pieces[1].P0, (TPointF{150, 300}));
  EXPECT_EQ(pieces[1].P3, (TPointF{300, 0}));
  EXPECT_LT(TrueDeviation(run, pieces), 0.5);
}

TEST(FitRunTest, KeptCubicsStayNearTheirRun) {
  // Whatever path a run takes (single cubic, refit or exact pieces), the
  // result follows the TrueType curve within the tolerance, measured for real.
  const std::vector<std::vector<TPointF>> runs = {
      Points({{0, 0}, {0, 300}, {300, 300}, {300, 0}}),
      Points({{0, 0}, {100, 20}, {200, 0}, {300, 20}, {400, 0}}),
      Points({{0, 0}, {10, 200}, {200, 210}, {210, 10}, {400, 0}, {410, 300}}),
      Points({{-20000, 0}, {-20000, 20000}, {20000, 20000}, {20000, 0}}),
      Points({{0, 0}, {0, 0}, {100, 100}, {100, 0}}),  // a zero first tangent
  };
  for (const auto& run : runs) {
    std::vector<TCubic> cubics;
    ConvertRunCubics(run.data(), static_cast<int>(run.size()) - 1, cubics);
    ASSERT_FALSE(cubics.empty());
    EXPECT_EQ(cubics.front().P0, run.front());
    EXPECT_EQ(cubics.back().P3, run.back());
    EXPECT_LT(TrueDeviation(run, cubics), 3.0 * 1.5) << "run starting " << run[1].x << "," << run[1].y;
  }
}

TEST(FitRunTest, ACubicThatCutsInsideARunIsNotKept) {
  // The inner bowl of a glyph of DejaVu Sans Bold: eight off-curve points.
  // RunError passes the one cubic, which misses the bowl's far side by
  // about five units; the run is written exactly instead.
  auto bowl = Points({{471, 1402}, {447, 1402}, {404, 1381}, {372, 1345}, {353, 1298}, {353, 1244},
                      {372, 1196}, {404, 1161}, {447, 1140}, {471, 1140}});
  TRunFit fit = FitRun(bowl.data(), 9);
  EXPECT_LE(fit.error, kRunTolerance);
  EXPECT_GT(fit.deviation, 4.0);
  EXPECT_FALSE(fit.Follows());
  std::vector<TCubic> cubics;
  ConvertRunCubics(bowl.data(), 9, cubics);
  EXPECT_EQ(cubics.size(), 8u);
  EXPECT_LT(TrueDeviation(bowl, cubics), 0.5);
}

TEST(RunDeviationTest, MeasuresTheNearestPoint) {
  // The straight cubic from (0, 0) to (300, 0) against points off it.
  TCubic line{{0, 0}, {100, 0}, {200, 0}, {300, 0}};
  EXPECT_NEAR(DistanceToCubic(line, 150, 7), 7.0, 1e-9);
  EXPECT_NEAR(DistanceToCubic(line, -3, 4), 5.0, 1e-9);      // beyond the start: to the end point
  EXPECT_NEAR(DistanceToCubic(line, 123.4, 0), 0.0, 1e-6);
  // A run whose arcs lie exactly on its cubic (one off-curve point) deviates 0.
  auto run = Points({{0, 0}, {30, 90}, {100, 0}});
  EXPECT_LT(RunDeviation(FitRun(run.data(), 2).cubic, run.data(), 1), 1e-3);
}

// Runs of every length along curves of every size, their points rounded
// and jittered as a font's are.
std::vector<std::vector<TPointF>> ArcRuns(int count) {
  std::uint32_t seed = 12345;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
  };
  std::vector<std::vector<TPointF>> runs;
  for (int trial = 0; trial < count; ++trial) {
    const int m = 2 + next(8);
    const double radius = 20.0 + next(2000);
    std::vector<TPointF> run;
    for (int k = 0; k <= m + 1; ++k) {
      const double angle = 3.0 * k / (m + 1) + next(100) / 400.0;
      run.push_back({static_cast<float>(std::round(radius * std::cos(angle)) + next(7)),
                     static_cast<float>(std::round(radius * std::sin(angle)) - next(7))});
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

// The answers "within the limit" that the conversion asks for, found with
// early exits, are the full measures' own: the runs with their kept cubic,
// that cubic pushed off, and limits on both sides of the measure. The
// deviation check is asked with and without the cubic's pieces (which let
// arcs near them answer without their samples), for runs placed near the
// origin, near the edge of the range where pieces are used and beyond it,
// and with limits about the margin those answers keep. Told that a run is
// steady where it is, both checks answer alike.
TEST(RunDeviationTest, WithinAnswersAsTheFullMeasure) {
  const auto runs = ArcRuns(400);
  for (float shift : {0.0f, 63000.0f, 70000.0f}) {
    for (std::size_t trial = 0; trial < runs.size(); ++trial) {
      std::vector<TPointF> run = runs[trial];
      for (TPointF& p : run) p = {p.x + shift, p.y - shift};
      const int m = static_cast<int>(run.size()) - 2;
      TCubic cubic = FitRun(run.data(), m + 1).cubic;
      for (float push : {0.0f, 0.5f, 2.0f, 5.0f, 40.0f}) {
        TCubic c = cubic;
        c.P1.x += push;
        c.P2.y -= push;
        std::vector<TCubic> pieces(static_cast<std::size_t>(m));
        ASSERT_TRUE(RunErrorWithin(c, run.data(), m, std::numeric_limits<float>::infinity(), pieces.data()));
        const double deviation = RunDeviation(c, run.data(), m);
        const bool steady = SteadyRun(c, run.data(), m);
        EXPECT_EQ(steady, shift < 65536.0f - 1000.0f) << "trial " << trial << " shift " << shift;
        for (double limit : {0.5, 3.0, 10.0, deviation, std::nextafter(deviation, 0.0), deviation + 1.0 / 64,
                             std::nextafter(deviation + 1.0 / 64, 0.0), deviation + 0.02, 1.0 / 32,
                             std::nextafter(1.0 / 32, 0.0)}) {
          const std::string where = "trial " + std::to_string(trial) + " shift " + std::to_string(shift) + " push " +
                                    std::to_string(push) + " limit " + std::to_string(limit);
          EXPECT_EQ(RunDeviationWithin(c, run.data(), m, limit), deviation <= limit) << where;
          EXPECT_EQ(RunDeviationWithin(c, run.data(), m, limit, pieces.data()), deviation <= limit) << where;
          EXPECT_EQ(RunDeviationWithin(c, run.data(), m, limit, pieces.data(), steady), deviation <= limit) << where;
        }
        const float error = RunError(c, run.data(), m);
        for (float limit : {0.5f, 3.0f, 10.0f, error, std::nextafter(error, 0.0f)}) {
          EXPECT_EQ(RunErrorWithin(c, run.data(), m, limit), error <= limit)
              << "trial " << trial << " push " << push << " limit " << limit;
          EXPECT_EQ(RunErrorWithin(c, run.data(), m, limit, nullptr, steady), error <= limit)
              << "trial " << trial << " push " << push << " limit " << limit;
        }
      }
    }
  }
}

// RunError's walk over the intervals (sums shared between neighbours, the
// factors of short runs from a table, pieces kept for the deviation check)
// gives the stated steps' figures to the bit: each interval's piece is
// SubCubic's, each error PieceError's against the cubic's own points, for
// runs of every length near the origin and far out.
TEST(RunErrorTest, MeasuresAsTheStatedSteps) {
  const auto runs = ArcRuns(300);
  for (float shift : {0.0f, 70000.0f, 3.0e6f}) {
    for (std::size_t trial = 0; trial < runs.size(); ++trial) {
      std::vector<TPointF> run = runs[trial];
      for (TPointF& p : run) p = {p.x + shift, p.y - shift};
      const int m = static_cast<int>(run.size()) - 2;
      for (float push : {0.0f, 3.0f, 60.0f}) {
        TCubic c = FitRun(run.data(), m + 1).cubic;
        c.P1.x += push;
        c.P2.y -= push;
        float worst = 0.0f;
        TPointF prev = c.P0;
        std::vector<TCubic> expectedPieces;
        for (int i = 1; i <= m; ++i) {
          const double t0 = static_cast<double>(i - 1) / m, t1 = static_cast<double>(i) / m;
          const TPointF end = EvalCubic(c, t1);
          worst = std::max(worst, PieceError(c, t0, t1, prev, run[i], end));
          expectedPieces.push_back(SubCubic(c, t0, t1));
          prev = end;
        }
        const std::string where =
            "trial " + std::to_string(trial) + " shift " + std::to_string(shift) + " push " + std::to_string(push);
        EXPECT_EQ(RunError(c, run.data(), m), worst) << where;
        std::vector<TCubic> pieces(static_cast<std::size_t>(m));
        ASSERT_TRUE(RunErrorWithin(c, run.data(), m, std::numeric_limits<float>::infinity(), pieces.data()));
        EXPECT_EQ(pieces, expectedPieces) << where;
      }
    }
  }
}

// A run is worked out in the quicker way for points of modest magnitude
// only: a coordinate at or just past the edge of that range, an infinity or
// a NaN at any place of the cubic or of the run gives the stated steps'
// figures, for runs of one to five off-curve points.
TEST(RunErrorTest, ExtremeCoordinatesAnywhereGiveTheStatedSteps) {
  const float edge = 1048576.0f;  // 2^20
  const float values[] = {edge, std::nextafter(edge, 2 * edge), -edge, -std::nextafter(edge, 2 * edge),
                          std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  for (int m = 1; m <= 5; ++m) {
    std::vector<TPointF> run;
    for (int k = 0; k <= m + 1; ++k) run.push_back({100.0f * k, k % 2 == 0 ? 0.0f : 80.0f});
    const TCubic fitted{run[0], {30, 60}, {100.0f * m - 30, 60}, run[m + 1]};
    for (int place = 0; place < 4 + m; ++place) {
      for (int coordinate = 0; coordinate < 2; ++coordinate) {
        for (float v : values) {
          TCubic c = fitted;
          std::vector<TPointF> pts = run;
          TPointF* target = place < 4 ? (&c.P0 + place) : &pts[place - 3];
          (coordinate == 0 ? target->x : target->y) = v;
          float worst = 0.0f;
          TPointF prev = c.P0;
          for (int i = 1; i <= m; ++i) {
            const double t0 = static_cast<double>(i - 1) / m, t1 = static_cast<double>(i) / m;
            const TPointF end = EvalCubic(c, t1);
            const float e = PieceError(c, t0, t1, prev, pts[i], end);
            if (e > worst) worst = e;
            prev = end;
          }
          const std::string where = "m " + std::to_string(m) + " place " + std::to_string(place) + " coordinate " +
                                    std::to_string(coordinate) + " value " + std::to_string(v);
          EXPECT_TRUE(same(RunError(c, pts.data(), m), worst)) << where;
          for (float limit : {3.0f, 1e30f}) {
            EXPECT_EQ(RunErrorWithin(c, pts.data(), m, limit), worst <= limit) << where;
          }
        }
      }
    }
  }
}

// Every single interval, taken as a run of one off-curve point, answers
// "within" at its own error and not just below it: the cheaper bound that
// may answer for an interval never lies below the interval's error.
TEST(RunErrorTest, EveryIntervalAnswersAsItsError) {
  std::uint32_t seed = 777;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>(static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range)) - range / 2);
  };
  for (int trial = 0; trial < 20000; ++trial) {
    const float scale = trial % 3 == 0 ? 4.0f : (trial % 3 == 1 ? 400.0f : 40000.0f);
    const int range = static_cast<int>(scale);
    const TCubic c{{next(range), next(range)}, {next(range), next(range)}, {next(range), next(range)},
                   {next(range), next(range)}};
    // The off-curve point near the cubic's own raised control, or anywhere.
    const TPointF q = trial % 2 == 0 ? TPointF{(3 * c.P1.x - c.P0.x) / 2 + next(9), (3 * c.P1.y - c.P0.y) / 2 + next(9)}
                                     : TPointF{next(range), next(range)};
    const TPointF run[3] = {c.P0, q, c.P3};
    const float error = RunError(c, run, 1);
    EXPECT_TRUE(RunErrorWithin(c, run, 1, error)) << "trial " << trial;
    EXPECT_FALSE(RunErrorWithin(c, run, 1, std::nextafter(error, 0.0f))) << "trial " << trial;
  }
}

// The first cubic of a run of three or more off-curve points is the least
// squares fit written out plainly (the implied points at h / m, the sums
// in order), whether its factors come from the table of short runs or are
// formed as it goes; a tolerance no run exceeds keeps it unrefitted.
TEST(FitRunTest, LeastSquaresAsWrittenOut) {
  auto midpoint = [](TPointF a, TPointF b) {
    return TPointF{ToSingle((static_cast<double>(a.x) + b.x) / 2.0), ToSingle((static_cast<double>(a.y) + b.y) / 2.0)};
  };
  std::vector<std::vector<TPointF>> runs = ArcRuns(200);
  for (int m = 10; m <= 14; ++m) {
    std::vector<TPointF> run;
    for (int k = 0; k <= m + 1; ++k) run.push_back({37.0f * k, static_cast<float>((k * k * 13) % 101)});
    runs.push_back(run);
  }
  for (const std::vector<TPointF>& run : runs) {
    const int n = static_cast<int>(run.size()) - 1, m = n - 1;
    if (m < 3) continue;
    double g = 0.0, f = 0.0, s1x = 0.0, s1y = 0.0, s2x = 0.0, s2y = 0.0;
    for (int h = 1; h <= m - 1; ++h) {
      const double t = static_cast<double>(h) / m, s = static_cast<double>(m - h) / m;
      const TPointF mid = midpoint(run[h], run[h + 1]);
      const double rx = mid.x - (s * s * s * run[0].x + t * t * t * run[n].x);
      const double ry = mid.y - (s * s * s * run[0].y + t * t * t * run[n].y);
      const double b1 = 3.0 * t * (s * s), b2 = 3.0 * (t * t) * s;
      g += b1 * b1;
      f += b1 * b2;
      s1x += b1 * rx;
      s1y += b1 * ry;
      s2x += b2 * rx;
      s2y += b2 * ry;
    }
    const double det = g * g - f * f;
    const TCubic expected{run[0],
                          {ToSingle((g * s1x - f * s2x) / det), ToSingle((g * s1y - f * s2y) / det)},
                          {ToSingle((g * s2x - f * s1x) / det), ToSingle((g * s2y - f * s1y) / det)},
                          run[n]};
    EXPECT_EQ(ConvertRun(run.data(), n, 1e30f), expected) << "run of " << m << " off-curve points";
  }
}

// The run check's sampling rule written out plainly, one coordinate at a
// time: the table of 33 points, the first nearest of them, four Newton
// steps within its two cells, the least distance met.
double RuleDistance(const TCubic& c, double px, double py) {
  const double x0 = c.P0.x, x1 = c.P1.x, x2 = c.P2.x, x3 = c.P3.x;
  const double y0 = c.P0.y, y1 = c.P1.y, y2 = c.P2.y, y3 = c.P3.y;
  auto point = [](double p0, double p1, double p2, double p3, double t) {
    double s = 1.0 - t;
    return s * s * s * p0 + 3.0 * t * (s * s) * p1 + 3.0 * (t * t) * s * p2 + t * t * t * p3;
  };
  auto slope = [](double p0, double p1, double p2, double p3, double t) {
    double s = 1.0 - t;
    return 3.0 * (s * s) * (p1 - p0) + 6.0 * s * t * (p2 - p1) + 3.0 * (t * t) * (p3 - p2);
  };
  auto bend = [](double p0, double p1, double p2, double p3, double t) {
    double s = 1.0 - t;
    return 6.0 * s * (p2 - 2.0 * p1 + p0) + 6.0 * t * (p3 - 2.0 * p2 + p1);
  };
  auto squared = [&](double t) {
    double ex = point(x0, x1, x2, x3, t) - px, ey = point(y0, y1, y2, y3, t) - py;
    return ex * ex + ey * ey;
  };
  int best = 0;
  double bestSquared = squared(0.0);
  for (int i = 1; i <= 32; ++i) {
    double d = squared(i / 32.0);
    if (d < bestSquared) {
      bestSquared = d;
      best = i;
    }
  }
  const double lo = std::max(0.0, (best - 1.0) / 32), hi = std::min(1.0, (best + 1.0) / 32);
  double t = best / 32.0;
  for (int k = 0; k < 4; ++k) {
    double ex = point(x0, x1, x2, x3, t) - px, ey = point(y0, y1, y2, y3, t) - py;
    bestSquared = std::min(bestSquared, ex * ex + ey * ey);
    double dx = slope(x0, x1, x2, x3, t), dy = slope(y0, y1, y2, y3, t);
    double along = ex * dx + ey * dy;
    double curve = dx * dx + dy * dy + ex * bend(x0, x1, x2, x3, t) + ey * bend(y0, y1, y2, y3, t);
    if (!(curve > 0.0)) break;
    t = std::clamp(t - along / curve, lo, hi);
  }
  return std::sqrt(std::min(bestSquared, squared(t)));
}

// The largest RuleDistance of the samples at t = 1/4, 1/2, 3/4, 1 of every
// arc of the run.
double RuleDeviation(const TCubic& c, const std::vector<TPointF>& run) {
  const int m = static_cast<int>(run.size()) - 2;
  double worst = 0.0, sx = run[0].x, sy = run[0].y;
  for (int k = 1; k <= m; ++k) {
    const double qx = run[k].x, qy = run[k].y;
    const double ex = k < m ? (qx + run[k + 1].x) / 2.0 : run[m + 1].x;
    const double ey = k < m ? (qy + run[k + 1].y) / 2.0 : run[m + 1].y;
    for (int i = 1; i <= 4; ++i) {
      const double t = i / 4.0, s = 1.0 - t;
      const double a = s * s, b = 2.0 * s * t, e = t * t;
      worst = std::max(worst, RuleDistance(c, a * sx + b * qx + e * ex, a * sy + b * qy + e * ey));
    }
    sx = ex;
    sy = ey;
  }
  return worst;
}

// The measure's working form (both coordinates at once, a table filled as
// asked, the first step taken from the table) gives the plain rule's
// figures to the bit, for kept cubics, cubics pushed off their runs and
// points anywhere near a cubic.
TEST(RunDeviationTest, MeasuresAsTheStatedRule) {
  const auto runs = ArcRuns(400);
  for (std::size_t trial = 0; trial < runs.size(); ++trial) {
    const std::vector<TPointF>& run = runs[trial];
    const int m = static_cast<int>(run.size()) - 2;
    const TCubic cubic = FitRun(run.data(), m + 1).cubic;
    for (int push : {0, 3, 40, 400}) {
      TCubic c = cubic;
      c.P1.x += static_cast<float>(push);
      c.P2.y -= static_cast<float>(push);
      EXPECT_EQ(RunDeviation(c, run.data(), m), RuleDeviation(c, run)) << "trial " << trial << " push " << push;
      for (const TPointF& p : run) {
        for (double off : {-7.25, 0.5, 33.0}) {
          EXPECT_EQ(DistanceToCubic(c, p.x + off, p.y - off), RuleDistance(c, p.x + off, p.y - off))
              << "trial " << trial << " push " << push << " off " << off;
        }
      }
    }
  }
}

// What the outline gets for a run is FitRun's answer: its kept cubic when
// that follows the run, the exact pieces otherwise, at every tolerance.
TEST(FitRunTest, TheOutlineTakesTheCubicThatFollows) {
  for (const std::vector<TPointF>& run : ArcRuns(300)) {
    const int n = static_cast<int>(run.size()) - 1;
    for (float tolerance : {0.5f, kRunTolerance, 8.0f, 20.0f, 60.0f}) {
      const TRunFit fit = FitRun(run.data(), n, tolerance);
      std::vector<TCubic> expected, cubics;
      if (fit.Follows(tolerance)) {
        expected.push_back(fit.cubic);
      } else {
        ExactRunPieces(run.data(), n, expected);
      }
      ConvertRunCubics(run.data(), n, cubics, tolerance);
      EXPECT_EQ(cubics, expected) << "run of " << n - 1 << " off-curve points from " << run[0].x << ","
                                  << run[0].y << ", tolerance " << tolerance;
    }
  }
}

TEST(FitRunTest, LargeCoordinatesScaleLikeSmallOnes) {
  auto small = Points({{0, 0}, {0, 2}, {2, 3}, {3, 2}, {3, 0}});
  auto large = Points({{0, 0}, {0, 20000}, {20000, 30000}, {30000, 20000}, {30000, 0}});
  TCubic a = FitRun(small.data(), 4).cubic, b = FitRun(large.data(), 4).cubic;
  EXPECT_NEAR(a.P1.x * 10000, b.P1.x, 0.05);
  EXPECT_NEAR(a.P1.y * 10000, b.P1.y, 0.05);
  EXPECT_NEAR(a.P2.x * 10000, b.P2.x, 0.05);
  EXPECT_NEAR(a.P2.y * 10000, b.P2.y, 0.05);
}

TEST(ArcLengthTest, StraightAndCurved) {
  EXPECT_FLOAT_EQ(ArcLength({0, 0, 1, 0, 2, 0, 3, 0}, kArcLengthSteps), 3.0f);
  // An odd step count is raised by one.
  EXPECT_EQ(ArcLength({0, 0, 1, 5, 2, 0, 3, 9}, 19), ArcLength({0, 0, 1, 5, 2, 0, 3, 9}, 20));
  // A quarter circle of radius 1000 (classic cubic, within 0.03 %).
  float quarter = ArcLength({1000, 0, 1000, 552, 552, 1000, 0, 1000}, kArcLengthSteps);
  EXPECT_NEAR(quarter, M_PI / 2 * 1000, 1.0);
  EXPECT_EQ(ArcLength({5, 5, 5, 5, 5, 5, 5, 5}, kArcLengthSteps), 0.0f);
}

// (k+1)(k+2) times the integral of s^k C((s - L) / D) over [L, L + D], by
// Simpson's rule on the cubic's own parameter.
double MomentByQuadrature(const TIntCubic& c, double L, double D, int k, bool yCoord) {
  const int n = 2000;
  double sum = 0;
  for (int i = 0; i <= n; ++i) {
    double t = static_cast<double>(i) / n;
    double v = yCoord ? EvalCubicCoord(c.y0, c.y1, c.y2, c.y3, t) : EvalCubicCoord(c.x0, c.x1, c.x2, c.x3, t);
    double w = (i == 0 || i == n) ? 1 : (i % 2 != 0 ? 4 : 2);
    sum += w * std::pow(L + D * t, k) * v;
  }
  return (k + 1) * (k + 2) * sum * D / (3.0 * n);
}

TEST(AddSegmentTest, MomentsAreTheIntegralsOverTheLengthInterval) {
  const TIntCubic first{0, 0, 10, 30, 40, 50, 60, 40};
  const TIntCubic second{60, 40, 80, 30, 90, 10, 95, -20};
  TFitState state({0, 0});
  AddSegment(state, first);
  double l1 = state.L;
  EXPECT_FLOAT_EQ(static_cast<float>(l1), ArcLength(first, kArcLengthSteps));
  AddSegment(state, second);
  double l2 = state.L - l1;
  EXPECT_EQ(state.current, (TPointF{95, -20}));
  for (int k = 1; k <= 5; ++k) {
    double mx = MomentByQuadrature(first, 0, l1, k, false) + MomentByQuadrature(second, l1, l2, k, false);
    double my = MomentByQuadrature(first, 0, l1, k, true) + MomentByQuadrature(second, l1, l2, k, true);
    EXPECT_NEAR(state.Mx[k] / mx, 1.0, 1e-9) << "k = " << k;
    EXPECT_NEAR(state.My[k] / my, 1.0, 1e-9) << "k = " << k;
  }
}

TEST(SolveFitTest, NoLengthGivesTheStraightCubic) {
  TFitState state({7, 8});
  state.current = {20, 30};
  TCubic c{{}, {1, 1}, {2, 2}, {}};
  EXPECT_TRUE(SolveFit(c, {1, 0}, {0, 1}, state));
  EXPECT_EQ(c, (TCubic{{7, 8}, {7, 8}, {20, 30}, {20, 30}}));
}

TEST(SolveFitTest, TangentsHoldAndAFreeEndIsFree) {
  auto run = Points({{0, 0}, {0, 300}, {300, 300}, {300, 0}});
  TCubic c{run[0], {}, {}, run[3]};
  ASSERT_TRUE(RefitRun(c, run.data(), 2));
  // P1 - P0 parallel to (0, 300); P2 - P3 parallel to (0, 300).
  EXPECT_NEAR(c.P1.x, 0.0, 1e-3);
  EXPECT_NEAR(c.P2.x, 300.0, 1e-3);
  EXPECT_GT(c.P1.y, 0.0f);
  EXPECT_GT(c.P2.y, 0.0f);
  // By symmetry the two legs are equal.
  EXPECT_NEAR(c.P1.y, c.P2.y, 1e-2);

  // First off-curve point on the start: no constraint on P1, so it leaves
  // the start's vertical line.
  auto loose = Points({{0, 0}, {0, 0}, {300, 300}, {300, 0}});
  TCubic d{loose[0], {}, {}, loose[3]};
  ASSERT_TRUE(RefitRun(d, loose.data(), 2));
  EXPECT_GT(std::fabs(d.P1.x), 1.0f);
  EXPECT_NEAR(d.P2.x, 300.0, 1e-3);
}

TEST(QuadRootsTest, Cases) {
  struct Case {
    double a, b, c;
    std::vector<double> roots;
  };
  const Case cases[] = {
      {0, 0, 5, {}},
      {0, 2, -1, {0.5}},
      {1, 0, -0.25, {0.5}},         // -0.5 dropped
      {1, -1, 0.25, {0.5}},         // double root
      {1, 0, 1, {}},                // no real roots
      {2, -3, 1, {0.5, 1.0}},       // both in range, smaller first
      {1, -3, 2, {1.0}},            // 2 dropped
      {1, 3, 2, {}},                // both negative
  };
  for (const Case& c : cases) {
    TQuadRoots r = QuadRoots(c.a, c.b, c.c);
    ASSERT_EQ(r.count, static_cast<int>(c.roots.size())) << c.a << " " << c.b << " " << c.c;
    for (int i = 0; i < r.count; ++i) EXPECT_DOUBLE_EQ(r.t[i], c.roots[i]);
  }
}

TEST(BoundsTest, CubicBoundsRoundsOutwards) {
  EXPECT_EQ(CubicBounds({0, 0, 0, 99, 100, 99, 100, 0}), (TBox16{0, 0, 100, 75}));   // 74.25 up
  EXPECT_EQ(CubicBounds({0, 0, 0, -5, 100, -5, 100, 0}), (TBox16{0, -4, 100, 0}));   // -3.75 down
  EXPECT_EQ(CubicBounds({0, 0, 10, 10, 20, 20, 30, 30}), (TBox16{0, 0, 30, 30}));    // no extrema
}

TEST(BoundsTest, GlyphBounds) {
  const std::uint8_t move[] = {10, 0, 20, 0, 0x10};
  EXPECT_EQ(GlyphBounds(move, sizeof move), (TBox16{10, 20, 10, 20}));
  // Move (0, 0), controls (0, 100) and (100, 100), end (100, 0).
  const std::uint8_t arch[] = {0, 0, 0,   0, 0x10, 0,   0, 100, 0, 0x41, 100, 0, 100,
                               0, 0x42, 100, 0, 0,   0, 0x43, 9,   9, 9};
  EXPECT_EQ(GlyphBounds(arch, sizeof arch), (TBox16{0, 0, 100, 75}));  // trailing bytes ignored
  EXPECT_EQ(GlyphBounds(nullptr, 0), kEmptyBounds);
  const std::uint8_t odd[] = {50, 0, 50, 0, 0x77, 1, 0, 2, 0, 0x00};
  EXPECT_EQ(GlyphBounds(odd, sizeof odd), (TBox16{1, 2, 1, 2}));  // unknown types ignored
}

// ---- precision ----------------------------------------------------------

// Operands the compiler cannot see through, so the sum is computed at run time.
double MulAdd(double a, double b, double c) {
  volatile double va = a, vb = b, vc = c;
  return va * vb + vc;
}

// The magnitude check of a run's points, four coordinates at a time, says
// no exactly where some coordinate is beyond the range or a NaN, for every
// count (the odd point last included) and every place.
TEST(PrecisionTest, PointsWithinAsEachCoordinate) {
  const float range = 65536.0f;
  const float values[] = {0.0f, range, -range, std::nextafter(range, 2 * range), -std::nextafter(range, 2 * range),
                          std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (int count = 0; count <= 7; ++count) {
    EXPECT_TRUE(PointsWithin(std::vector<TPointF>(static_cast<std::size_t>(count) + 1).data(), count, range));
    for (int place = 0; place < 2 * count; ++place) {
      for (float v : values) {
        std::vector<TPointF> pts(static_cast<std::size_t>(count) + 1, TPointF{-3.0f, 5.0f});
        pts[count] = {std::numeric_limits<float>::quiet_NaN(), 1e30f};  // one past: never looked at
        (place % 2 == 0 ? pts[place / 2].x : pts[place / 2].y) = v;
        EXPECT_EQ(PointsWithin(pts.data(), count, range), std::fabs(v) <= range)
            << "count " << count << " place " << place << " value " << v;
      }
    }
  }
}

// A point's two coordinates scaled and rounded at once land where each
// does alone: halves and their neighbours, the ends of the 16-bit range,
// values far beyond it, infinities, NaNs and zeros of either sign, for
// divisors of fine and coarse fonts.
TEST(PrecisionTest, PointScalingAsEachCoordinate) {
  std::vector<float> values = {0.0f, -0.0f, 1e30f, -1e30f, FLT_MAX, -FLT_MAX, 0x1p52f, -0x1p53f, 1e-40f,
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
  for (int i = -140000; i <= 140000; ++i) {
    const float half = static_cast<float>(i) * 0.5f;
    values.push_back(half);
    values.push_back(std::nextafter(half, -1e9f));
    values.push_back(std::nextafter(half, 1e9f));
  }
  for (float divisor : {1.0f, 2.048f, 0.5f, 0.256f, 3.0f, 16.384f}) {
    for (std::size_t k = 0; k < values.size(); ++k) {
      const float v = values[k], w = values[values.size() - 1 - k];
      std::int16_t x = 1, y = 1;
      ScaleRealPoint({v, w}, divisor, x, y);
      ASSERT_EQ(x, ScaleReal(v, divisor)) << v << " / " << divisor;
      ASSERT_EQ(y, ScaleReal(w, divisor)) << w << " / " << divisor;
    }
  }
}

TEST(PrecisionTest, NoFusedMultiplyAdd) {
  // a * b rounds to 1 before the sum; a fused operation would keep 2^-60.
  EXPECT_EQ(MulAdd(1.0 + 0x1p-30, 1.0 - 0x1p-30, -1.0), 0.0);
}

TEST(PrecisionTest, ExpressionsAreDoubleLeftToRight) {
  // The cubic's value at this t in double precision, term by term as written.
  EXPECT_EQ(EvalCubicCoord(3, 1000.5, -77, 20000, 39 / 7.0 / 200.0), 0x1.4822c1953e161p+6);
}

TEST(PrecisionTest, SingleStoresRoundToNearestEven) {
  EXPECT_EQ(ToSingle(1.0 + 0x1p-24), 1.0f);  // a tie goes to the even neighbour
  EXPECT_EQ(ToSingle(1.0 + 0x1p-23 + 0x1p-24), 1.0f + 0x1p-22f);
  EXPECT_EQ(ToSingle(1e39), std::numeric_limits<float>::infinity());
  EXPECT_EQ(ToSingle(-1e39), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(ToSingle(FLT_MAX * 1.0000000001), FLT_MAX);
}

TEST(PrecisionTest, IntegerRoundingHalvesToEven) {
  struct Case {
    double v;
    std::int16_t expected;
  };
  const Case cases[] = {{1.5, 2},     {2.5, 2},         {-1.5, -2},   {-2.5, -2},
                        {0.5, 0},     {-0.5, 0},        {3.4999, 3},  {1e6, 32767},
                        {-1e6, -32768}, {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundToInt16(c.v), c.expected) << c.v;
}

}  // namespace
}  // namespace vez
