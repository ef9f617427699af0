// The drawing services the program paints with, in the manner of the
// window system's graphics interface: handles, device contexts, and
// operations that set state or draw, reporting failure by their result.
#pragma once

#include <memory>
#include <string_view>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/region.h"

namespace vez {

// ---- objects ----
constexpr int kSystemFontHeight = -13;  // the System font's: 10 points at 96 pixels per inch
// The cell of the System font (any weight at its 10 points: the stock font
// and every toolkit dialog's): average character width and height. It is
// the display's own, as it was where the system font was the display
// driver's, and the cell of its stand-in face here (Liberation Sans at 13
// pixels). Being fixed, laying out a dialog or a list needs no face until
// something draws, and a machine without that face lays them out alike.
constexpr SIZE kSystemFontCell{8, 15};
bool IsSystemFont(HGDIOBJ font);
HGDIOBJ GetStockObject(int which);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirect(const LOGFONT* lf);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strike_out, BYTE char_set, BYTE out_precision,
                 BYTE clip_precision, BYTE quality, BYTE pitch_and_family, const char* face);
// Stock objects and objects selected into a device context are not deleted.
bool DeleteObject(HGDIOBJ obj);
bool IsGdiObject(HGDIOBJ obj);
bool GetObject(HGDIOBJ obj, BITMAP* out);
bool GetObject(HGDIOBJ obj, LOGFONT* out);
bool GetObject(HGDIOBJ obj, LOGPEN* out);
bool GetObject(HGDIOBJ obj, LOGBRUSH* out);
// The colour of a solid brush (white for a hollow or unknown one).
COLORREF BrushColor(HBRUSH brush);
// Number of live objects that are not stock objects (for leak checks).
int CountGdiObjects();

// ---- device contexts ----
// A memory device context; a 1 x 1 bitmap is selected until the caller
// selects its own. The argument is accepted and ignored (all contexts
// share one pixel format).
HDC CreateCompatibleDC(HDC like);
// A device context over a window's pixels: origin is where the DC's (0, 0)
// lies on the surface, visible the surface pixels it may change. The
// window manager makes these for GetDC and BeginPaint.
HDC CreateSurfaceDC(std::shared_ptr<Raster> surface, POINT origin, const Region& visible);
bool DeleteDC(HDC dc);
// Selecting a region copies it into the DC's clip; other objects are
// selected by handle. Gives the previous object (0 on failure); for a
// region, its kind as a handle-sized number.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC dc, int kind);  // kind: one of OBJ_* below
int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int saved);  // -1: the last one saved
COLORREF SetTextColor(HDC dc, COLORREF c);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF c);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
POINT GetDCOrg(HDC dc);
enum ObjectKind : int { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_FONT = 6, OBJ_BITMAP = 7 };

// ---- regions and clipping ----
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* r);
bool SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, RECT* out);
bool PtInRegion(HRGN rgn, int x, int y);
// The region behind a handle (nullptr when it is not a region).
const Region* RegionOf(HRGN rgn);
// rgn 0 removes the clip region.
int SelectClipRgn(HDC dc, HRGN rgn);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, RECT* out);
bool PtVisible(HDC dc, int x, int y);
bool RectVisible(HDC dc, const RECT* r);

// ---- lines and shapes ----
POINT MoveTo(HDC dc, int x, int y);  // gives the previous position
bool LineTo(HDC dc, int x, int y);   // the end point itself is not drawn
bool Polyline(HDC dc, const POINT* points, int count);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipse_w, int ellipse_h);
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* r, HBRUSH brush);
int FrameRect(HDC dc, const RECT* r, HBRUSH brush);
bool FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
void InvertRect(HDC dc, const RECT* r);
bool InvertRgn(HDC dc, HRGN rgn);
// The dotted focus frame; drawn by inversion, so drawing it twice removes it.
void DrawFocusRect(HDC dc, const RECT* r);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF c);
COLORREF GetPixel(HDC dc, int x, int y);

// ---- bitmaps ----
HBITMAP CreateCompatibleBitmap(HDC like, int width, int height);
// A bitmap from a 32-bit picture (copied).
HBITMAP CreateBitmapFromRaster(const Raster& pixels);
bool PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);
bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
// Nearest-pixel scaling; negative sizes are refused.
bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop);
// The pixels of a bitmap (shared; nullptr when not a bitmap).
std::shared_ptr<Raster> BitmapPixels(HBITMAP bmp);

// ---- text (8-bit texts are Windows-1251) ----
bool TextOut(HDC dc, int x, int y, std::string_view text);
SIZE GetTextExtentPoint(HDC dc, std::string_view text);
bool GetTextMetrics(HDC dc, TEXTMETRIC* out);
// Height of the drawn text; with DT_CALCRECT only measures, widening or
// narrowing r to the text.
int DrawText(HDC dc, std::string_view text, RECT* r, UINT format);

}  // namespace vez
