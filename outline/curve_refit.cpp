#include "outline/curve_refit.h"

#include <cmath>
#include <utility>

namespace vez {
namespace {

constexpr int kMoments = 5;
// (k+3)(k+4)/2 for k = 1 .. 5: the divisors of the closed moment integrals.
constexpr double kMomentDivisor[kMoments + 1] = {0, 10, 15, 21, 28, 36};

// The normal equations, scaled by 840 (weight t (1 - t) over [0, 1]).
constexpr double kDiag = 15.0;
constexpr double kOffDiag = 12.0;
constexpr double kRhsP1[] = {210.0, -378.0, 252.0, -60.0};  // with N2 .. N5
constexpr double kRhsP2[] = {126.0, -168.0, 60.0};          // with N3 .. N5
constexpr double kNearEnd = 10.0;
constexpr double kFarEnd = 5.0;

constexpr int kRows = 4;
constexpr int kCols = 5;
using System = double[kRows][kCols];

double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }

// row a := ka * row a + kb * row b over all columns.
void CombineRows(System& s, int a, int b, double ka, double kb) {
  for (int col = 0; col < kCols; ++col) s[a][col] = ka * s[a][col] + kb * s[b][col];
}

// Gauss-Jordan elimination with partial pivoting (first row on ties).
bool Eliminate(System& a) {
  for (int q = 0; q < kRows; ++q) {
    int pivot = q;
    for (int r = q + 1; r < kRows; ++r) {
      if (std::fabs(a[r][q]) > std::fabs(a[pivot][q])) pivot = r;
    }
    if (std::fabs(a[pivot][q]) == 0.0) return false;
    if (pivot != q) {
      for (int col = q; col < kCols; ++col) std::swap(a[q][col], a[pivot][col]);
    }
    double p = a[q][q];
    for (int col = q; col < kCols; ++col) a[q][col] = a[q][col] / p;
    for (int s = 0; s < kRows; ++s) {
      if (s == q) continue;
      double f = a[s][q];
      for (int col = q; col < kCols; ++col) a[s][col] = a[s][col] - f * a[q][col];
    }
  }
  return true;
}

// Right side of the P1 row and the P2 row for one coordinate.
double RhsP1(const double* n, double p0, double p3) {
  return kRhsP1[0] * n[2] + kRhsP1[1] * n[3] + kRhsP1[2] * n[4] + kRhsP1[3] * n[5] -
         (kNearEnd * p0 + kFarEnd * p3);
}

double RhsP2(const double* n, double p0, double p3) {
  return kRhsP2[0] * n[3] + kRhsP2[1] * n[4] + kRhsP2[2] * n[5] - (kFarEnd * p0 + kNearEnd * p3);
}

}  // namespace

float ArcLength(const TIntCubic& c, int steps) {
  if (steps % 2 != 0) ++steps;
  if (steps <= 0) steps = 2;
  double d1x = static_cast<double>(c.x1) - c.x0, d1y = static_cast<double>(c.y1) - c.y0;
  double d2x = static_cast<double>(c.x2) - c.x1, d2y = static_cast<double>(c.y2) - c.y1;
  double d3x = static_cast<double>(c.x3) - c.x2, d3y = static_cast<double>(c.y3) - c.y2;
  double sx = d2x - d1x, sy = d2y - d1y;
  double qx = d3x - 2.0 * d2x + d1x, qy = d3y - 2.0 * d2y + d1y;
  double h = 1.0 / steps;
  // D is C'(t) / 3, advanced by second-order forward differences.
  double Dx = d1x, Dy = d1y;
  double ddx = 2.0 * sx * h + qx * (h * h), ddy = 2.0 * sy * h + qy * (h * h);
  double dddx = 2.0 * qx * (h * h), dddy = 2.0 * qy * (h * h);
  double sum = Hypot(Dx, Dy);
  double r = sum;
  for (int i = 1; i <= steps; ++i) {
    Dx = Dx + ddx;
    Dy = Dy + ddy;
    ddx = ddx + dddx;
    ddy = ddy + dddy;
    r = Hypot(Dx, Dy);
    sum = sum + (i % 2 != 0 ? 4.0 * r : 2.0 * r);
  }
  sum = sum - r;
  return ToSingle(h * sum);
}

