// Drawing objects: stock objects, creation of bitmaps, palettes, pens,
// brushes and regions, and the selection and deletion rules that keep every
// context pointing at live objects (a selected pen, brush or font is freed
// only once deselected; a selected bitmap or palette cannot be deleted).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/last_error.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "text/stock.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace zorvic::gdi {
namespace {

// Objects whose deletion waits until no context holds them.
std::vector<const void*>& pending_deletions() {
  static auto* list = new std::vector<const void*>;  // never destroyed: usable during exit
  return *list;
}

HBRUSH add_brush(std::unique_ptr<BrushObject> b, const char* stock_name = nullptr) {
  return static_cast<HBRUSH>(handles::add(Kind::brush, std::move(b), stock_name));
}
HPEN add_pen(std::unique_ptr<PenObject> p, const char* stock_name = nullptr) {
  return static_cast<HPEN>(handles::add(Kind::pen, std::move(p), stock_name));
}

std::unique_ptr<BrushObject> solid_brush(COLORREF color) {
  auto b = std::make_unique<BrushObject>();
  b->style = BS_SOLID;
  b->color = color;
  return b;
}

std::unique_ptr<PenObject> cosmetic_pen(int style, COLORREF color) {
  auto p = std::make_unique<PenObject>();
  p->style = style;
  p->full_style = static_cast<DWORD>(style);
  p->color = color;
  return p;
}

std::unique_ptr<PaletteObject> palette_from(const PALETTEENTRY* entries, int count) {
  auto p = std::make_unique<PaletteObject>();
  p->entries.assign(entries, entries + count);
  p->pixels.reserve(count);
  for (const PALETTEENTRY& e : p->entries)
    p->pixels.push_back((uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue);
  return p;
}

// The twenty static colours of the default palette.
constexpr PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

void select_palette_into(DeviceContext& dc, HPALETTE handle, const PaletteObject& palette) {
  dc.palette = handle;
  dc.palette_pixels = palette.pixels.data();
  dc.palette_count = static_cast<uint32_t>(palette.pixels.size());
  dc.line_pen_stale = true;
}

void select_bitmap_into(DeviceContext& dc, HBITMAP handle, BitmapObject& bitmap) {
  if (dc.bitmap && dc.bitmap != handle) {
    if (auto* old = handles::get_as<BitmapObject>(dc.bitmap, Kind::bitmap)) {
      if (old->selected_in == dc.self) old->selected_in = nullptr;
    }
  }
  dc.bitmap = handle;
  if (!bitmap.stock) bitmap.selected_in = dc.self;
  dc.surface = &bitmap.surface;
  dc.monochrome = bitmap.monochrome;
  dc.line_pen_stale = true;
}

// SelectObject's work; null when the object cannot be selected.
HGDIOBJ select_object(DeviceContext& dc, HGDIOBJ object) {
  switch (handles::kind_of(object)) {
    case Kind::pen: {
      HGDIOBJ previous = dc.pen;
      dc.pen = static_cast<HPEN>(object);
      dc.pen_object = handles::get_as<PenObject>(object, Kind::pen);
      dc.line_pen_stale = true;
      if (previous != object) release_if_pending(previous);
      return previous;
    }
    case Kind::brush: {
      HGDIOBJ previous = dc.brush;
      dc.brush = static_cast<HBRUSH>(object);
      dc.brush_object = handles::get_as<BrushObject>(object, Kind::brush);
      if (previous != object) release_if_pending(previous);
      return previous;
    }
    case Kind::font: {
      HGDIOBJ previous = dc.font;
      dc.font = static_cast<HFONT>(object);
      if (previous != object) release_if_pending(previous);
      return previous;
    }
    case Kind::bitmap: {
      auto* bitmap = handles::get_as<BitmapObject>(object, Kind::bitmap);
      if (!dc.memory) return nullptr;  // a window context draws into its window only
      if (!bitmap->stock && bitmap->selected_in && bitmap->selected_in != dc.self) return nullptr;
      HGDIOBJ previous = dc.bitmap;
      select_bitmap_into(dc, static_cast<HBITMAP>(object), *bitmap);
      return previous;
    }
    default:
      return nullptr;  // regions are handled by the caller; palettes go through SelectPalette
  }
}

}  // namespace

const StockObjects& stock() {
  static const StockObjects* objects = [] {
    auto* s = new StockObjects{};
    s->brushes[WHITE_BRUSH] = add_brush(solid_brush(RGB(255, 255, 255)), "WHITE_BRUSH");
    s->brushes[LTGRAY_BRUSH] = add_brush(solid_brush(RGB(192, 192, 192)), "LTGRAY_BRUSH");
    s->brushes[GRAY_BRUSH] = add_brush(solid_brush(RGB(128, 128, 128)), "GRAY_BRUSH");
    s->brushes[DKGRAY_BRUSH] = add_brush(solid_brush(RGB(64, 64, 64)), "DKGRAY_BRUSH");
    s->brushes[BLACK_BRUSH] = add_brush(solid_brush(RGB(0, 0, 0)), "BLACK_BRUSH");
    auto null_brush = std::make_unique<BrushObject>();
    null_brush->style = BS_NULL;
    s->brushes[NULL_BRUSH] = add_brush(std::move(null_brush), "NULL_BRUSH");
    s->pens[0] = add_pen(cosmetic_pen(PS_SOLID, RGB(255, 255, 255)), "WHITE_PEN");
    s->pens[1] = add_pen(cosmetic_pen(PS_SOLID, RGB(0, 0, 0)), "BLACK_PEN");
    s->pens[2] = add_pen(cosmetic_pen(PS_NULL, RGB(0, 0, 0)), "NULL_PEN");
    s->palette = static_cast<HPALETTE>(
        handles::add(Kind::palette, palette_from(kDefaultPalette, 20), "DEFAULT_PALETTE"));
    s->bitmap = make_bitmap(1, 1, true, "DEFAULT_BITMAP");
    // The context's own brush and pen colours are not offered (no
    // SetDCBrushColor): they stay white and black.
    s->dc_brush = add_brush(solid_brush(RGB(255, 255, 255)), "DC_BRUSH");
    s->dc_pen = add_pen(cosmetic_pen(PS_SOLID, RGB(0, 0, 0)), "DC_PEN");
    return s;
  }();
  return *objects;
}

bool selected_anywhere(const void* handle) {
  for (const DeviceContext* dc : all_contexts()) {
    if (dc->pen == handle || dc->brush == handle || dc->font == handle || dc->bitmap == handle ||
        dc->palette == handle)
      return true;
  }
  return false;
}

void release_if_pending(const void* handle) {
  auto& pending = pending_deletions();
  if (pending.empty() || !handle) return;
  auto it = std::find(pending.begin(), pending.end(), handle);
  if (it == pending.end() || selected_anywhere(handle)) return;
  pending.erase(it);
  handles::remove(handle);
}

void select_defaults(DeviceContext& dc) {
  const StockObjects& s = stock();
  dc.pen = s.pens[1];
  dc.pen_object = handles::get_as<PenObject>(dc.pen, Kind::pen);
  dc.brush = s.brushes[WHITE_BRUSH];
  dc.brush_object = handles::get_as<BrushObject>(dc.brush, Kind::brush);
  dc.font = text::stock_font(SYSTEM_FONT);
  select_palette_into(dc, s.palette, *handles::get_as<PaletteObject>(s.palette, Kind::palette));
  dc.bitmap = s.bitmap;
  if (dc.memory)
    select_bitmap_into(dc, s.bitmap, *handles::get_as<BitmapObject>(s.bitmap, Kind::bitmap));
  dc.text_color = RGB(0, 0, 0);
  dc.bk_color = RGB(255, 255, 255);
  dc.bk_mode = OPAQUE;
  dc.rop2 = R2_COPYPEN;
  dc.has_clip = false;
  dc.line_pen_stale = true;
}

void release_selections(DeviceContext& dc) {
  if (auto* bitmap = handles::get_as<BitmapObject>(dc.bitmap, Kind::bitmap)) {
    if (bitmap->selected_in == dc.self) bitmap->selected_in = nullptr;
  }
  const void* held[] = {dc.pen, dc.brush, dc.font};
  dc.pen = nullptr;
  dc.brush = nullptr;
  dc.font = nullptr;
  dc.bitmap = nullptr;
  dc.palette = nullptr;
  dc.pen_object = nullptr;
  dc.brush_object = nullptr;
  dc.palette_pixels = nullptr;
  dc.palette_count = 0;
  dc.surface = nullptr;
  for (const void* h : held) release_if_pending(h);
}

bool bitmap_size_ok(int width, int height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  long long bytes = static_cast<long long>(raster::row_pitch(width)) * 4 * height;
  return bytes <= (512ll << 20);
}

HBITMAP make_bitmap(int width, int height, bool monochrome, const char* stock_name) {
  if (!bitmap_size_ok(width, height)) {
    set_last_error(width < 0 || height < 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto bitmap = std::make_unique<BitmapObject>();
  int pitch = raster::row_pitch(width);
  if (!bitmap->block.allocate(pitch, height)) {
    set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  bitmap->surface.pixels = bitmap->block.data();
  bitmap->surface.width = width;
  bitmap->surface.height = height;
  bitmap->surface.pitch = pitch;
  bitmap->monochrome = monochrome;
  return static_cast<HBITMAP>(handles::add(Kind::bitmap, std::move(bitmap), stock_name));
}

}  // namespace zorvic::gdi

using namespace zorvic;
using namespace zorvic::gdi;

extern "C" {

HGDIOBJ WINAPI GetStockObject(int index) {
  HGDIOBJ result = nullptr;
  const StockObjects& s = stock();
  if (index >= WHITE_BRUSH && index <= NULL_BRUSH)
    result = s.brushes[index];
  else if (index >= WHITE_PEN && index <= NULL_PEN)
    result = s.pens[index - WHITE_PEN];
  else if (index == DEFAULT_PALETTE)
    result = s.palette;
  else if (index == DC_BRUSH)
    result = s.dc_brush;
  else if (index == DC_PEN)
    result = s.dc_pen;
  else if ((index >= OEM_FIXED_FONT && index <= DEVICE_DEFAULT_FONT) ||
           index == SYSTEM_FIXED_FONT || index == DEFAULT_GUI_FONT)
    result = text::stock_font(index);
  if (trace::active()) trace::Call("GetStockObject").num(index).ret_handle(result);
  return result;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object) {
  HGDIOBJ result = nullptr;
  if (DeviceContext* dc = get_dc(hdc)) {
    if (handles::kind_of(object) == Kind::region) {
      int kind = set_clip(*dc, static_cast<HRGN>(object));
      result = reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    } else {
      result = select_object(*dc, object);
    }
  }
  if (trace::active()) {
    if (handles::kind_of(object) == Kind::region)
      trace::Call("SelectObject")
          .handle(hdc)
          .handle(object)
          .ret_num(reinterpret_cast<intptr_t>(result));
    else
      trace::Call("SelectObject").handle(hdc).handle(object).ret_handle(result);
  }
  return result;
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  std::string name;
  if (trace::active()) name = trace::handle_name(object);
  BOOL result = FALSE;
  Kind kind = handles::kind_of(object);
  Object* o = kind == Kind::none ? nullptr : handles::get(object, kind);
  if (o && o->stock) {
    result = TRUE;  // stock objects live for the process
  } else if (o) {
    switch (kind) {
      case Kind::pen:
      case Kind::brush:
      case Kind::font: {
        // As Win32: still selected, it is only marked, and goes when its
        // last context lets go of it.
        if (selected_anywhere(object)) {
          auto& pending = pending_deletions();
          if (std::find(pending.begin(), pending.end(), object) == pending.end())
            pending.push_back(object);
        } else {
          handles::remove(object);
        }
        result = TRUE;
        break;
      }
      case Kind::bitmap:
        if (!static_cast<BitmapObject*>(o)->selected_in) result = handles::remove(object);
        break;
      case Kind::palette:
        if (!selected_anywhere(object)) result = handles::remove(object);
        break;
      case Kind::region:
        result = handles::remove(object);
        break;
      default:
        break;  // contexts go through DeleteDC, windows through DestroyWindow
    }
  }
  if (trace::active()) trace::Call("DeleteObject").raw(name).ret_num(result);
  return result;
}

DWORD WINAPI GetObjectType(HGDIOBJ object) {
  DWORD result = 0;
  switch (handles::kind_of(object)) {
    case Kind::dc: {
      DeviceContext* dc = get_dc(static_cast<HDC>(object));
      result = dc && dc->memory ? OBJ_MEMDC : OBJ_DC;
      break;
    }
    case Kind::pen:
      result = handles::get_as<PenObject>(object, Kind::pen)->extended ? OBJ_EXTPEN : OBJ_PEN;
      break;
    case Kind::brush:
      result = OBJ_BRUSH;
      break;
    case Kind::bitmap:
      result = OBJ_BITMAP;
      break;
    case Kind::palette:
      result = OBJ_PAL;
      break;
    case Kind::font:
      result = OBJ_FONT;
      break;
    case Kind::region:
      result = OBJ_REGION;
      break;
    default:
      break;
  }
  if (trace::active()) trace::Call("GetObjectType").handle(object).ret_num(result);
  return result;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
  HGDIOBJ result = nullptr;
  if (DeviceContext* dc = get_dc(hdc)) {
    switch (type) {
      case OBJ_PEN:
      case OBJ_EXTPEN:
        result = dc->pen;
        break;
      case OBJ_BRUSH:
        result = dc->brush;
        break;
      case OBJ_PAL:
        result = dc->palette;
        break;
      case OBJ_FONT:
        result = dc->font;
        break;
      case OBJ_BITMAP:
        result = dc->bitmap;
        break;
      default:
        break;
    }
  }
  if (trace::active()) trace::Call("GetCurrentObject").handle(hdc).unum(type).ret_handle(result);
  return result;
}

// Bitmaps give a BITMAP, cosmetic pens a LOGPEN, brushes a LOGBRUSH and
// palettes their entry count (a WORD).  Extended pens, fonts and regions
// give 0 here: no caller of the subset reads them.  A null buffer asks for
// the size; a buffer too small for the record gives 0.
int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  int result = 0;
  auto answer = [&](const void* record, int record_size) {
    if (!buffer) {
      result = record_size;
    } else if (size >= record_size) {
      std::memcpy(buffer, record, record_size);
      result = record_size;
    }
  };
  switch (handles::kind_of(object)) {
    case Kind::bitmap: {
      auto* b = handles::get_as<BitmapObject>(object, Kind::bitmap);
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = b->surface.width;
      bm.bmHeight = b->surface.height;
      bm.bmWidthBytes = b->monochrome ? (b->surface.width + 15) / 16 * 2 : b->surface.width * 4;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = b->monochrome ? 1 : 32;
      bm.bmBits = nullptr;
      answer(&bm, sizeof bm);
      break;
    }
    case Kind::pen: {
      auto* p = handles::get_as<PenObject>(object, Kind::pen);
      if (p->extended) break;
      LOGPEN lp{};
      lp.lopnStyle = p->full_style;
      lp.lopnWidth.x = p->logical_width;
      lp.lopnColor = p->color;
      answer(&lp, sizeof lp);
      break;
    }
    case Kind::brush: {
      auto* b = handles::get_as<BrushObject>(object, Kind::brush);
      LOGBRUSH lb{};
      lb.lbStyle = b->style;
      lb.lbColor = b->style == BS_SOLID ? b->color : 0;
      answer(&lb, sizeof lb);
      break;
    }
    case Kind::palette: {
      auto* p = handles::get_as<PaletteObject>(object, Kind::palette);
      WORD count = static_cast<WORD>(p->entries.size());
      answer(&count, sizeof count);
      break;
    }
    default:
      break;
  }
  if (trace::active())
    trace::Call("GetObjectA")
        .handle(object)
        .num(size)
        .hex(reinterpret_cast<uintptr_t>(buffer))
        .ret_num(result);
  return result;
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
  HBITMAP result = nullptr;
  DeviceContext* dc = get_dc(hdc);
  if (!dc) {
    set_last_error(ERROR_INVALID_HANDLE);
  } else if (width == 0 || height == 0) {
    result = stock().bitmap;  // as Win32: an empty request gives the 1 x 1 monochrome bitmap
  } else {
    result = make_bitmap(width, height, dc->monochrome);
  }
  if (trace::active())
    trace::Call("CreateCompatibleBitmap").handle(hdc).num(width).num(height).ret_handle(result);
  return result;
}

// One plane of 1 bit (rows padded to whole WORDs, most significant bit
// leftmost, 1 = white) or of 32 bits (rows of 4-byte pixels, blue first);
// other depths fail with ERROR_INVALID_PARAMETER.
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel,
                            const void* bits) {
  HBITMAP result = nullptr;
  if (planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 32) || width < 0 || height < 0) {
    set_last_error(ERROR_INVALID_PARAMETER);
  } else if (width == 0 || height == 0) {
    result = stock().bitmap;
  } else {
    bool mono = bits_per_pixel == 1;
    result = make_bitmap(width, height, mono);
    if (result && bits) {
      Surface& s = handles::get_as<BitmapObject>(result, Kind::bitmap)->surface;
      const auto* bytes = static_cast<const uint8_t*>(bits);
      if (mono) {
        size_t row_bytes = (static_cast<size_t>(width) + 15) / 16 * 2;
        for (int y = 0; y < height; ++y) {
          const uint8_t* row = bytes + row_bytes * y;
          uint32_t* out = s.row(y);
          for (int x = 0; x < width; ++x)
            out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFFu : 0u;
        }
      } else {
        for (int y = 0; y < height; ++y) {
          const uint8_t* row = bytes + static_cast<size_t>(width) * 4 * y;
          uint32_t* out = s.row(y);
          for (int x = 0; x < width; ++x) {
            uint32_t p;
            std::memcpy(&p, row + 4 * x, 4);
            out[x] = p & 0x00FFFFFF;
          }
        }
      }
    }
  }
  if (trace::active())
    trace::Call("CreateBitmap")
        .num(width)
        .num(height)
        .unum(planes)
        .unum(bits_per_pixel)
        .hex(reinterpret_cast<uintptr_t>(bits))
        .ret_handle(result);
  return result;
}

HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette) {
  HPALETTE result = nullptr;
  if (!palette || palette->palNumEntries == 0) {
    set_last_error(ERROR_INVALID_PARAMETER);
  } else {
    result = static_cast<HPALETTE>(
        handles::add(Kind::palette, palette_from(palette->palPalEntry, palette->palNumEntries)));
  }
  if (trace::active())
    trace::Call("CreatePalette").hex(reinterpret_cast<uintptr_t>(palette)).ret_handle(result);
  return result;
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE palette, BOOL force_background) {
  HPALETTE result = nullptr;
  DeviceContext* dc = get_dc(hdc);
  auto* p = handles::get_as<PaletteObject>(palette, Kind::palette);
  if (dc && p) {
    result = dc->palette;
    select_palette_into(*dc, palette, *p);
  }
  if (trace::active())
    trace::Call("SelectPalette")
        .handle(hdc)
        .handle(palette)
        .num(force_background)
        .ret_handle(result);
  return result;
}

