// Drawing objects: stock objects, the making of bitmaps, palettes, pens,
// brushes and regions, and the selection and deletion rules that keep every
// context pointing at live objects (a selected pen, brush or font is freed
// only once deselected; a selected bitmap or palette cannot be deleted).
#include "gdi/objects.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "core/code_page.h"
#include "core/last_error.h"
#include "gdi/bitmaps.h"
#include "gdi/clip.h"
#include "gdi/dc.h"
#include "text/font_object.h"
#include "text/stock.h"
#include "windows.h"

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
  dc.fill_stale = true;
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
  const bool shadowed = bitmap.dib && !bitmap.dib->direct;
  if (shadowed != dc.shadowed_surface) {
    dc.shadowed_surface = shadowed;
    refresh_draw_paths(dc);
  }
  if (dc.format != bitmap.format) {  // colours resolve into the other format's cells
    dc.format = bitmap.format;
    dc.line_pen_stale = true;
    dc.fill_stale = true;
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
    auto null_pen = cosmetic_pen(PS_NULL, RGB(0, 0, 0));
    null_pen->logical_width = 1;  // its LOGPEN is {PS_NULL, {1, 0}, 0}
    s->pens[2] = add_pen(std::move(null_pen), "NULL_PEN");
    s->palette = static_cast<HPALETTE>(
        handles::add(Kind::palette, palette_from(kDefaultPalette, 20), "DEFAULT_PALETTE"));
    s->bitmap = make_bitmap(1, 1, raster::monochrome_format, nullptr, "DEFAULT_BITMAP");
    // They paint in each context's own colours (gdi/fill.h); their
    // records keep the defaults, white and black.
    s->dc_brush = add_brush(solid_brush(RGB(255, 255, 255)), "DC_BRUSH");
    s->dc_pen = add_pen(cosmetic_pen(PS_SOLID, RGB(0, 0, 0)), "DC_PEN");
    return s;
  }();
  return *objects;
}

HGDIOBJ stock_object(int index) {
  const StockObjects& s = stock();
  if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return s.brushes[index];
  if (index >= WHITE_PEN && index <= NULL_PEN) return s.pens[index - WHITE_PEN];
  if (index == DEFAULT_PALETTE) return s.palette;
  if (index == DC_BRUSH) return s.dc_brush;
  if (index == DC_PEN) return s.dc_pen;
  if ((index >= OEM_FIXED_FONT && index <= DEVICE_DEFAULT_FONT) || index == SYSTEM_FIXED_FONT ||
      index == DEFAULT_GUI_FONT)
    return text::stock_font(index);
  return nullptr;
}

bool selected_anywhere(const void* handle) {
  for (const DeviceContext* dc : all_contexts()) {
    if (dc->pen == handle || dc->brush == handle || dc->font == handle || dc->bitmap == handle ||
        dc->palette == handle)
      return true;
  }
  return saved_anywhere(handle);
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
  dc.brush_origin = POINT{0, 0};
  dc.poly_fill_mode = ALTERNATE;
  dc.arc_direction = AD_COUNTERCLOCKWISE;
  dc.stretch_mode = BLACKONWHITE;
  dc.miter_limit = 10.0f;
  dc.dc_brush_color = RGB(255, 255, 255);
  dc.dc_pen_color = RGB(0, 0, 0);
  dc.text_align = 0;
  dc.char_extra = 0;
  dc.break_extra = dc.break_count = dc.break_remainder = 0;
  dc.mapping = Mapping{};
  reset_clip(dc);
  dc.line_pen_stale = true;
  dc.fill_stale = true;
}

void release_selections(DeviceContext& dc) {
  drop_saved_states(dc);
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
  dc.line_pen_stale = true;
  dc.fill_stale = true;
  for (const void* h : held) release_if_pending(h);
}

int set_clip(DeviceContext& dc, HRGN region) {
  if (!region) return select_clip(dc, nullptr, RGN_COPY);
  auto* r = region_object(region);
  return r ? select_clip(dc, &r->region, RGN_COPY) : ERROR;
}

