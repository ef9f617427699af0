// Object table, stock objects, creation, deletion and selection.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object_table.h"

namespace vez {
namespace {

// Keeps drawing objects as typed entries in one numbered table and builds creation, deletion,
// selection and device context state on it. Creating an object stores its record and gives back
// its number; later calls look that number up, and one of the wrong kind fails like an unknown
// one. A device context refers to its pen, brush, font and bitmap by handle, so deletion first
// asks whether a context still uses the object, while a clip region is copied in. Lookups give
// pointers into the table's vector, so adding an object may invalidate them.
constexpr std::size_t kMaxHandles = 0xFFFF;
constexpr std::size_t kReuseAfter = 1024;  // freed handles that wait before one is reused

// Copies at most 31 characters of the name; the zero-filled array of 32 supplies the terminator.
LOGFONT MakeLogFont(int height, int weight, const char* face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

HGDIOBJ StockHandle(int which);

}  // namespace

// Never destroyed: windows may still paint while the process ends.
GdiObjectTable& GdiObjectTable::Get() {
  static auto* table = new GdiObjectTable();
  return *table;
}

HGDIOBJ GdiObjectTable::Add(GdiObjectData data, bool stock) {
  std::size_t index;
  const std::size_t waiting = free_.size();
  // Reuse starts once more than 1024 freed handles wait, so the 1025th makes the oldest available
  // again. Only when the table has grown to its limit is a shorter queue drawn on.
  if (waiting > kReuseAfter || (entries_.size() >= kMaxHandles && waiting > 0)) {
    index = free_.front() - 1u;
    free_.pop_front();
  } else if (entries_.size() < kMaxHandles) {
    index = entries_.size();
    entries_.emplace_back();
  } else {
    return 0;  // table full
  }
  const bool is_dc = std::holds_alternative<DcObject>(data);
  entries_[index] = GdiEntry{std::move(data), stock};
  const auto handle = static_cast<HGDIOBJ>(index + 1);
  // IsSelected walks this list instead of the whole table, so each context has to be entered here
  // and taken out again in Remove.
  if (is_dc) dcs_.push_back(handle);
  return handle;
}

GdiEntry* GdiObjectTable::Find(HGDIOBJ h) {
  if (h == 0 || h > entries_.size() || !entries_[h - 1u]) return nullptr;
  return &*entries_[h - 1u];
}

// Does not check whether the object is selected; DeleteObject does that before calling here. The
// slot is emptied at once, but its number goes to the back of the queue.
bool GdiObjectTable::Remove(HGDIOBJ h) {
  GdiEntry* e = Find(h);
  if (e == nullptr || e->stock) return false;
  if (std::holds_alternative<DcObject>(e->data)) {
    dcs_.erase(std::find(dcs_.begin(), dcs_.end(), h));
  }
  entries_[h - 1u].reset();
  free_.push_back(h);
  return true;
}

// Saved states count as uses too, because RestoreDC can bring their handles back. Regions are
// never found here, since a context holds a copy and not the handle.
bool GdiObjectTable::IsSelected(HGDIOBJ h) {
  for (HGDIOBJ dc_handle : dcs_) {
    const DcObject* dc = std::get_if<DcObject>(&entries_[dc_handle - 1u]->data);
    auto uses = [h](const DcAttributes& a) {
      return a.pen == h || a.brush == h || a.font == h || a.bitmap == h;
    };
    if (uses(dc->attrs)) return true;
    for (const DcAttributes& a : dc->saved) {
      if (uses(a)) return true;
    }
  }
  return false;
}

namespace {

// The objects that exist from the start, marked stock so that Remove refuses them. Numbers without
// an object, such as 9, 10 and 15, keep handle 0, and two font numbers share the handle of
// another.
struct StockObjects {
  HGDIOBJ handles[SYSTEM_FIXED_FONT + 1] = {};
  HBITMAP one_pixel = 0;  // selected into new memory DCs
  StockObjects() {
    auto& t = GdiObjectTable::Get();
    auto brush = [&](int i, COLORREF c, bool hollow = false) {
      handles[i] = t.Add(BrushObject{LOGBRUSH{hollow, c}}, true);
    };
    brush(WHITE_BRUSH, kColorWhite);
    brush(LTGRAY_BRUSH, kColorLightGray);
    brush(GRAY_BRUSH, kColorGray);
    brush(DKGRAY_BRUSH, RGB(64, 64, 64));
    brush(BLACK_BRUSH, kColorBlack);
    brush(NULL_BRUSH, kColorWhite, true);
    handles[WHITE_PEN] = t.Add(PenObject{LOGPEN{PS_SOLID, 1, kColorWhite}}, true);
    handles[BLACK_PEN] = t.Add(PenObject{LOGPEN{PS_SOLID, 1, kColorBlack}}, true);
    handles[NULL_PEN] = t.Add(PenObject{LOGPEN{PS_NULL, 1, kColorBlack}}, true);
    handles[SYSTEM_FONT] =
        t.Add(FontObject{MakeLogFont(kSystemFontHeight, FW_BOLD, "System"), nullptr}, true);
    handles[ANSI_VAR_FONT] =
        t.Add(FontObject{MakeLogFont(kSystemFontHeight, FW_NORMAL, "MS Sans Serif"), nullptr}, true);
    handles[DEVICE_DEFAULT_FONT] = handles[SYSTEM_FONT];
    handles[ANSI_FIXED_FONT] =
        t.Add(FontObject{MakeLogFont(kSystemFontHeight, FW_NORMAL, "Courier"), nullptr}, true);
    handles[SYSTEM_FIXED_FONT] = handles[ANSI_FIXED_FONT];
    one_pixel = t.Add(BitmapObject{std::make_shared<Raster>(1, 1, kColorWhite)}, true);
  }
};

// Builds the stock objects on the first call. Their constructor must not come back here, as a
// static cannot be initialised from within its own initialisation; it therefore goes to the table
// directly.
StockObjects& Stock() {
  static StockObjects stock;
  return stock;
}

HGDIOBJ StockHandle(int which) {
  if (which < 0 || which > SYSTEM_FIXED_FONT) return 0;
  return Stock().handles[which];
}

DcObject* Dc(HDC h) { return GdiObjectTable::Get().As<DcObject>(h); }

DcAttributes DefaultAttributes() {
  DcAttributes a;
  a.pen = StockHandle(BLACK_PEN);
  a.brush = StockHandle(WHITE_BRUSH);
  a.font = StockHandle(SYSTEM_FONT);
  return a;
}

}  // namespace

void MarkClipDirty(DcObject& dc) { dc.effective_dirty = true; }

// The cached region stays valid until MarkClipDirty, so code that changes visible, origin or the
// clip must call that.
const Region& EffectiveClip(DcObject& dc) {
  if (dc.effective_dirty) {
    dc.effective = dc.visible;
    if (dc.attrs.clip) {
      Region clip = *dc.attrs.clip;
      // The clip is in DC coordinates and is shifted on a copy, leaving the program's own
      // unchanged. With the origin at (100, 50), a clip from (0, 0) to (20, 10) covers (100, 50)
      // to (120, 60) on the surface.
      clip.Offset(dc.origin.x, dc.origin.y);
      dc.effective.Intersect(clip);
    }
    dc.effective_dirty = false;
  }
  return dc.effective;
}

HGDIOBJ GetStockObject(int which) { return StockHandle(which); }

// Goes by height and face name alone, ignoring case, weight and slant. The buffer is one byte
// longer than the name field, so the comparison ends even if all 32 bytes are filled.
bool IsSystemFont(HGDIOBJ font) {
  LOGFONT lf;
  if (!GetObject(font, &lf)) return false;
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
  return lf.lfHeight == kSystemFontHeight && strcasecmp(face, "System") == 0;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // Puts the stock objects into the table ahead of this one if nothing has asked for them yet.
  Stock();
  return GdiObjectTable::Get().Add(PenObject{LOGPEN{style, width < 1 ? 1 : width, color}});
}

HBRUSH CreateSolidBrush(COLORREF color) {
  Stock();
  // Only the three colour bytes are kept, so 0x02C0C0C0 is stored as 0x00C0C0C0.
  return GdiObjectTable::Get().Add(BrushObject{LOGBRUSH{false, color & 0xFFFFFF}});
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (lf == nullptr) return 0;
  Stock();
  LOGFONT copy = *lf;
  // The caller may have filled the whole name field; the copy is cut to 31 characters so it can be
  // read as a string.
  copy.lfFaceName[LF_FACESIZE - 1] = '\0';
  return GdiObjectTable::Get().Add(FontObject{copy, nullptr});
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strike_out, BYTE char_set, BYTE out_precision,
                 BYTE clip_precision, BYTE quality, BYTE pitch_and_family, const char* face) {
  // The values are matched to the fields by position, so this order must follow the declaration of
  // LOGFONT. The name is left out and starts empty, and stays so when face is null.
  LOGFONT lf{height,         width,         escapement,      orientation,
             weight,         italic,        underline,       strike_out,
             char_set,       out_precision, clip_precision,  quality,
             pitch_and_family};
  if (face != nullptr) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

// Fails while a context has the object selected or saved, so callers select something else first.
// Device contexts are refused here and go through DeleteDC.
bool DeleteObject(HGDIOBJ obj) {
  auto& t = GdiObjectTable::Get();
  GdiEntry* e = t.Find(obj);
  if (e == nullptr || e->stock || std::holds_alternative<DcObject>(e->data)) return false;
  if (t.IsSelected(obj)) return false;
  return t.Remove(obj);
}

bool IsGdiObject(HGDIOBJ obj) { return GdiObjectTable::Get().Find(obj) != nullptr; }

bool GetObject(HGDIOBJ obj, BITMAP* out) {
  auto* b = GdiObjectTable::Get().As<BitmapObject>(obj);
  if (b == nullptr || out == nullptr) return false;
  *out = BITMAP{b->pixels->width(), b->pixels->height(), 32};
  return true;
}

bool GetObject(HGDIOBJ obj, LOGFONT* out) {
  auto* f = GdiObjectTable::Get().As<FontObject>(obj);
  if (f == nullptr || out == nullptr) return false;
  *out = f->logfont;
  return true;
}

bool GetObject(HGDIOBJ obj, LOGPEN* out) {
  auto* p = GdiObjectTable::Get().As<PenObject>(obj);
  if (p == nullptr || out == nullptr) return false;
  *out = p->pen;
  return true;
}

bool GetObject(HGDIOBJ obj, LOGBRUSH* out) {
  auto* b = GdiObjectTable::Get().As<BrushObject>(obj);
  if (b == nullptr || out == nullptr) return false;
  *out = b->brush;
  return true;
}

COLORREF BrushColor(HBRUSH brush) {
  auto* b = GdiObjectTable::Get().As<BrushObject>(brush);
  if (b == nullptr || b->brush.hollow) return kColorWhite;
  return b->brush.lbColor;
}

// Live device contexts and regions are counted along with pens, brushes, fonts and bitmaps.
int CountGdiObjects() {
  Stock();
  auto& t = GdiObjectTable::Get();
  int n = 0;
  for (std::size_t h = 1; h <= t.Capacity(); ++h) {
    const GdiEntry* e = t.Find(static_cast<HGDIOBJ>(h));
    if (e != nullptr && !e->stock) ++n;
  }
  return n;
}

HDC CreateCompatibleDC(HDC /*like*/) {
  auto& stock = Stock();
  DcObject dc;
  dc.memory = true;
  dc.attrs = DefaultAttributes();
  dc.attrs.bitmap = stock.one_pixel;
  // The surface must be the pixels of the bitmap in attrs; SelectObject and RestoreDC keep the two
  // in step.
  dc.surface = GdiObjectTable::Get().As<BitmapObject>(stock.one_pixel)->pixels;
  dc.visible = Region(dc.surface->bounds());
  return GdiObjectTable::Get().Add(std::move(dc));
}

HDC CreateSurfaceDC(std::shared_ptr<Raster> surface, POINT origin, const Region& visible) {
  if (!surface) return 0;
  Stock();
  DcObject dc;
  dc.attrs = DefaultAttributes();
  dc.origin = origin;
  dc.visible = visible;
  // Has to come before the surface is moved away below, as the pointer is empty afterwards.
  dc.visible.Intersect(surface->bounds());
  dc.surface = std::move(surface);
  return GdiObjectTable::Get().Add(std::move(dc));
}

// Frees the saved states with the context but not the objects selected in it; those can be deleted
// once no other context uses them.
bool DeleteDC(HDC h) {
  if (Dc(h) == nullptr) return false;
  return GdiObjectTable::Get().Remove(h);
}

// The kind of the object decides which attribute it replaces.
HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
  DcObject* dc = Dc(h);
  auto& t = GdiObjectTable::Get();
  GdiEntry* e = t.Find(obj);
  if (dc == nullptr || e == nullptr) return 0;
  HGDIOBJ previous = 0;
  if (std::holds_alternative<PenObject>(e->data)) {
    previous = dc->attrs.pen;
    dc->attrs.pen = obj;
  } else if (std::holds_alternative<BrushObject>(e->data)) {
    previous = dc->attrs.brush;
    dc->attrs.brush = obj;
  } else if (std::holds_alternative<FontObject>(e->data)) {
    previous = dc->attrs.font;
    dc->attrs.font = obj;
  } else if (auto* bmp = std::get_if<BitmapObject>(&e->data)) {
    // A bitmap can be in one memory DC at a time.
    if (!dc->memory) return 0;
    // Selecting the same bitmap again is allowed, and the one-pixel bitmap is exempt because every
    // new memory context starts with it.
    if (obj != dc->attrs.bitmap && obj != Stock().one_pixel && t.IsSelected(obj)) return 0;
    previous = dc->attrs.bitmap;
    dc->attrs.bitmap = obj;
    dc->surface = bmp->pixels;
    dc->visible = Region(bmp->pixels->bounds());
    MarkClipDirty(*dc);
  } else if (auto* rgn = std::get_if<RegionObject>(&e->data)) {
    // A copy is taken, so the caller may change or delete the region afterwards without affecting
    // this context.
    dc->attrs.clip = rgn->region;
    MarkClipDirty(*dc);
    return static_cast<HGDIOBJ>(rgn->region.IsEmpty() ? NULLREGION : SIMPLEREGION);
  }
  return previous;
}

HGDIOBJ GetCurrentObject(HDC h, int kind) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return 0;
  switch (kind) {
    case OBJ_PEN: return dc->attrs.pen;
    case OBJ_BRUSH: return dc->attrs.brush;
    case OBJ_FONT: return dc->attrs.font;
    case OBJ_BITMAP: return dc->attrs.bitmap;
    default: return 0;
  }
}

// The result is the new depth of the stack, 1 for the first save, and is the number RestoreDC
// takes to return to this state.
int SaveDC(HDC h) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return 0;
  dc->saved.push_back(dc->attrs);
  return static_cast<int>(dc->saved.size());
}