// A true-colour display has no hardware palette to map entries into.
UINT WINAPI RealizePalette(HDC hdc) {
  UINT result = get_dc(hdc) ? 0 : 0xFFFFFFFFu;
  if (trace::active()) trace::Call("RealizePalette").handle(hdc).ret_num(static_cast<int>(result));
  return result;
}

// Nothing to remap on a true-colour display: no pixel changes.
BOOL WINAPI UpdateColors(HDC hdc) {
  BOOL result = get_dc(hdc) ? TRUE : FALSE;
  if (trace::active()) trace::Call("UpdateColors").handle(hdc).ret_num(result);
  return result;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  HBRUSH result = add_brush(solid_brush(color));
  if (trace::active()) trace::Call("CreateSolidBrush").color(color).ret_handle(result);
  return result;
}

// The brush keeps its own copy of the bitmap's pixels, the bitmap's whole
// size, so the bitmap may be deleted at once.
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap) {
  HBRUSH result = nullptr;
  if (auto* b = handles::get_as<BitmapObject>(bitmap, Kind::bitmap)) {
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_PATTERN;
    brush->pattern_mono = b->monochrome;
    brush->pattern_width = b->surface.width;
    brush->pattern_height = b->surface.height;
    brush->pattern.resize(static_cast<size_t>(b->surface.width) * b->surface.height);
    for (int y = 0; y < b->surface.height; ++y)
      std::memcpy(&brush->pattern[static_cast<size_t>(y) * b->surface.width], b->surface.row(y),
                  static_cast<size_t>(b->surface.width) * 4);
    result = add_brush(std::move(brush));
  } else {
    set_last_error(ERROR_INVALID_PARAMETER);
  }
  if (trace::active()) trace::Call("CreatePatternBrush").handle(bitmap).ret_handle(result);
  return result;
}