HGDIOBJ select_object(DeviceContext& dc, HGDIOBJ object) {
  object = handles::canonical_as(object);  // the context keeps the handle as it was given out
  HGDIOBJ previous = nullptr;
  switch (handles::kind_of(object)) {
    case Kind::pen:
      previous = dc.pen;
      dc.pen = static_cast<HPEN>(object);
      dc.pen_object = handles::get_as<PenObject>(object, Kind::pen);
      dc.line_pen_stale = true;
      break;
    case Kind::brush:
      previous = dc.brush;
      dc.brush = static_cast<HBRUSH>(object);
      dc.brush_object = handles::get_as<BrushObject>(object, Kind::brush);
      dc.fill_stale = true;
      break;
    case Kind::font:
      previous = dc.font;
      dc.font = static_cast<HFONT>(object);
      break;
    case Kind::bitmap: {
      auto* bitmap = handles::get_as<BitmapObject>(object, Kind::bitmap);
      if (!dc.memory) return nullptr;  // a window context draws into its window only
      if (!bitmap->stock && bitmap->selected_in && bitmap->selected_in != dc.self) return nullptr;
      if (!bitmap->format->selectable) return nullptr;  // a depth other than the display's
      previous = dc.bitmap;
      select_bitmap_into(dc, static_cast<HBITMAP>(object), *bitmap);
      return previous;
    }
    case Kind::region: {
      int kind = set_clip(dc, static_cast<HRGN>(object));
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    }
    default:
      return nullptr;  // palettes go through SelectPalette
  }
  if (previous != object) release_if_pending(previous);
  return previous;
}

HPALETTE select_palette(DeviceContext& dc, HPALETTE handle, const PaletteObject& palette) {
  HPALETTE previous = dc.palette;
  select_palette_into(dc, handle, palette);
  return previous;
}

bool delete_object(HGDIOBJ object) {
  object = handles::canonical_as(object);
  Kind kind = handles::kind_of(object);
  Object* o = kind == Kind::none ? nullptr : handles::get(object, kind);
  if (!o) return false;
  if (o->stock) return true;  // stock objects live for the process
  switch (kind) {
    case Kind::pen:
    case Kind::brush:
    case Kind::font:
      // As Win32: still selected, it is only marked, and goes when its
      // last context lets go of it.
      if (selected_anywhere(object)) {
        auto& pending = pending_deletions();
        if (std::find(pending.begin(), pending.end(), object) == pending.end())
          pending.push_back(object);
      } else {
        handles::remove(object);
      }
      return true;
    case Kind::bitmap:
      return !static_cast<BitmapObject*>(o)->selected_in && !saved_anywhere(object) &&
             handles::remove(object);
    case Kind::palette:
      return !selected_anywhere(object) && handles::remove(object);
    case Kind::region:
      return handles::remove(object);
    default:
      return false;  // contexts go through DeleteDC, windows through DestroyWindow
  }
}

DWORD object_type(HGDIOBJ object) {
  switch (handles::kind_of(object)) {
    case Kind::dc: {
      DeviceContext* dc = get_dc(static_cast<HDC>(object));
      return dc && dc->memory ? OBJ_MEMDC : OBJ_DC;
    }
    case Kind::pen:
      return handles::get_as<PenObject>(object, Kind::pen)->extended ? OBJ_EXTPEN : OBJ_PEN;
    case Kind::brush:
      return OBJ_BRUSH;
    case Kind::bitmap:
      return OBJ_BITMAP;
    case Kind::palette:
      return OBJ_PAL;
    case Kind::font:
      return OBJ_FONT;
    case Kind::region:
      return OBJ_REGION;
    default:
      return 0;
  }
}

HGDIOBJ current_object(const DeviceContext& dc, UINT type) {
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return dc.pen;
    case OBJ_BRUSH:
      return dc.brush;
    case OBJ_PAL:
      return dc.palette;
    case OBJ_FONT:
      return dc.font;
    case OBJ_BITMAP:
      return dc.bitmap;
    default:
      return nullptr;
  }
}