void AddSegment(TFitState& state, const TIntCubic& c) {
  double len = ArcLength(c, kArcLengthSteps);
  double L = state.L;
  double X = L + len;
  // Closed integrals of s^k C((s - L) / (X - L)) over [L, X], by recurrence.
  double D = X - L;
  double scale = 3.0 * D;
  double i = 1.0, j = 1.0, u = L, w = X;
  double a0 = 1.0, a1 = 1.0, a2 = 1.0, a3 = 1.0, e = 1.0, f = 1.0;
  for (int k = 1; k <= kMoments; ++k) {
    double m = k + 1;
    i = i + m;
    j = j + i;
    e = X * e + i * u;
    a1 = m * e - 3.0 * L * a0;
    a0 = X * a0 + j * u;
    f = L * f + i * w;
    a2 = m * f - 3.0 * X * a3;
    a3 = L * a3 + j * w;
    u = u * L;
    w = w * X;
    state.Mx[k] += (c.x0 * a0 + c.x1 * a1 + c.x2 * a2 + c.x3 * a3) * scale / kMomentDivisor[k];
    state.My[k] += (c.y0 * a0 + c.y1 * a1 + c.y2 * a2 + c.y3 * a3) * scale / kMomentDivisor[k];
  }
  state.L = X;
  state.current = {static_cast<float>(c.x3), static_cast<float>(c.y3)};
}

bool SolveFit(TCubic& c, TPointF t1, TPointF t2, const TFitState& state) {
  c.P0 = state.start;
  c.P3 = state.current;
  if (state.L == 0.0) {
    c.P1 = c.P0;
    c.P2 = c.P3;
    return true;
  }
  // Nk = Mk / L^(k+1): the moments of the run over normalised length.
  double nx[kMoments + 1] = {}, ny[kMoments + 1] = {};
  double power = state.L;
  for (int k = 1; k <= kMoments; ++k) {
    power = power * state.L;
    nx[k] = state.Mx[k] / power;
    ny[k] = state.My[k] / power;
  }
  double p0x = c.P0.x, p0y = c.P0.y, p3x = c.P3.x, p3y = c.P3.y;
  System a = {
      {kDiag, 0.0, kOffDiag, 0.0, RhsP1(nx, p0x, p3x)},
      {0.0, kDiag, 0.0, kOffDiag, RhsP1(ny, p0y, p3y)},
      {kOffDiag, 0.0, kDiag, 0.0, RhsP2(nx, p0x, p3x)},
      {0.0, kOffDiag, 0.0, kDiag, RhsP2(ny, p0y, p3y)},
  };
  // Tangent rows: P1 - P0 parallel to t1, P2 - P3 parallel to t2.
  if (t1.x != 0.0f || t1.y != 0.0f) {
    CombineRows(a, 0, 1, t1.x, t1.y);
    double row[kCols] = {t1.y, -static_cast<double>(t1.x), 0.0, 0.0, t1.y * p0x - t1.x * p0y};
    for (int col = 0; col < kCols; ++col) a[1][col] = row[col];
  }
  if (t2.x != 0.0f || t2.y != 0.0f) {
    CombineRows(a, 2, 3, t2.x, t2.y);
    double row[kCols] = {0.0, 0.0, t2.y, -static_cast<double>(t2.x), t2.y * p3x - t2.x * p3y};
    for (int col = 0; col < kCols; ++col) a[3][col] = row[col];
  }
  if (!Eliminate(a)) return false;
  c.P1 = ToSinglePoint(a[0][4], a[1][4]);
  c.P2 = ToSinglePoint(a[2][4], a[3][4]);
  return true;
}

bool RefitRun(TCubic& c, const TPointF* pts, int m) {
  c.P1 = c.P0;
  c.P2 = c.P3;
  TFitState state(c.P0);
  TPointF t1 = ToSinglePoint(static_cast<double>(pts[1].x) - pts[0].x, static_cast<double>(pts[1].y) - pts[0].y);
  TPointF t2 = ToSinglePoint(static_cast<double>(pts[m].x) - pts[m + 1].x,
                             static_cast<double>(pts[m].y) - pts[m + 1].y);
  TPointF cur = c.P0;
  for (int s = 1; s <= m; ++s) {
    TPointF q = pts[s];
    TPointF end = s < m ? ToSinglePoint((static_cast<double>(pts[s].x) + pts[s + 1].x) / 2.0,
                                        (static_cast<double>(pts[s].y) + pts[s + 1].y) / 2.0)
                        : pts[m + 1];
    TCubic arc{cur,
               ToSinglePoint((2.0 * q.x + cur.x) / 3.0, (2.0 * q.y + cur.y) / 3.0),
               ToSinglePoint((2.0 * q.x + end.x) / 3.0, (2.0 * q.y + end.y) / 3.0), end};
    AddSegment(state, RoundCubic(arc));
    cur = end;
  }
  TPointF start = c.P0, finish = c.P3;
  bool solved = SolveFit(c, t1, t2, state);
  // The moments were taken from rounded segments; the ends stay exactly the
  // run's own, which matters when an end is a real midpoint.
  c.P0 = start;
  c.P3 = finish;
  if (!solved) {
    c.P1 = c.P0;
    c.P2 = c.P3;
  }
  return solved;
}

}  // namespace vez