bool RestoreDC(HDC h, int saved) {
  DcObject* dc = Dc(h);
  if (dc == nullptr || dc->saved.empty()) return false;
  const int count = static_cast<int>(dc->saved.size());
  // Negative numbers count back from the latest save: with three saved, -1 becomes 3 and -2
  // becomes 2.
  if (saved < 0) saved = count + 1 + saved;
  if (saved < 1 || saved > count) return false;
  const HBITMAP before = dc->attrs.bitmap;
  dc->attrs = dc->saved[saved - 1];
  // Drops the restored state and those saved after it; restoring 2 of 3 leaves one.
  dc->saved.resize(saved - 1);
  // The handle alone does not redirect drawing, so the pixels and their bounds are switched too
  // when the bitmap changed.
  if (dc->attrs.bitmap != before && dc->memory) {
    auto* bmp = GdiObjectTable::Get().As<BitmapObject>(dc->attrs.bitmap);
    if (bmp != nullptr) {
      dc->surface = bmp->pixels;
      dc->visible = Region(bmp->pixels->bounds());
    }
  }
  // The clip region came back with the attributes, so the cached one is stale even if the bitmap
  // stayed the same.
  MarkClipDirty(*dc);
  return true;
}

COLORREF SetTextColor(HDC h, COLORREF c) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return kClrInvalid;
  COLORREF old = dc->attrs.text_color;
  // With the top byte cleared, a stored colour can never equal kClrInvalid, which keeps failure
  // distinct from a previous colour.
  dc->attrs.text_color = c & 0xFFFFFF;
  return old;
}
COLORREF GetTextColor(HDC h) {
  DcObject* dc = Dc(h);
  return dc == nullptr ? kClrInvalid : dc->attrs.text_color;
}
COLORREF SetBkColor(HDC h, COLORREF c) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return kClrInvalid;
  COLORREF old = dc->attrs.bk_color;
  dc->attrs.bk_color = c & 0xFFFFFF;
  return old;
}
COLORREF GetBkColor(HDC h) {
  DcObject* dc = Dc(h);
  return dc == nullptr ? kClrInvalid : dc->attrs.bk_color;
}
// Both valid modes are nonzero, so 0 clearly means an unknown context or mode, and nothing was
// changed.
int SetBkMode(HDC h, int mode) {
  DcObject* dc = Dc(h);
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = dc->attrs.bk_mode;
  dc->attrs.bk_mode = mode;
  return old;
}
int GetBkMode(HDC h) {
  DcObject* dc = Dc(h);
  return dc == nullptr ? 0 : dc->attrs.bk_mode;
}
// An unknown handle gives (0, 0), the same as a memory context, so the result does not reveal
// failure.
POINT GetDCOrg(HDC h) {
  DcObject* dc = Dc(h);
  return dc == nullptr ? POINT{} : dc->origin;
}

}  // namespace vez