namespace {

// The font's record: LOGFONTA, or LOGFONTW with the face name widened.  A
// buffer shorter than the record gets as much of it as fits.
int describe_font(const text::FontObject& font, int size, void* buffer, bool wide) {
  LOGFONTW w{};
  const void* record = &font.logfont;
  int record_size = sizeof(LOGFONTA);
  if (wide) {
    const LOGFONTA& a = font.logfont;
    std::memcpy(&w, &a, offsetof(LOGFONTA, lfFaceName));
    const size_t length =
        std::min<size_t>(code_page::ansi_length(a.lfFaceName, LF_FACESIZE - 1), LF_FACESIZE - 1);
    const std::wstring face = code_page::wide_from_ansi(a.lfFaceName, length);
    for (size_t i = 0; i < face.size() && i < LF_FACESIZE - 1; ++i) w.lfFaceName[i] = face[i];
    record = &w;
    record_size = sizeof(LOGFONTW);
  }
  if (!buffer) return record_size;
  const int n = std::min(size, record_size);
  if (n <= 0) return 0;
  std::memcpy(buffer, record, n);
  return n;
}

// An extended pen's record, as long as its style entries make it.
int describe_ext_pen(const PenObject& p, int size, void* buffer) {
  const size_t count = p.style_entries.size();
  const int record_size =
      static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) + count * sizeof(DWORD));
  if (!buffer) return record_size;
  if (size < record_size) return 0;
  EXTLOGPEN head{};
  head.elpPenStyle = p.full_style;
  head.elpWidth = static_cast<DWORD>(p.logical_width);
  head.elpBrushStyle = p.brush_style;
  head.elpColor = p.color;
  head.elpHatch = p.brush_hatch;
  head.elpNumEntries = static_cast<DWORD>(count);
  auto* out = static_cast<unsigned char*>(buffer);
  std::memcpy(out, &head, offsetof(EXTLOGPEN, elpStyleEntry));
  if (count)
    std::memcpy(out + offsetof(EXTLOGPEN, elpStyleEntry), p.style_entries.data(),
                count * sizeof(DWORD));
  return record_size;
}

}  // namespace

// Bitmaps give a BITMAP, pens a LOGPEN (an EXTLOGPEN if ExtCreatePen made
// them), brushes a LOGBRUSH, fonts their LOGFONT and palettes their entry
// count (a WORD).
int describe_object(HGDIOBJ object, int size, void* buffer, bool wide) {
  auto answer = [&](const void* record, int record_size) {
    if (!buffer) return record_size;
    if (size < record_size) return 0;
    std::memcpy(buffer, record, record_size);
    return record_size;
  };
  switch (handles::kind_of(object)) {
    case Kind::bitmap:  // gdi/bitmaps.cpp
      return describe_bitmap(*handles::get_as<BitmapObject>(object, Kind::bitmap), size, buffer);
    case Kind::pen: {
      auto* p = handles::get_as<PenObject>(object, Kind::pen);
      if (p->extended) return describe_ext_pen(*p, size, buffer);
      LOGPEN lp{};
      lp.lopnStyle = p->full_style;
      lp.lopnWidth.x = p->logical_width;
      lp.lopnColor = p->color;
      return answer(&lp, sizeof lp);
    }
    case Kind::brush: {
      auto* b = handles::get_as<BrushObject>(object, Kind::brush);
      LOGBRUSH lb{};
      lb.lbStyle = b->style;
      lb.lbColor = b->style == BS_SOLID || b->style == BS_HATCHED ? b->color : 0;
      if (b->style == BS_HATCHED) lb.lbHatch = static_cast<ULONG_PTR>(b->hatch);
      // A pattern brush keeps a copy of its bitmap or packed DIB, not the
      // bitmap or DIB: its own handle stands for the pattern.
      if (b->style == BS_PATTERN || b->style == BS_DIBPATTERN)
        lb.lbHatch = reinterpret_cast<ULONG_PTR>(object);
      // A buffer shorter than the record gets as much of it as fits.
      if (!buffer) return static_cast<int>(sizeof lb);
      const int n = std::min(size, static_cast<int>(sizeof lb));
      if (n <= 0) return 0;
      std::memcpy(buffer, &lb, n);
      return n;
    }
    case Kind::font:
      return describe_font(*handles::get_as<text::FontObject>(object, Kind::font), size, buffer,
                           wide);
    case Kind::palette: {
      auto* p = handles::get_as<PaletteObject>(object, Kind::palette);
      WORD count = static_cast<WORD>(p->entries.size());
      return answer(&count, sizeof count);
    }
    default:
      return 0;
  }
}