// Styles PS_SOLID .. PS_INSIDEFRAME.  Width 0 or 1, and (as Win32 takes it)
// a negative width, give a cosmetic one-pixel pen; a wider pen is drawn
// geometric, solid whatever its dash style, with round caps and joins.
HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  HPEN result = nullptr;
  if (style < PS_SOLID || style > PS_INSIDEFRAME) {
    set_last_error(ERROR_INVALID_PARAMETER);
  } else {
    auto pen = cosmetic_pen(style == PS_INSIDEFRAME ? PS_SOLID : style, color);
    pen->full_style = static_cast<DWORD>(style);
    pen->logical_width = width;
    if (width > 1 && style != PS_NULL) {
      pen->geometric = true;
      pen->width = width;
      pen->style = PS_SOLID;
    }
    result = add_pen(std::move(pen));
  }
  if (trace::active())
    trace::Call("CreatePen").num(style).num(width).color(color).ret_handle(result);
  return result;
}

// Geometric pens draw with round caps and joins whatever cap and join bits
// are asked for.  Only solid brushes are taken.  A user style needs 1..16
// lengths, not all zero (an all-zero pattern would draw nothing forever);
// zero-length dashes within it are fine.  Predefined dash styles of a
// geometric pen scale with its width, as on Win32.
HPEN WINAPI ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD style_count,
                         const DWORD* style_lengths) {
  HPEN result = nullptr;
  DWORD type = style & PS_TYPE_MASK;
  int pen_style = static_cast<int>(style & PS_STYLE_MASK);
  bool geometric = type == PS_GEOMETRIC;
  bool user = pen_style == PS_USERSTYLE;
  bool ok = brush && brush->lbStyle == BS_SOLID && (type == PS_COSMETIC || geometric) &&
            pen_style <= PS_ALTERNATE;
  if (ok && user) {
    ok = style_count >= 1 && style_count <= 16 && style_lengths;
    if (ok) {
      unsigned long long sum = 0;
      for (DWORD i = 0; i < style_count; ++i) sum += style_lengths[i];
      ok = sum > 0;
    }
  } else if (ok) {
    ok = style_count == 0;
  }
  if (ok && !geometric) ok = width == 1 && pen_style != PS_INSIDEFRAME;
  if (ok && geometric) ok = pen_style != PS_ALTERNATE;
  if (!ok) {
    set_last_error(ERROR_INVALID_PARAMETER);
  } else {
    auto pen = cosmetic_pen(pen_style == PS_INSIDEFRAME ? PS_SOLID : pen_style, brush->lbColor);
    pen->full_style = style;
    pen->extended = true;
    pen->geometric = geometric;
    int w = static_cast<int>(std::min<DWORD>(std::max<DWORD>(width, 1), 1u << 20));
    pen->width = geometric ? w : 1;
    pen->logical_width = static_cast<int>(std::min<DWORD>(width, 0x7FFFFFFF));
    if (user) {
      pen->dashes.assign(style_lengths, style_lengths + style_count);
    } else if (pen_style == PS_ALTERNATE) {
      pen->style = PS_USERSTYLE;  // every other pixel
      pen->dashes = {1, 1};
    } else if (geometric && pen_style >= PS_DASH && pen_style <= PS_DASHDOTDOT) {
      uint32_t u = static_cast<uint32_t>(pen->width);
      switch (pen_style) {
        case PS_DASH:
          pen->dashes = {3 * u, u};
          break;
        case PS_DOT:
          pen->dashes = {u, u};
          break;
        case PS_DASHDOT:
          pen->dashes = {3 * u, u, u, u};
          break;
        default:
          pen->dashes = {3 * u, u, u, u, u, u};
          break;
      }
      pen->style = PS_USERSTYLE;
    }
    result = add_pen(std::move(pen));
  }
  if (trace::active()) {
    trace::Call call("ExtCreatePen");
    call.hex(style).unum(width);
    if (brush)
      call.raw("{" + std::to_string(brush->lbStyle) + "," + [&] {
        char b[16];
        std::snprintf(b, sizeof b, "0x%08X", static_cast<unsigned>(brush->lbColor));
        return std::string(b);
      }() + "}");
    else
      call.raw("null");
    call.unum(style_count);
    if (style_lengths && style_count <= 64) {
      std::string list = "[";
      for (DWORD i = 0; i < style_count; ++i)
        list += (i ? "," : "") + std::to_string(style_lengths[i]);
      call.raw(list + "]");
    } else {
      call.hex(reinterpret_cast<uintptr_t>(style_lengths));
    }
    call.ret_handle(result);
  }
  return result;
}

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
  auto region = std::make_unique<RegionObject>();
  region->rect = {std::min(left, right), std::min(top, bottom), std::max(left, right),
                  std::max(top, bottom)};
  HRGN result = static_cast<HRGN>(handles::add(Kind::region, std::move(region)));
  if (trace::active())
    trace::Call("CreateRectRgn").num(left).num(top).num(right).num(bottom).ret_handle(result);
  return result;
}

}  // extern "C"
