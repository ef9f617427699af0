// The drawing layer's objects behind their handles. Internal to platform/gdi:
// code above it sees only handles.
#pragma once

#include <memory>
#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/region.h"

namespace vez {

class FontInstance;

struct PenObject {
  LOGPEN pen;
};
struct BrushObject {
  LOGBRUSH brush;
};
struct FontObject {
  LOGFONT logfont;
  const FontInstance* instance = nullptr;  // resolved on first use
};
struct BitmapObject {
  std::shared_ptr<Raster> pixels;
};
struct RegionObject {
  Region region;
};

// What SaveDC keeps.
struct DcAttributes {
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HBITMAP bitmap = 0;
  COLORREF text_color = kColorBlack;
  COLORREF bk_color = kColorWhite;
  int bk_mode = OPAQUE;
  POINT position;
  std::optional<Region> clip;  // the program's clip region, in DC coordinates
};

struct DcObject {
  std::shared_ptr<Raster> surface;  // where the pixels go
  POINT origin;                     // surface position of the DC's (0, 0)
  Region visible;                   // surface pixels the DC may touch
  bool memory = false;              // bitmaps can be selected into it
  DcAttributes attrs;
  std::vector<DcAttributes> saved;
  Region effective;  // visible, cut by the clip region; in surface pixels
  bool effective_dirty = true;
};

using GdiObjectData =
    std::variant<PenObject, BrushObject, FontObject, BitmapObject, RegionObject, DcObject>;

struct GdiEntry {
  GdiObjectData data;
  bool stock = false;
};

// Handles are 1..65535; a freed handle waits behind many others before it
// is reused, so a stale handle rarely names a new object.
class GdiObjectTable {
 public:
  static GdiObjectTable& Get();

  HGDIOBJ Add(GdiObjectData data, bool stock = false);
  bool Remove(HGDIOBJ h);
  GdiEntry* Find(HGDIOBJ h);

  template <typename T>
  T* As(HGDIOBJ h) {
    GdiEntry* e = Find(h);
    return e != nullptr ? std::get_if<T>(&e->data) : nullptr;
  }

  // True when some device context has h selected.
  bool IsSelected(HGDIOBJ h);
  std::size_t Capacity() const { return entries_.size(); }

 private:
  std::vector<std::optional<GdiEntry>> entries_;  // handle - 1
  std::deque<HGDIOBJ> free_;  // freed handles, oldest first
  std::vector<HGDIOBJ> dcs_;  // the live device contexts
};

// The effective clip of a DC in surface pixels (recomputed when needed).
const Region& EffectiveClip(DcObject& dc);
void MarkClipDirty(DcObject& dc);

}  // namespace vez