bool unrealize_object(HGDIOBJ object) {
  switch (handles::kind_of(object)) {
    case Kind::brush:
    case Kind::pen:
    case Kind::palette:
    case Kind::font:
      return true;
    default:
      return false;
  }
}

bool bitmap_size_ok(int width, int height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  long long bytes = static_cast<long long>(raster::row_pitch(width)) * 4 * height;
  return bytes <= (512ll << 20);
}

HBITMAP make_bitmap(int width, int height, const raster::Format& format, const uint8_t* bits,
                    const char* stock_name) {
  if (!bitmap_size_ok(width, height)) return nullptr;
  auto bitmap = std::make_unique<BitmapObject>();
  int pitch = raster::row_pitch(width);
  if (!bitmap->block.allocate(pitch, height)) return nullptr;
  bitmap->surface.pixels = bitmap->block.data();
  bitmap->surface.width = width;
  bitmap->surface.height = height;
  bitmap->surface.pitch = pitch;
  bitmap->format = &format;
  if (bits) format.load_bits(bitmap->surface, bits);
  return static_cast<HBITMAP>(handles::add(Kind::bitmap, std::move(bitmap), stock_name));
}

HPALETTE make_palette(const PALETTEENTRY* entries, int count) {
  return static_cast<HPALETTE>(handles::add(Kind::palette, palette_from(entries, count)));
}

HBRUSH make_solid_brush(COLORREF color) {
  return add_brush(solid_brush(color));
}

HBRUSH make_hatch_brush(int style, COLORREF color) {
  if (style < HS_HORIZONTAL || style > 11) return nullptr;
  if (style > HS_DIAGCROSS) return add_brush(solid_brush(color));
  auto b = std::make_unique<BrushObject>();
  b->style = BS_HATCHED;
  b->color = color;
  b->hatch = style;
  return add_brush(std::move(b));
}

