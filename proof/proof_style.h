// The colours and measures the proof pictures share.
#pragma once

#include "platform/gdi/gdi_types.h"

namespace vez::proof_style {

constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(24, 24, 24);            // labels
constexpr COLORREF kQuiet = RGB(110, 110, 110);       // secondary labels
constexpr COLORREF kNative = RGB(22, 44, 120);        // the native file's glyph
constexpr COLORREF kTrueType = RGB(255, 150, 30);     // FreeType's TrueType glyph, beneath
constexpr COLORREF kDiffer = RGB(228, 18, 60);        // pixels where the two disagree
constexpr COLORREF kGuide = RGB(150, 190, 235);       // baseline, origin and advance
constexpr COLORREF kCellBorder = RGB(220, 220, 220);
constexpr COLORREF kControl = RGB(200, 30, 150);      // control points and handles
constexpr COLORREF kStart = RGB(20, 150, 60);         // a contour's first point

// Over the TrueType layer the native one lets this much of it show through.
constexpr double kNativeOpacityOver = 0.7;
// Coverage differences below this (of 255) are edge rounding, not shown.
constexpr unsigned kDifferThreshold = 40;
// An agreement below this is marked (the pixel test's bound).
constexpr double kGoodAgreement = 0.98;

constexpr int kLabelSize = 12;  // pixels per em of label text
constexpr int kTitleSize = 17;
constexpr int kLineHeight = 15;

}  // namespace vez::proof_style