// Horizontal lines on row 3, vertical ones on column 4, the diagonals
// through (0, 0) going down to the right and through (7, 0) going down to
// the left.
const uint8_t* hatch_lines(int style) {
  static const uint8_t kLines[6][8] = {
      {0, 0, 0, 0xFF, 0, 0, 0, 0},
      {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},
      {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
      {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
      {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},
      {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
  };
  return kLines[style >= HS_HORIZONTAL && style <= HS_DIAGCROSS ? style : 0];
}

// The brush's copy of the pixels is as large as the bitmap: without the
// memory for it the call fails with ERROR_NOT_ENOUGH_MEMORY.
HBRUSH make_pattern_brush(const BitmapObject& bitmap) {
  const Surface& s = bitmap.surface;
  std::unique_ptr<BrushObject> brush(new (std::nothrow) BrushObject);
  try {
    if (brush) brush->pattern.resize(static_cast<size_t>(s.width) * s.height);
  } catch (const std::bad_alloc&) {
    brush.reset();
  }
  if (!brush) {
    set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  brush->style = BS_PATTERN;
  brush->pattern_mono = bitmap.format->monochrome;
  brush->pattern_width = s.width;
  brush->pattern_height = s.height;
  // Red, green and blue only: a 32-bit section's cells may carry a fourth
  // byte the program wrote.
  for (int y = 0; y < s.height; ++y) {
    const uint32_t* row = s.row(y);
    uint32_t* out = &brush->pattern[static_cast<size_t>(y) * s.width];
    for (int x = 0; x < s.width; ++x) out[x] = row[x] & 0x00FFFFFF;
  }
  return add_brush(std::move(brush));
}

// Width 0 or 1 gives a cosmetic one-pixel pen; a wider pen is drawn
// geometric, solid whatever its dash style, with round caps and joins.
HPEN make_pen(int style, int width, COLORREF color) {
  if (style == PS_NULL) return stock().pens[2];
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  // The magnitude, as Win32 takes it (INT_MIN has none and stays).
  if (width < 0) width = static_cast<int>(0u - static_cast<unsigned>(width));
  auto pen = cosmetic_pen(style == PS_INSIDEFRAME ? PS_SOLID : style, color);
  pen->full_style = static_cast<DWORD>(style);
  pen->logical_width = width;
  if (width > 1) {
    pen->geometric = true;
    pen->width = width;
    pen->style = PS_SOLID;
  }
  return add_pen(std::move(pen));
}

ExtPenFault ext_pen_fault(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD style_count,
                          const DWORD* style_lengths) {
  const DWORD type = style & PS_TYPE_MASK;
  const int pen_style = static_cast<int>(style & PS_STYLE_MASK);
  const bool geometric = type == PS_GEOMETRIC;
  if (!brush || (type != PS_COSMETIC && !geometric) || pen_style > PS_ALTERNATE)
    return ExtPenFault::invalid;
  if (pen_style == PS_NULL) return ExtPenFault::none;  // the stock NULL_PEN, whatever else
  if (geometric
          ? brush->lbStyle != BS_SOLID && brush->lbStyle != BS_HATCHED && brush->lbStyle != BS_NULL
          : brush->lbStyle != BS_SOLID)
    return ExtPenFault::invalid;
  if (pen_style == PS_USERSTYLE) {
    // No entries, or a count past the largest int, is refused before the
    // entries are read.
    if (style_count == 0 || style_count > 0x7FFFFFFFu) return ExtPenFault::no_error;
    if (style_count > 16 || !style_lengths) return ExtPenFault::invalid;
    // An all-zero pattern would draw nothing forever; zero-length dashes
    // within one are fine.
    unsigned long long sum = 0;
    for (DWORD i = 0; i < style_count; ++i) {
      if (style_lengths[i] == 0xFFFFFFFFu) return ExtPenFault::invalid;
      sum += style_lengths[i];
    }
    if (sum == 0) return ExtPenFault::invalid;
  } else if (style_count != 0) {
    return ExtPenFault::invalid;
  }
  if (!geometric)
    return width == 1 && pen_style != PS_INSIDEFRAME ? ExtPenFault::none : ExtPenFault::invalid;
  return pen_style != PS_ALTERNATE ? ExtPenFault::none : ExtPenFault::invalid;
}

// Geometric pens draw with round caps and joins whatever cap and join bits
// are asked for, and in the brush's colour whatever its style.  Predefined
// dash styles of a geometric pen scale with its width, as on Win32.
HPEN make_ext_pen(DWORD style, DWORD width, const LOGBRUSH& brush, DWORD style_count,
                  const DWORD* style_lengths) {
  const int pen_style = static_cast<int>(style & PS_STYLE_MASK);
  if (pen_style == PS_NULL) return stock().pens[2];
  const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  auto pen = cosmetic_pen(pen_style == PS_INSIDEFRAME ? PS_SOLID : pen_style, brush.lbColor);
  pen->full_style = style;
  pen->extended = true;
  pen->geometric = geometric;
  pen->brush_style = brush.lbStyle;
  pen->brush_hatch = brush.lbStyle == BS_HATCHED ? brush.lbHatch : 0;
  int w = static_cast<int>(std::min<DWORD>(std::max<DWORD>(width, 1), 1u << 20));
  pen->width = geometric ? w : 1;
  pen->logical_width = static_cast<int>(std::min<DWORD>(width, 0x7FFFFFFF));
  if (pen_style == PS_USERSTYLE) {
    pen->dashes.assign(style_lengths, style_lengths + style_count);
    pen->style_entries.assign(style_lengths, style_lengths + style_count);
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
  if (brush.lbStyle == BS_NULL) pen->style = PS_NULL;  // a hollow brush draws nothing
  return add_pen(std::move(pen));
}

HRGN make_rect_region(int left, int top, int right, int bottom) {
  return make_region(region_from_rect(left, top, right, bottom));
}

HRGN make_region(Region region) {
  auto object = std::make_unique<RegionObject>();
  object->region = std::move(region);
  return static_cast<HRGN>(handles::add(Kind::region, std::move(object)));
}

RegionObject* region_object(HRGN handle) {
  return handles::get_as<RegionObject>(handle, Kind::region);
}

}  // namespace zorvic::gdi
