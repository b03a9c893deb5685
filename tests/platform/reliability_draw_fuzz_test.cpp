// Seeded random drawing: at least a million calls of the drawing services
// with arguments from the whole 32-bit range and null, stale, forged and
// wrong-type handles, on contexts whose surfaces are fenced by guard bytes.
// ZORVIC_SEED=n reruns one seed (see support/seed.h), ZORVIC_FUZZ_CALLS=n changes the count and
// ZORVIC_FUZZ_PROFILE=1 prints the calls and time of each operation.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/seed.h"
#include "core/handles.h"
#include "core/surface.h"
#include "gdi/clip.h"
#include "gdi/dc.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace {

using zorvic::Kind;

// Before the first platform call: the one real window below stays in memory,
// on a small screen, so that maximising it keeps drawing cheap.
[[maybe_unused]] const bool headless = [] {
  // The lambda initialises a namespace-scope constant, so these lines run during static
  // initialisation, ahead of main and of any test body. The last argument 1 makes setenv replace
  // values already in the caller's environment, so a developer's own display or screen size cannot
  // change what the run draws.
  setenv("ZORVIC_DISPLAY", "headless", 1);
  setenv("ZORVIC_SCREEN", "160x120", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  return true;
}();

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in its own nested #if because a preprocessor without __has_feature could
// not parse the call, even behind a defined() check on the same line. The constant only adds a
// remark to the printed banner; the number of calls and the checks are the same in both kinds of
// build.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A value that drawing never stores: surface pixels are 0x00RRGGBB, so a
// guard word with a non-zero top byte can only change by a stray write.
constexpr uint32_t kGuard = 0xA5C3E1F7u;
// With 8 on every side a 37x5 surface gets a pitch of 37 + 16 = 53 words and a block of 53 * 21 =
// 1113 words. A write that lands farther out than this border is not seen by damage().
constexpr int kFence = 8;  // guard rows above and below, guard columns left and right

// A surface inside a larger block whose border is guard words.
struct GuardedSurface {
  // The surface points into the block and contexts keep the address of the surface, so an object
  // must stay where it was built: a copy would have its own block but a surface that still points
  // into the old one. Fuzzer therefore holds these through unique_ptr, whose targets do not move
  // when the vector grows.
  GuardedSurface(int w, int h) : width(w), height(h), pitch(w + 2 * kFence) {
    block.assign(static_cast<size_t>(pitch) * (h + 2 * kFence), kGuard);
    // Skips eight whole guard rows and then eight guard columns to reach pixel (0, 0). For the
    // 37x5 surface that is word 8 * 53 + 8 = 432. Because the pitch counts the side columns too,
    // stepping from row to row passes over the right fence of one row and the left fence of the
    // next.
    surface.pixels = block.data() + static_cast<size_t>(kFence) * pitch + kFence;
    surface.width = w;
    surface.height = h;
    surface.pitch = pitch;
    // The block was filled with guard words, whose top byte is not zero, so the pixels have to be
    // cleared here or damage() would report a fresh surface.
    for (int y = 0; y < h; ++y) std::fill(surface.row(y), surface.row(y) + w, 0u);
  }
  // The first damaged word as "where: value", or "" when every guard holds
  // and no pixel inside carries a top byte.
  std::string damage() const {
    // Walks the whole block, fence included, and turns block positions back into surface
    // coordinates by taking off the fence: column 7 of the block is x = -1. The report can so be
    // read directly as how far outside the surface the write went. A wrong colour inside the
    // surface passes, since only the top byte is tested there.
    for (int by = 0; by < height + 2 * kFence; ++by)
      for (int bx = 0; bx < pitch; ++bx) {
        uint32_t v = block[static_cast<size_t>(by) * pitch + bx];
        int x = bx - kFence, y = by - kFence;
        bool inside = x >= 0 && x < width && y >= 0 && y < height;
        if (inside ? (v >> 24) != 0 : v != kGuard) {
          char text[96];
          std::snprintf(text, sizeof text, "%s word at (%d, %d) of a %dx%d surface is 0x%08X",
                        inside ? "pixel" : "guard", x, y, width, height, v);
          return text;
        }
      }
    return "";
  }
  int width, height, pitch;
  std::vector<uint32_t> block;
  zorvic::Surface surface;
};

long calls_from_environment() {
  // Base 0 lets the variable be decimal, octal or hexadecimal, so 0x1000 means 4096. Text that is
  // not a number gives 0; the loop then runs no operation and the test fails on its check that
  // every operation ran.
  if (const char* s = std::getenv("ZORVIC_FUZZ_CALLS")) return std::strtol(s, nullptr, 0);
  return 1'000'000;
}

// Owns the contexts, the pools of created objects and the one random generator from which all
// choices come. A seed repeats a run only while the sequence of draws stays the same: adding a
// draw anywhere shifts all later ones. C++ also leaves open in which order function arguments are
// evaluated, so another compiler may turn the same seed into other calls.
class Fuzzer {
 public:
  // Builds the fixed drawing targets first. The fenced contexts go into window_dcs_ ahead of the
  // real window's, and the destructor relies on that order to match them with guarded_ by index.
  // Each of these contexts is also put into dcs_, the list operations pick from, while window_dcs_
  // serves to recognise the ones that must not be deleted.
  explicit Fuzzer(uint64_t seed) : rng_(seed) {
    static const int sizes[][2] = {{64, 64}, {1, 1}, {37, 5}};
    for (auto& s : sizes) {
      guarded_.push_back(std::make_unique<GuardedSurface>(s[0], s[1]));
      HDC hdc = zorvic::gdi::create_window_dc(nullptr, &guarded_.back()->surface);
      window_dcs_.push_back(hdc);
      dcs_.push_back(hdc);
    }
    // And one real window, whose client surface ShowWindow resizes under
    // the drawing.
    static const bool registered = [] {
      // The class is registered once per process through a static, since several Fuzzer objects
      // are built in one run and registering a class name a second time fails.
      WNDCLASSA wc{};
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "ReliabilityDrawClass";
      return RegisterClassA(&wc) != 0;
    }();
    if (registered)
      window_ = CreateWindowExA(0, "ReliabilityDrawClass", "fuzz", WS_POPUP, 0, 0, 48, 40, nullptr,
                                nullptr, nullptr, nullptr);
    if (HDC hdc = GetDC(window_)) {
      window_dcs_.push_back(hdc);
      dcs_.push_back(hdc);
    }
    text_.resize(kTextBytes);
    // Random bytes, with no terminator guaranteed, so text_ may only be passed to calls that also
    // take a length.
    for (char& c : text_) c = static_cast<char>(rng_());
    // LOGPALETTE already contains one entry, so this leaves room for slightly more than 65536. The
    // entry count of a LOGPALETTE is 16 bits wide, at most 65535, so any count create_palette
    // draws stays within the block.
    palette_block_.resize(sizeof(LOGPALETTE) + 65536 * sizeof(PALETTEENTRY));
    for (auto& b : bits_) b = static_cast<uint8_t>(rng_());
  }

  ~Fuzzer() {
    // Memory contexts first (their selections go back), then the window
    // contexts, then every object that is left.
    for (HDC hdc : dcs_)
      if (!is_window_dc(hdc)) DeleteDC(hdc);
    // The first guarded_.size() entries of window_dcs_ are the fenced contexts; a later one
    // belongs to the real window and goes with DestroyWindow. The surfaces themselves are members
    // and are freed only after this body, so they outlive the contexts that draw into them.
    for (size_t i = 0; i < guarded_.size(); ++i) zorvic::gdi::destroy_window_dc(window_dcs_[i]);
    if (window_) DestroyWindow(window_);
    for (auto* pool : {&pens_, &brushes_, &bitmaps_, &palettes_, &regions_, &fonts_})
      for (HGDIOBJ h : *pool) DeleteObject(h);
  }

  // The first `traced` calls run with a trace sink installed (by default a
  // fiftieth), so that the trace lines of hostile arguments are built too.
  void run(long calls, long traced = -1) {
    // One row of the table: a name for reports, a relative frequency, and a function. The lambdas
    // capture nothing, so they convert to plain function pointers, and since they are written
    // inside a member function they may call the private operations.
    struct Op {
      const char* name;
      int weight;
      void (*fn)(Fuzzer&);
    };
    static const Op ops[] = {
        {"CreateCompatibleDC", 2, [](Fuzzer& f) { f.create_dc(); }},
        {"DeleteDC", 2, [](Fuzzer& f) { f.delete_dc(); }},
        {"GetDeviceCaps", 2, [](Fuzzer& f) { f.device_caps(); }},
        {"GetStockObject", 2, [](Fuzzer& f) { f.stock_object(); }},
        {"SelectObject", 20, [](Fuzzer& f) { f.select_object(); }},
        {"DeleteObject", 8, [](Fuzzer& f) { f.delete_object(); }},
        {"GetObjectType", 2, [](Fuzzer& f) { f.object_type(); }},
        {"GetCurrentObject", 2, [](Fuzzer& f) { f.current_object(); }},
        {"GetObjectA", 2, [](Fuzzer& f) { f.get_object(); }},
        {"CreateCompatibleBitmap", 3, [](Fuzzer& f) { f.compatible_bitmap(); }},
        {"CreateBitmap", 3, [](Fuzzer& f) { f.create_bitmap(); }},
        {"BitBlt", 20, [](Fuzzer& f) { f.bitblt(); }},
        {"CreatePalette", 1, [](Fuzzer& f) { f.create_palette(); }},
        {"SelectPalette", 3, [](Fuzzer& f) { f.select_palette(); }},
        {"RealizePalette", 1, [](Fuzzer& f) { f.realize_palette(); }},
        {"UpdateColors", 1, [](Fuzzer& f) { f.update_colors(); }},
        {"CreateSolidBrush", 3, [](Fuzzer& f) { f.solid_brush(); }},
        {"CreatePatternBrush", 2, [](Fuzzer& f) { f.pattern_brush(); }},
        {"CreateHatchBrush", 2, [](Fuzzer& f) { f.hatch_brush(); }},
        {"CreatePen", 4, [](Fuzzer& f) { f.create_pen(); }},
        {"ExtCreatePen", 4, [](Fuzzer& f) { f.ext_create_pen(); }},
        {"CreateRectRgn", 3, [](Fuzzer& f) { f.create_region(); }},
        {"SelectClipRgn", 6, [](Fuzzer& f) { f.select_clip(); }},
        {"SetTextColor", 3, [](Fuzzer& f) { f.text_color(); }},
        {"GetTextColor", 1, [](Fuzzer& f) { f.get_text_color(); }},
        {"SetBkColor", 3, [](Fuzzer& f) { f.bk_color(); }},
        {"GetBkColor", 1, [](Fuzzer& f) { f.get_bk_color(); }},
        {"SetBkMode", 3, [](Fuzzer& f) { f.bk_mode(); }},
        {"GetBkMode", 1, [](Fuzzer& f) { f.get_bk_mode(); }},
        {"SetROP2", 4, [](Fuzzer& f) { f.rop2(); }},
        {"GetROP2", 1, [](Fuzzer& f) { f.get_rop2(); }},
        {"SetPixel", 30, [](Fuzzer& f) { f.set_pixel(); }},
        {"GetPixel", 10, [](Fuzzer& f) { f.get_pixel(); }},
        {"Polyline", 40, [](Fuzzer& f) { f.polyline(); }},
        {"MoveToEx", 8, [](Fuzzer& f) { f.move_to(); }},
        {"LineTo", 20, [](Fuzzer& f) { f.line_to(); }},
        {"FillRect", 20, [](Fuzzer& f) { f.fill_rect(); }},
        {"Rectangle", 8, [](Fuzzer& f) { f.shape(0); }},
        {"Ellipse", 8, [](Fuzzer& f) { f.shape(1); }},
        {"RoundRect", 8, [](Fuzzer& f) { f.shape(2); }},
        {"CreateFontA", 1, [](Fuzzer& f) { f.create_font(); }},
        {"CreateFontIndirectA", 1, [](Fuzzer& f) { f.create_font_indirect(); }},
        {"TextOutA", 4, [](Fuzzer& f) { f.text_out(); }},
        {"GetTextExtentPoint32A", 2, [](Fuzzer& f) { f.text_extent(); }},
        {"GetTextMetricsA", 1, [](Fuzzer& f) { f.text_metrics(); }},
        {"ShowWindow", 1, [](Fuzzer& f) { f.show_window(); }},
        // Saved states, objects and palettes.
        {"SaveDC", 3, [](Fuzzer& f) { f.save_dc(); }},
        {"RestoreDC", 3, [](Fuzzer& f) { f.restore_dc(); }},
        {"GetObjectW", 1, [](Fuzzer& f) { f.get_object_w(); }},
        {"UnrealizeObject", 1, [](Fuzzer& f) { f.unrealize(); }},
        {"CreatePenIndirect", 2, [](Fuzzer& f) { f.pen_indirect(); }},
        {"palette entries", 3, [](Fuzzer& f) { f.palette_entries(); }},
        {"GetNearestColor", 1, [](Fuzzer& f) { f.nearest(); }},
        // Regions and clipping.
        {"CreateRectRgnIndirect", 2, [](Fuzzer& f) { f.region_indirect(); }},
        {"SetRectRgn", 2, [](Fuzzer& f) { f.set_rect_region(); }},
        {"CombineRgn", 6, [](Fuzzer& f) { f.combine_region(); }},
        {"OffsetRgn", 2, [](Fuzzer& f) { f.offset_region(); }},
        {"region queries", 4, [](Fuzzer& f) { f.region_queries(); }},
        {"GetRegionData", 2, [](Fuzzer& f) { f.region_data(); }},
        {"region painting", 6, [](Fuzzer& f) { f.region_painting(); }},
        {"clip changes", 8, [](Fuzzer& f) { f.clip_changes(); }},
        {"clip queries", 3, [](Fuzzer& f) { f.clip_queries(); }},
        {"update regions", 2, [](Fuzzer& f) { f.update_regions(); }},
        // Shapes and curves.
        {"Polygon", 8, [](Fuzzer& f) { f.polygon(); }},
        {"PolyPolygon", 4, [](Fuzzer& f) { f.poly_polygon(false); }},
        {"PolyPolyline", 4, [](Fuzzer& f) { f.poly_polygon(true); }},
        {"PolylineTo", 4, [](Fuzzer& f) { f.polyline_to(); }},
        {"PolyBezier", 1, [](Fuzzer& f) { f.bezier(); }},
        {"arcs", 1, [](Fuzzer& f) { f.arcs(); }},
        {"AngleArc", 3, [](Fuzzer& f) { f.angle_arc(); }},
        {"shape modes", 3, [](Fuzzer& f) { f.shape_modes(); }},
        // Fills and brushes.
        {"FrameRect", 4, [](Fuzzer& f) { f.frame_rect(); }},
        {"InvertRect", 3, [](Fuzzer& f) { f.invert_rect(); }},
        {"PatBlt", 6, [](Fuzzer& f) { f.pat_blt(); }},
        {"FloodFill", 3, [](Fuzzer& f) { f.flood_fill(); }},
        {"CreateBrushIndirect", 2, [](Fuzzer& f) { f.brush_indirect(); }},
        {"CreateDIBPatternBrushPt", 2, [](Fuzzer& f) { f.dib_pattern_brush(); }},
        {"brush origin and DC colours", 3, [](Fuzzer& f) { f.brush_origin(); }},
        // Bitmaps and DIBs.
        {"CreateBitmapIndirect", 2, [](Fuzzer& f) { f.bitmap_indirect(); }},
        {"Get/SetBitmapBits", 3, [](Fuzzer& f) { f.bitmap_bits(); }},
        {"CreateDIBSection", 3, [](Fuzzer& f) { f.dib_section(); }},
        {"CreateDIBitmap", 2, [](Fuzzer& f) { f.dib_bitmap(); }},
        {"Get/SetDIBits", 4, [](Fuzzer& f) { f.dib_bits(); }},
        {"SetDIBitsToDevice", 3, [](Fuzzer& f) { f.dib_to_device(); }},
        {"DIB colour tables", 2, [](Fuzzer& f) { f.dib_colors(); }},
        {"LoadImage", 1, [](Fuzzer& f) { f.load_image(); }},
        // Stretching and blending.
        {"StretchBlt", 8, [](Fuzzer& f) { f.stretch_blt(); }},
        {"StretchDIBits", 3, [](Fuzzer& f) { f.stretch_dib(); }},
        {"MaskBlt", 3, [](Fuzzer& f) { f.mask_blt(); }},
        {"AlphaBlend", 4, [](Fuzzer& f) { f.alpha_blend(); }},
        {"TransparentBlt", 3, [](Fuzzer& f) { f.transparent_blt(); }},
    };
    // Each operation takes as many slots as its weight, so one uniform draw picks by weight. The
    // weights add up to 420: Polyline with 40 comes up about once in ten operations, and one of
    // weight 1 about 2400 times per million. Changing a weight or the order of the rows changes
    // what every seed does.
    std::vector<int> wheel;
    for (size_t i = 0; i < std::size(ops); ++i)
      for (int w = 0; w < ops[i].weight; ++w) wheel.push_back(static_cast<int>(i));
    counts_.assign(std::size(ops), 0);
    names_.clear();
    // fail() looks up the current operation here, so the names must be in place before the first
    // operation runs.
    for (const Op& op : ops) names_.push_back(op.name);

    // ZORVIC_FUZZ_PROFILE=1 prints where the time went.
    const bool profile = std::getenv("ZORVIC_FUZZ_PROFILE") != nullptr;
    std::vector<double> seconds(std::size(ops), 0.0);
    // A run of 1,000,000 calls traces the first 20,000 by default. Passing 0 means no traced
    // operation at all, because the sink is taken out again before the first one starts.
    if (traced < 0) traced = calls / 50;
    long lines = 0;
    // The sink refers to the local counter, so it must not stay installed once run() returns. It
    // is put back in one of two places: inside the loop when the traced share is used up, or after
    // the loop when everything was traced or a failure ended the run early.
    zorvic::trace::Sink previous = zorvic::trace::set_sink([&lines](std::string_view) { ++lines; });
    while (calls_ < calls) {
      if (calls_ >= traced && zorvic::trace::active()) zorvic::trace::set_sink(previous);
      int i = wheel[rng_() % wheel.size()];
      // Set before the operation runs, so that a failure reported from inside it carries its name.
      last_ = i;
      if (profile) {
        auto t0 = std::chrono::steady_clock::now();
        ops[i].fn(*this);
        seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      } else {
        ops[i].fn(*this);
      }
      ++counts_[i];
      // A check reads all 7802 words of the three blocks (80 * 80, 17 * 17 and 53 * 21), too much
      // to do after each operation, so it comes every 1024. A stray write may thus be up to 1023
      // operations older than the one its message names. Failures found by the operations
      // themselves also end the loop only here.
      if ((++ops_ & 1023) == 0) {
        check_guards();
        if (!failure_.empty()) break;
        // Guards against a run that only seems to be traced: after 1024 operations with a sink in
        // place, at least one line must have reached it.
        if (zorvic::trace::active() && lines == 0) fail("the trace sink saw no line");
      }
    }
    if (zorvic::trace::active()) zorvic::trace::set_sink(previous);
    // Covers the operations since the last full group of 1024.
    check_guards();
    if (profile)
      for (size_t i = 0; i < std::size(ops); ++i)
        std::printf("  %-24s %9ld calls %8.3f s\n", ops[i].name, counts_[i], seconds[i]);
  }

  long calls() const { return calls_; }
  const std::string& failure() const { return failure_; }
  // Every pixel of the fenced surfaces, guards included.
  std::vector<uint32_t> pixels() const {
    // Surfaces are joined in the order they were made, so the results of two runs can be compared
    // index by index. The real window's pixels are not part of it.
    std::vector<uint32_t> all;
    for (const auto& g : guarded_) all.insert(all.end(), g->block.begin(), g->block.end());
    return all;
  }
  const std::vector<long>& counts() const { return counts_; }
  const std::vector<const char*>& names() const { return names_; }

 private:
  static constexpr int kTextBytes = 300;
  static constexpr int kPoints = 80;  // more than the 64 points a trace line shows
  static constexpr int kPool = 24;    // live objects of one kind kept at most

  // ---- values --------------------------------------------------------------

  uint32_t u32() { return static_cast<uint32_t>(rng_()); }
  // A number from 0 to n - 1; n must be above zero, as zero would divide by zero. Used as a
  // condition it is true n - 1 times out of n: below(4) ? a : b takes a three times in four, and
  // !below(10) is true once in ten. Most odds in this class are written this way.
  int below(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
  // Both ends are included, so between(-1, 9) has eleven outcomes. The span hi - lo + 1 has to fit
  // an int, which rules out asking for the whole 32-bit range here; any_int() does that with
  // u32().
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }

  // Any 32-bit value, weighted towards the edges and the surfaces' range.
  int any_int() {
    // Out of ten draws two take a value from this table, four a place near the surfaces, one a
    // wider range, one each a value close to either end of int, and one any bit pattern. Sums of
    // coordinate and size thus overflow often in code that adds them as plain ints.
    static const int edges[] = {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, 0,     1,
                                -1,      2,           -2,      32767,       32768, -32768,
                                65535,   65536,       1 << 30, -(1 << 30)};
    switch (below(10)) {
      case 0:
      case 1:
        return edges[below(static_cast<int>(std::size(edges)))];
      case 2:
      case 3:
      case 4:
      case 5:
        return between(-16, 80);
      case 6:
        return between(-70000, 70000);
      case 7:
        return INT_MAX - below(100);
      case 8:
        return INT_MIN + below(100);
      default:
        return static_cast<int>(u32());
    }
  }
  // A coordinate: mostly on or near the surfaces, often anywhere.
  int coord() { return below(4) ? between(-10, 75) : any_int(); }

  COLORREF color() {
    switch (below(6)) {
      case 0:
        return u32();
      case 1:
        // A palette index is mostly below 300, which covers the 256 entries of a usual palette and
        // some indices past its end; a third of the time it is any 16-bit number.
        return PALETTEINDEX(below(3) ? below(300) : below(65536));
      case 2:
        return PALETTERGB(u32() & 0xFF, u32() & 0xFF, u32() & 0xFF);
      case 3:
        return CLR_INVALID;
      default:
        return u32() & 0x00FFFFFF;
    }
  }

  // ---- handles -------------------------------------------------------------

  static bool in(const std::vector<HDC>& v, HDC h) {
    return std::find(v.begin(), v.end(), h) != v.end();
  }
  bool is_window_dc(HDC h) const { return in(window_dcs_, h); }

  template <typename H>
  static H pick_from(std::vector<H>& pool, std::mt19937_64& rng) {
    // An empty pool gives null and uses no random number. The result depends on what earlier calls
    // created, so a change in what the platform accepts also changes the later course of a seed.
    return pool.empty() ? nullptr : pool[rng() % pool.size()];
  }

  void* forged() {
    // The values are picked so that handles are tested at full pointer width. In case 4 the low
    // half is just 1, so a lookup that dropped the upper 32 bits would take it for a small handle.
    // The mask with UINTPTR_MAX keeps the constant valid where pointers have 32 bits.
    switch (below(6)) {
      case 0:
        return reinterpret_cast<void*>(static_cast<uintptr_t>(u32()));
      case 1:
        return reinterpret_cast<void*>(static_cast<uintptr_t>(below(0x20000)));
      case 2:
        return reinterpret_cast<void*>(~uintptr_t{0});
      case 3:
        return reinterpret_cast<void*>(static_cast<uintptr_t>(0xFFFFFFFFu));
      case 4:
        return reinterpret_cast<void*>(uintptr_t{0xDEADBEEF00000001ull & UINTPTR_MAX});
      default:
        return this;  // an address, never a handle
    }
  }

  // A handle that names no live object: null, a retired one or a forged value.
  void* bad_handle() {
    // Callers do not take the result as dead on trust. A random value can happen to equal a live
    // handle, so the checks ask live() or get_dc() about the handle they actually got.
    switch (below(3)) {
      case 0:
        return nullptr;
      case 1:
        if (!stale_.empty()) return stale_[below(static_cast<int>(stale_.size()))];
        return nullptr;
      default:
        return forged();
    }
  }

  // Any live object of any kind (contexts and stock objects included).
  void* any_live() {
    // Can still return null, when the chosen pool is empty. Its users therefore look at whether
    // the handle is live before they judge the answer of a call.
    switch (below(8)) {
      case 0:
        return pick_from(dcs_, rng_);
      case 1:
        return pick_from(pens_, rng_);
      case 2:
        return pick_from(brushes_, rng_);
      case 3:
        return pick_from(bitmaps_, rng_);
      case 4:
        return pick_from(palettes_, rng_);
      case 5:
        return pick_from(regions_, rng_);
      case 6:
        return pick_from(fonts_, rng_);
      default:
        return GetStockObject(below(20));
    }
  }

  // Mostly a live handle of the wanted pool; sometimes a bad or wrong one.
  template <typename H>
  H handle_from(std::vector<H>& pool) {
    // Of sixteen draws one is a bad handle, one a live handle of whatever kind, and fourteen come
    // from the wanted pool. While that pool is empty, as at the start of a run, any live handle
    // stands in, so wrong-kind handles are far more common early on.
    int r = below(16);
    if (r == 0) return static_cast<H>(bad_handle());
    if (r == 1) return static_cast<H>(any_live());
    H h = pick_from(pool, rng_);
    return h ? h : static_cast<H>(any_live());
  }
  HDC dc() { return handle_from(dcs_); }

  bool live(const void* h) const { return zorvic::handles::kind_of(h) != Kind::none; }

  void retire(void* h) {
    if (!h) return;
    // At most 32 dead handles are remembered; after that a new one replaces a random old one. Old
    // and fresh ones stay mixed, which matters because a freshly freed handle and one freed long
    // ago may take different paths in a handle table.
    if (stale_.size() < 32)
      stale_.push_back(h);
    else
      stale_[rng_() % stale_.size()] = h;
  }

  // Takes ownership of a created object; null, from a refused creation, is ignored. The limit is
  // soft: past 24 one member is picked at random, possibly the new one, and if DeleteObject
  // refuses it the pool just stays larger until a later call. The delete counts as a platform call
  // either way.
  void keep(std::vector<HGDIOBJ>& pool, HGDIOBJ h) {
    if (!h) return;
    pool.push_back(h);
    if (static_cast<int>(pool.size()) > kPool) {
      // Too many: delete one at random (a selected bitmap or palette stays).
      size_t i = rng_() % pool.size();
      HGDIOBJ victim = pool[i];
      if (DeleteObject(victim)) {
        pool.erase(pool.begin() + static_cast<ptrdiff_t>(i));
        retire(victim);
      }
      ++calls_;
    }
  }

  // ---- checks --------------------------------------------------------------

  void fail(const std::string& what) {
    // Only the first failure is kept, since later ones are often its consequences. Nothing stops
    // here: the caller goes on, and run() leaves its loop at the next group of 1024 operations.
    if (failure_.empty())
      failure_ = what + " (after " + std::to_string(calls_) + " calls; last operation " +
                 names_[last_] + ")";
  }

  void check_guards() {
    for (auto& g : guarded_) {
      std::string d = g->damage();
      if (!d.empty()) fail(d);
    }
  }

  // Whether SetPixel may draw at (x, y) in a context: inside its surface and
  // its clip region.
  bool drawable(HDC hdc, int x, int y) {
    zorvic::gdi::DeviceContext* d = zorvic::gdi::get_dc(hdc);
    // get_dc() gives null for anything that is not a context, so a bad handle means not drawable
    // and the clip test is not reached.
    return d && zorvic::gdi::clip_contains(*d, x, y);
  }

  // ---- operations ----------------------------------------------------------

  void create_dc() {
    HDC from = below(3) ? dc() : static_cast<HDC>(bad_handle());
    // Null counts as a good source, because CreateCompatibleDC accepts it and makes a context for
    // the screen. The answer is taken before the call so that it describes the handle as it was
    // passed in.
    bool from_ok = !from || zorvic::gdi::get_dc(from);
    HDC made = CreateCompatibleDC(from);
    ++calls_;
    if (!from_ok && made) fail("CreateCompatibleDC made a context from a bad handle");
    if (made) {
      // The limit of ten includes the window contexts, which are in dcs_ from the start. A surplus
      // context is deleted at once and its handle remembered, which gives the run a steady supply
      // of stale context handles.
      if (dcs_.size() >= 10) {
        DeleteDC(made);
        ++calls_;
        retire(made);
      } else {
        dcs_.push_back(made);
      }
    }
  }

  void delete_dc() {
    HDC h = dc();
    bool window = is_window_dc(h);
    BOOL ok = DeleteDC(h);
    ++calls_;
    // Window contexts have to survive the whole run: the destructor hands the fenced ones to
    // destroy_window_dc, and the guard checks only mean something while drawing still goes to
    // those surfaces.
    if (window && ok) fail("DeleteDC deleted a window's context");
    if (ok) {
      dcs_.erase(std::remove(dcs_.begin(), dcs_.end(), h), dcs_.end());
      retire(h);
    }
  }

  void device_caps() {
    HDC h = dc();
    int v = GetDeviceCaps(h, below(2) ? below(120) : any_int());
    ++calls_;
    if (!zorvic::gdi::get_dc(h) && v != 0) fail("GetDeviceCaps answered for a bad context");
  }

  void stock_object() {
    HGDIOBJ h = GetStockObject(below(3) ? below(22) : any_int());
    ++calls_;
    if (h && !live(h)) fail("GetStockObject gave a dead handle");
  }

  void select_object() {
    HDC h = dc();
    HGDIOBJ object;
    switch (below(7)) {
      case 0:
        object = handle_from(pens_);
        break;
      case 1:
        object = handle_from(brushes_);
        break;
      case 2:
        object = handle_from(bitmaps_);
        break;
      case 3:
        object = handle_from(regions_);
        break;
      case 4:
        object = handle_from(fonts_);
        break;
      case 5:
        object = GetStockObject(below(20));
        break;
      default:
        object = bad_handle();
        break;
    }
    // Asked before the call, so the check is about the context as it was handed over. The three
    // checks below look for an answer where there must be none; a null answer is accepted in every
    // case, since a refusal can be legitimate.
    bool good_dc = zorvic::gdi::get_dc(h) != nullptr;
    HGDIOBJ previous = SelectObject(h, object);
    ++calls_;
    if (!good_dc && previous) fail("SelectObject answered for a bad context");
    if (!live(object) && previous) fail("SelectObject took a dead object");
    // A window's context draws into the window's own surface, so selecting a bitmap there must be
    // refused. Were it accepted, drawing meant for a fenced surface would go to the bitmap and the
    // guards would watch nothing.
    if (is_window_dc(h) && zorvic::handles::kind_of(object) == Kind::bitmap && previous)
      fail("SelectObject put a bitmap into a window's context");
  }

  void delete_object() {
    HGDIOBJ h;
    std::vector<HGDIOBJ>* pool = nullptr;
    switch (below(8)) {
      case 0:
        pool = &pens_;
        break;
      case 1:
        pool = &brushes_;
        break;
      case 2:
        pool = &bitmaps_;
        break;
      case 3:
        pool = &palettes_;
        break;
      case 4:
        pool = &regions_;
        break;
      case 5:
        pool = &fonts_;
        break;
      default:
        break;
    }
    h = pool ? handle_from(*pool) : (below(2) ? bad_handle() : any_live());
    // Both facts must be read before the delete, because after a successful one the handle no
    // longer has a kind.
    bool was_live = live(h);
    Kind kind = zorvic::handles::kind_of(h);
    BOOL ok = DeleteObject(h);
    ++calls_;
    if (!was_live && ok) fail("DeleteObject succeeded on a dead handle");
    if ((kind == Kind::dc || kind == Kind::window) && ok) fail("DeleteObject deleted a context");
    if (ok) {
      // All six pools are searched, not only the one drawn from, because handle_from() sometimes
      // returns an object of another kind. A handle left in a pool after its deletion would be
      // offered as live later and deleted again by the destructor. A stock object is in no pool,
      // so a success on one changes nothing here.
      for (auto* p : {&pens_, &brushes_, &bitmaps_, &palettes_, &regions_, &fonts_}) {
        auto it = std::find(p->begin(), p->end(), h);
        if (it != p->end()) {
          p->erase(it);
          retire(h);
        }
      }
    }
  }

  void object_type() {
    void* h = below(2) ? any_live() : bad_handle();
    bool was_live = live(h);
    DWORD t = GetObjectType(h);
    ++calls_;
    // The type must be zero exactly when the handle is dead, so both directions are checked. A
    // null from any_live() counts as dead and is covered by the first line.
    if (!was_live && t != 0) fail("GetObjectType typed a dead handle");
    if (was_live && t == 0) fail("GetObjectType did not type a live handle");
  }

  void current_object() {
    HDC h = dc();
    HGDIOBJ o = GetCurrentObject(h, below(2) ? static_cast<UINT>(below(14)) : u32());
    ++calls_;
    if (o && !live(o)) fail("GetCurrentObject gave a dead object");
  }

  // The size given never claims more than the buffer holds (a negative or
  // zero one is hostile); without a buffer the call tells the size a record
  // needs, at most a DIBSECTION's or an EXTLOGPEN's of 16 style entries.
  void get_object() {
    constexpr int kBuffer = 256;
    alignas(8) unsigned char buffer[kBuffer];
    void* h = below(3) ? any_live() : bad_handle();
    int size = below(2) ? below(kBuffer + 1) : any_int();
    // Only the upper side is cut: a size of 5000 becomes 256, while -3 or 0 goes to the platform
    // as it is.
    if (size > kBuffer) size = kBuffer;
    int n = GetObjectA(h, size, below(5) ? buffer : nullptr);
    ++calls_;
    if (n < 0 || n > kBuffer) fail("GetObjectA reported " + std::to_string(n) + " bytes");
  }

  // A bitmap side: mostly small, sometimes anything.  Requests of more than
  // a million pixels are cut down by the test, only to keep the run fast:
  // the platform's own size limit (512 MiB) is what guards memory.
  void bitmap_size(int& w, int& h) {
    w = below(3) ? between(-2, 70) : any_int();
    h = below(3) ? between(-2, 70) : any_int();
    if (w > 0 && h > 0 && w <= 32767 && h <= 32767 && static_cast<long long>(w) * h > (1 << 20)) {
      // A request for 2000 x 3000 pixels becomes 977 x 953. Each side ends between 1 and 1024, so
      // the product is at most 1,048,576. Negative and zero sides, and those above 32767, pass
      // unchanged for the platform to deal with.
      w = 1 + w % 1024;
      h = 1 + h % 1024;
    }
  }

  void compatible_bitmap() {
    int w, h;
    bitmap_size(w, h);
    HBITMAP b = CreateCompatibleBitmap(dc(), w, h);
    ++calls_;
    keep(bitmaps_, b);
  }

  void create_bitmap() {
    int w, h;
    bitmap_size(w, h);
    UINT planes = below(8) ? 1 : u32();
    UINT bpp = below(4) ? (below(2) ? 1 : 32) : static_cast<UINT>(below(3) ? below(40) : u32());
    // Bits only when the block below holds the whole bitmap.
    bool fits = w > 0 && h > 0 && w <= 64 && h <= 64;
    const void* bits = fits && below(2) ? bits_ : nullptr;
    HBITMAP b = CreateBitmap(w, h, planes, bpp, bits);
    ++calls_;
    keep(bitmaps_, b);
  }

  void bitblt() {
    static const DWORD rops[] = {SRCCOPY,   SRCPAINT,  SRCAND,    SRCINVERT, PATCOPY,   PATINVERT,
                                 DSTINVERT, BLACKNESS, WHITENESS, 0,         0xFFFFFFFF};
    DWORD rop = below(3) ? rops[below(static_cast<int>(std::size(rops)))] : u32();
    // Source and destination are drawn separately, so the same context often serves as both with
    // overlapping rectangles, and negative extents are as common as positive ones.
    BitBlt(dc(), coord(), coord(), below(3) ? between(-80, 80) : any_int(),
           below(3) ? between(-80, 80) : any_int(), dc(), coord(), coord(), rop);
    ++calls_;
  }

  void create_palette() {
    auto* lp = reinterpret_cast<LOGPALETTE*>(palette_block_.data());
    lp->palVersion = static_cast<WORD>(below(2) ? 0x300 : u32());
    lp->palNumEntries = static_cast<WORD>(below(4) ? below(300) : u32());
    // Only every seventh entry is written anew, to keep creation cheap. The ones between hold what
    // earlier calls left, including what palette_entries() read into the same block.
    for (int i = 0; i < lp->palNumEntries; i += 7) {
      uint32_t v = u32();
      std::memcpy(&lp->palPalEntry[i], &v, 4);
    }
    HPALETTE p = CreatePalette(below(10) ? lp : nullptr);
    ++calls_;
    keep(palettes_, p);
  }

  void select_palette() {
    // Half of the calls select the default palette, which releases whatever palette was selected
    // before and so lets it be deleted when its pool is full.
    HPALETTE p = below(2) ? static_cast<HPALETTE>(handle_from(palettes_))
                          : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    SelectPalette(dc(), p, below(2));
    ++calls_;
  }

  void realize_palette() {
    RealizePalette(dc());
    ++calls_;
  }

  void update_colors() {
    UpdateColors(dc());
    ++calls_;
  }

  void solid_brush() {
    keep(brushes_, CreateSolidBrush(color()));
    ++calls_;
  }

  void pattern_brush() {
    HBITMAP b = static_cast<HBITMAP>(handle_from(bitmaps_));
    keep(brushes_, CreatePatternBrush(b));
    ++calls_;
  }

  void hatch_brush() {
    keep(brushes_, CreateHatchBrush(below(3) ? between(-1, 7) : any_int(), color()));
    ++calls_;
  }

  // A box mostly on or near the surfaces, sometimes of any size: a shape
  // with corners far outside must cost no more than its visible part.
  void shape(int which) {
    const int left = coord(), top = coord();
    const int right = below(4) ? coord() : any_int();
    const int bottom = below(4) ? coord() : any_int();
    HDC h = dc();
    BOOL ok;
    if (which == 0) {
      ok = Rectangle(h, left, top, right, bottom);
    } else if (which == 1) {
      ok = Ellipse(h, left, top, right, bottom);
    } else {
      const int w = below(3) ? between(-4, 40) : any_int();
      ok = RoundRect(h, left, top, right, bottom, w, below(3) ? between(-4, 40) : any_int());
    }
    ++calls_;
    if (ok && !zorvic::gdi::get_dc(h)) fail("a shape was drawn into a bad context");
  }

  void create_pen() {
    int style = below(3) ? between(-1, 9) : any_int();
    int width = below(2) ? between(-2, 40) : any_int();
    keep(pens_, CreatePen(style, width, color()));
    ++calls_;
  }

  void ext_create_pen() {
    static const DWORD types[] = {PS_COSMETIC, PS_GEOMETRIC};
    static const DWORD caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
    static const DWORD joins[] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER};
    // Three styles in four are put together from legal parts, with line style numbers 0 to 8, so
    // that many calls get past the first checks and reach the code that builds the pen. The rest
    // are arbitrary bits.
    DWORD style =
        below(4)
            ? (types[below(2)] | caps[below(3)] | joins[below(3)] | static_cast<DWORD>(below(9)))
            : u32();
    DWORD width = below(3) ? static_cast<DWORD>(between(0, 70)) : u32();
    // The brush style stays within 0 to 4. BS_DIBPATTERNPT is 6 and takes the last field as an
    // address to read from, but here that field is a random number.
    LOGBRUSH brush{static_cast<UINT>(below(4) ? BS_SOLID : below(5)), color(),
                   static_cast<ULONG_PTR>(u32())};
    // The array holds as many lengths as a count up to kPoints claims; a
    // larger count is refused before anything is read.
    DWORD lengths[kPoints];
    for (DWORD& l : lengths) l = below(3) ? static_cast<DWORD>(below(12)) : u32();
    // Counts are 0 to 17, 0 to 80, or at least 65536 through the added bit. The gap is intended: a
    // count of 100, say, could pass for plausible while the array holds only 80 lengths.
    DWORD count = below(3) ? static_cast<DWORD>(below(18))
                           : (below(2) ? static_cast<DWORD>(below(kPoints + 1)) : u32() | 0x10000u);
    keep(pens_, ExtCreatePen(style, width, below(10) ? &brush : nullptr, count,
                             below(10) ? lengths : nullptr));
    ++calls_;
  }

  void create_region() {
    keep(regions_, CreateRectRgn(coord(), coord(), coord(), coord()));
    ++calls_;
  }

  void select_clip() {
    // One call in four passes null, which lifts the clip. Regions are random, so many leave a
    // context with little or no visible area, and without this reset later drawing would mostly be
    // clipped away.
    HRGN r = below(4) ? static_cast<HRGN>(handle_from(regions_)) : nullptr;
    SelectClipRgn(dc(), r);
    ++calls_;
  }

  void text_color() {
    SetTextColor(dc(), color());
    ++calls_;
  }
  void get_text_color() {
    GetTextColor(dc());
    ++calls_;
  }
  void bk_color() {
    SetBkColor(dc(), color());
    ++calls_;
  }
  void get_bk_color() {
    GetBkColor(dc());
    ++calls_;
  }
  void bk_mode() {
    // The near range steps just over both ends of the legal modes, 1 and 2. rop2() does the same
    // with -1 to 18 around the legal 1 to 16.
    SetBkMode(dc(), below(2) ? between(-1, 3) : any_int());
    ++calls_;
  }
  void get_bk_mode() {
    GetBkMode(dc());
    ++calls_;
  }
  void rop2() {
    SetROP2(dc(), below(2) ? between(-1, 18) : any_int());
    ++calls_;
  }
  void get_rop2() {
    GetROP2(dc());
    ++calls_;
  }

  void set_pixel() {
    HDC h = dc();
    int x = coord(), y = coord();
    // Predicted before the call and then compared with the answer: SetPixel has to return a colour
    // exactly where the pixel is drawable and CLR_INVALID everywhere else. A bad context counts as
    // not drawable and so must be refused.
    bool inside = drawable(h, x, y);
    COLORREF c = color();
    COLORREF set = SetPixel(h, x, y, c);
    ++calls_;
    if (inside == (set == CLR_INVALID))
      fail("SetPixel at (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
           (inside ? "refused a pixel inside" : "claimed a pixel outside") + " its context");
    if (set != CLR_INVALID) {
      // The read is compared with the colour SetPixel returned, not with the one asked for, since
      // a bitmap of low depth or a palette colour is stored as something else. Reading the same
      // place through the same context must then give the identical value.
      COLORREF got = GetPixel(h, x, y);
      ++calls_;
      if (got != set) fail("GetPixel did not read back what SetPixel reported");
    }
  }

  void get_pixel() {
    HDC h = dc();
    int x = coord(), y = coord();
    bool inside = drawable(h, x, y);
    COLORREF got = GetPixel(h, x, y);
    ++calls_;
    if (!inside && got != CLR_INVALID) fail("GetPixel read outside its context");
    // Catches two faults at once: a surface word returned with stray upper bits, and CLR_INVALID
    // for a pixel that is inside.
    if (inside && (got >> 24) != 0) fail("GetPixel gave a colour with a top byte");
  }

  void polyline() {
    POINT points[kPoints];
    int n = below(8) ? between(0, 6) : between(0, kPoints);
    // Lines stay near each other or jump across the whole range.
    bool near = below(2);
    for (int i = 0; i < kPoints; ++i) {
      points[i].x = near ? coord() : any_int();
      points[i].y = near ? coord() : any_int();
    }
    // Nine counts in ten are sensible. The rest are half any value reduced to -80 to 80 and half
    // between 0 and -999. All 80 points are filled whatever the count, so no legal count reads an
    // unset one.
    int count = below(10) ? n : (below(2) ? any_int() % (kPoints + 1) : -below(1000));
    if (count > kPoints) count = kPoints;  // never more points than the array holds
    BOOL ok = Polyline(dc(), below(20) ? points : nullptr, count);
    ++calls_;
    // A line needs two points, so success with fewer means that the count was not checked.
    if (ok && count < 2) fail("Polyline drew " + std::to_string(count) + " points");
  }

  void move_to() {
    POINT previous;
    MoveToEx(dc(), coord(), coord(), below(2) ? &previous : nullptr);
    ++calls_;
  }

  void line_to() {
    LineTo(dc(), below(3) ? coord() : any_int(), below(3) ? coord() : any_int());
    ++calls_;
  }

  void fill_rect() {
    RECT r{coord(), coord(), coord(), coord()};
    // Stock numbers 0 to 5 are the stock brushes, the null brush among them. The corners of the
    // rectangle are unordered, so empty and inverted rectangles are common.
    HBRUSH b = below(3) ? static_cast<HBRUSH>(handle_from(brushes_))
                        : static_cast<HBRUSH>(GetStockObject(below(6)));
    FillRect(dc(), below(20) ? &r : nullptr, b);
    ++calls_;
  }

  // Font heights and widths: mostly text sizes, sometimes anything (the
  // platform clamps realised sizes).
  int font_side() { return below(4) ? between(-40, 60) : any_int(); }

  void create_font() {
    static const char* const faces[] = {"Arial", "Courier New",         "Times New Roman",
                                        "",      "no such face at all", "Symbol"};
    const char* face = below(8) ? faces[below(static_cast<int>(std::size(faces)))] : nullptr;
    char long_face[64];
    // A name of 63 letters, where a LOGFONT has room for 32 characters with the terminator, so it
    // must be cut or refused. It replaces the chosen face once in ten calls.
    std::memset(long_face, 'x', sizeof long_face - 1);
    long_face[sizeof long_face - 1] = '\0';
    if (!below(10)) face = long_face;
    HFONT f = CreateFontA(font_side(), font_side(), below(2) ? below(3600) : any_int(), any_int(),
                          below(2) ? below(1000) : any_int(), u32() & 1, u32() & 1, u32() & 1,
                          below(2) ? 0 : u32(), u32(), u32(), u32(), u32(), face);
    ++calls_;
    keep(fonts_, f);
  }

  void create_font_indirect() {
    LOGFONTA lf;
    for (size_t i = 0; i < sizeof lf; ++i) reinterpret_cast<unsigned char*>(&lf)[i] = u32() & 0xFF;
    lf.lfHeight = font_side();
    lf.lfWidth = font_side();
    if (below(2)) lf.lfFaceName[below(LF_FACESIZE)] = '\0';  // else unterminated
    HFONT f = CreateFontIndirectA(below(20) ? &lf : nullptr);
    ++calls_;
    keep(fonts_, f);
  }

  void text_out() {
    int length = below(4) ? between(0, 12) : (below(2) ? between(-5, kTextBytes) : -below(100000));
    const char* text = below(20) ? text_.data() + below(16) : nullptr;
    // The text may start up to 15 bytes into the block of 300, so 284 is the longest run that
    // always fits: 15 + 284 = 299. Negative lengths are left alone.
    if (text && length > kTextBytes - 16) length = kTextBytes - 16;
    TextOutA(dc(), coord(), coord(), text, length);
    ++calls_;
  }

  // Maximised, normal or hidden: the window's client surface is made anew
  // at its new size while its context keeps drawing.
  void show_window() {
    static const int commands[] = {SW_SHOWMAXIMIZED, SW_SHOWNORMAL, SW_HIDE, SW_SHOW};
    ShowWindow(window_, below(8) ? commands[below(4)] : any_int());
    ++calls_;
    RECT client{};
    GetClientRect(window_, &client);
    ++calls_;
    // Looks the context up again after the change and compares its surface with the client area. A
    // context left on the old surface would draw with outdated bounds, which the guards cannot
    // show because this window has no fence.
    zorvic::gdi::DeviceContext* d = zorvic::gdi::get_dc(GetDC(window_));
    ++calls_;
    if (!d || !d->surface || d->surface->width != client.right ||
        d->surface->height != client.bottom)
      fail("the window's context does not draw into its resized client area");
  }

  void text_extent() {
    SIZE size;
    int length = below(2) ? between(-3, 40) : -below(100000);
    GetTextExtentPoint32A(dc(), below(20) ? text_.data() : nullptr, length,
                          below(10) ? &size : nullptr);
    ++calls_;
  }

  void text_metrics() {
    TEXTMETRICA metrics;
    HDC h = dc();
    BOOL ok = GetTextMetricsA(h, below(10) ? &metrics : nullptr);
    ++calls_;
    if (ok && !zorvic::gdi::get_dc(h)) fail("GetTextMetricsA answered for a bad context");
  }

  // ---- saved states, objects, palettes -------------------------------------

  void save_dc() {
    HDC h = dc();
    int level = SaveDC(h);
    ++calls_;
    if (level != 0 && !zorvic::gdi::get_dc(h)) fail("SaveDC saved a bad context");
    // Keep the stacks short: states are restored as often as saved.
    if (level > 40) {
      // A positive level counts from the bottom of the stack, so restoring level 1 returns to the
      // first saved state and drops all the others in one call.
      RestoreDC(h, 1);
      ++calls_;
    }
  }

  void restore_dc() {
    HDC h = dc();
    int level = below(3) ? between(-4, 6) : any_int();
    BOOL ok = RestoreDC(h, level);
    ++calls_;
    if (ok && !zorvic::gdi::get_dc(h)) fail("RestoreDC restored a bad context");
    // Positive levels are absolute and negative ones count back from the newest state, -1 being
    // the last saved. Zero names no state in either scheme and must fail.
    if (ok && level == 0) fail("RestoreDC restored level 0");
  }

  void get_object_w() {
    constexpr int kBuffer = 256;
    alignas(8) unsigned char buffer[kBuffer];
    void* h = below(3) ? any_live() : bad_handle();
    int size = below(2) ? below(kBuffer + 1) : any_int();
    if (size > kBuffer) size = kBuffer;
    int n = GetObjectW(h, size, below(5) ? buffer : nullptr);
    ++calls_;
    if (n < 0 || n > kBuffer) fail("GetObjectW reported " + std::to_string(n) + " bytes");
  }

  void unrealize() {
    UnrealizeObject(below(3) ? any_live() : bad_handle());
    ++calls_;
  }

  void pen_indirect() {
    LOGPEN pen{static_cast<UINT>(below(3) ? between(-1, 9) : any_int()),
               {below(2) ? between(-2, 40) : any_int(), any_int()},
               color()};
    keep(pens_, CreatePenIndirect(below(10) ? &pen : nullptr));
    ++calls_;
  }

  // Entries of a palette, read and written through a block of 65536 of
  // them: a count beyond the block goes with no block.
  void palette_entries() {
    HPALETTE p =
        static_cast<HPALETTE>(below(4) ? handle_from(palettes_) : GetStockObject(DEFAULT_PALETTE));
    UINT start = below(3) ? static_cast<UINT>(below(300)) : u32();
    UINT count = below(3) ? static_cast<UINT>(below(300)) : u32();
    auto* entries = reinterpret_cast<LOGPALETTE*>(palette_block_.data())->palPalEntry;
    // The limit matches the entries in the block, whatever start is: the block receives or
    // supplies entries from its own beginning, and start only applies to the palette. A start near
    // the top of the range together with a large count makes their sum wrap.
    PALETTEENTRY* block = count <= 65536 && below(6) ? entries : nullptr;
    switch (below(5)) {
      case 0:
        GetPaletteEntries(p, start, count, block);
        break;
      case 1:
        SetPaletteEntries(p, start, count, block);
        break;
      case 2:
        AnimatePalette(p, start, count, block);
        break;
      case 3:
        ResizePalette(p, below(3) ? static_cast<UINT>(below(1100)) : u32());
        break;
      default:
        GetSystemPaletteEntries(dc(), start, count, block);
        break;
    }
    ++calls_;
  }

  void nearest() {
    if (below(2))
      GetNearestColor(dc(), color());
    else
      GetNearestPaletteIndex(static_cast<HPALETTE>(handle_from(palettes_)), color());
    ++calls_;
  }

  // ---- regions and clipping ------------------------------------------------

  HRGN region() { return static_cast<HRGN>(handle_from(regions_)); }
  RECT rect() { return RECT{coord(), coord(), coord(), coord()}; }
  RECT any_rect() { return RECT{any_int(), any_int(), any_int(), any_int()}; }

  void region_indirect() {
    RECT r = below(4) ? rect() : any_rect();
    keep(regions_, CreateRectRgnIndirect(below(10) ? &r : nullptr));
    ++calls_;
  }

  void set_rect_region() {
    RECT r = below(4) ? rect() : any_rect();
    SetRectRgn(region(), r.left, r.top, r.right, r.bottom);
    ++calls_;
  }

  // Any combination, the destination often one of the sources.
  void combine_region() {
    HRGN a = region(), b = region();
    // The destination is the first source at least a quarter of the time, so the result has to be
    // built without destroying an operand that is still being read.
    HRGN dest = below(4) ? region() : a;
    int mode = below(6) ? between(1, 5) : any_int();
    int kind = CombineRgn(dest, a, b, mode);
    ++calls_;
    // The region calls answer 0 for an error, 1 for an empty region, 2 for a single rectangle and
    // 3 for anything more complex.
    if (kind < 0 || kind > 3) fail("CombineRgn gave " + std::to_string(kind));
    if (kind != 0 && !live(dest)) fail("CombineRgn combined into a dead region");
  }

  void offset_region() {
    OffsetRgn(region(), below(2) ? between(-80, 80) : any_int(),
              below(2) ? between(-80, 80) : any_int());
    ++calls_;
  }

  void region_queries() {
    HRGN r = region();
    RECT box;
    RECT probe = below(3) ? rect() : any_rect();
    switch (below(4)) {
      case 0: {
        int kind = GetRgnBox(r, below(10) ? &box : nullptr);
        if (kind < 0 || kind > 3) fail("GetRgnBox gave " + std::to_string(kind));
        break;
      }
      case 1:
        if (PtInRegion(r, coord(), coord()) && !live(r))
          fail("PtInRegion found a point in a dead region");
        break;
      case 2:
        RectInRegion(r, below(10) ? &probe : nullptr);
        break;
      default:
        EqualRgn(r, region());
        break;
    }
    ++calls_;
  }

  // The data of a region into a buffer that holds what the count given says.
  void region_data() {
    alignas(8) unsigned char buffer[4096];
    DWORD count = below(3) ? static_cast<DWORD>(below(sizeof buffer + 1)) : u32();
    bool fits = count <= sizeof buffer;
    // A count beyond the 4096 bytes is not passed on; the call becomes a plain question for the
    // size needed. A count that fits goes with the buffer three times in four and without it
    // otherwise.
    DWORD n = GetRegionData(region(), fits ? count : 0,
                            fits && below(4) ? reinterpret_cast<RGNDATA*>(buffer) : nullptr);
    ++calls_;
    (void)n;
  }

  void region_painting() {
    HDC h = dc();
    HRGN r = region();
    HBRUSH b = static_cast<HBRUSH>(below(3) ? handle_from(brushes_) : GetStockObject(below(6)));
    switch (below(4)) {
      case 0:
        FillRgn(h, r, b);
        break;
      case 1:
        FrameRgn(h, r, b, below(3) ? between(-3, 12) : any_int(),
                 below(3) ? between(-3, 12) : any_int());
        break;
      case 2:
        PaintRgn(h, r);
        break;
      default:
        InvertRgn(h, r);
        break;
    }
    ++calls_;
  }

  void clip_changes() {
    HDC h = dc();
    RECT r = below(4) ? rect() : any_rect();
    switch (below(4)) {
      case 0: {
        // IntersectClipRect and ExcludeClipRect can only shrink a clip. Null regions here and in
        // select_clip(), along with restored states, are what open it up again over a long run.
        HRGN region_or_null = below(5) ? region() : nullptr;
        ExtSelectClipRgn(h, region_or_null, below(6) ? between(1, 5) : any_int());
        break;
      }
      case 1:
        IntersectClipRect(h, r.left, r.top, r.right, r.bottom);
        break;
      case 2:
        ExcludeClipRect(h, r.left, r.top, r.right, r.bottom);
        break;
      default:
        OffsetClipRgn(h, below(2) ? between(-40, 40) : any_int(),
                      below(2) ? between(-40, 40) : any_int());
        break;
    }
    ++calls_;
  }

  void clip_queries() {
    HDC h = dc();
    RECT box;
    RECT probe = below(3) ? rect() : any_rect();
    switch (below(4)) {
      case 0: {
        int kind = GetClipBox(h, below(10) ? &box : nullptr);
        if (kind != 0 && !zorvic::gdi::get_dc(h)) fail("GetClipBox answered for a bad context");
        break;
      }
      case 1:
        GetClipRgn(h, region());
        break;
      case 2:
        PtVisible(h, coord(), coord());
        break;
      default:
        RectVisible(h, below(10) ? &probe : nullptr);
        break;
    }
    ++calls_;
  }

  void update_regions() {
    HWND w = below(5) ? window_ : static_cast<HWND>(bad_handle());
    RECT r;
    switch (below(4)) {
      case 0:
        InvalidateRgn(w, below(3) ? region() : nullptr, below(2));
        break;
      case 1:
        ValidateRgn(w, below(3) ? region() : nullptr);
        break;
      case 2:
        GetUpdateRgn(w, region(), below(2));
        break;
      default:
        GetUpdateRect(w, below(4) ? &r : nullptr, below(2));
        break;
    }
    ++calls_;
  }

  // ---- shapes and curves ---------------------------------------------------

  // kPoints points, near each other or anywhere; a count within them
  // mostly, sometimes negative or zero.
  void fill_points(POINT* points) {
    // Chosen once for all points, so a figure is either mostly local or scattered over the whole
    // range. Even a local one gets a far point now and then, because coord() is unbounded a
    // quarter of the time.
    bool near = below(2);
    for (int i = 0; i < kPoints; ++i) {
      points[i].x = near ? coord() : any_int();
      points[i].y = near ? coord() : any_int();
    }
  }
  int point_count() {
    int n = below(8) ? between(0, 8) : between(0, kPoints);
    return below(12) ? n : -below(1000);
  }

  void polygon() {
    POINT points[kPoints];
    fill_points(points);
    Polygon(dc(), below(20) ? points : nullptr, point_count());
    ++calls_;
  }

  // Figures whose counts add up to no more than the points there are.
  void poly_polygon(bool lines) {
    POINT points[kPoints];
    fill_points(points);
    INT counts[16];
    DWORD dcounts[16];
    int figures = below(10) ? between(0, 16) : -below(5);
    int left = kPoints;
    for (int i = 0; i < 16; ++i) {
      // One figure in twelve claims all the points that are left. Later positive counts are then
      // cut to 0: after two figures of 8 points and one taking the other 64, nothing remains.
      // Negative counts use up no points and so leave the budget as it was.
      int c = below(6) ? between(0, 8) : (below(2) ? -between(1, 5) : left);
      if (c > left) c = left;
      if (c > 0) left -= c;
      counts[i] = c;
      // PolyPolyline takes unsigned counts, where -1 would read as 4294967295 points and run far
      // past the array. Negative counts are therefore only given to PolyPolygon.
      dcounts[i] = static_cast<DWORD>(c < 0 ? 0 : c);
    }
    if (lines)
      PolyPolyline(dc(), below(20) ? points : nullptr, below(20) ? dcounts : nullptr,
                   static_cast<DWORD>(figures < 0 ? 0 : figures));
    else
      PolyPolygon(dc(), below(20) ? points : nullptr, below(20) ? counts : nullptr, figures);
    ++calls_;
  }

  void polyline_to() {
    POINT points[kPoints];
    fill_points(points);
    int n = point_count();
    // The same conversion problem as in poly_polygon(): a negative count has to become 0 before it
    // is made unsigned.
    PolylineTo(dc(), below(20) ? points : nullptr, static_cast<DWORD>(n < 0 ? 0 : n));
    ++calls_;
    POINT now;
    GetCurrentPositionEx(dc(), below(10) ? &now : nullptr);
    ++calls_;
  }

  // Curves and arcs are traced in proportion to their whole size, not the
  // part that is seen, so their points stay near the surfaces, a few within
  // 300 of them: an arc whose box spans 140000 pixels costs over 100 ms
  // today, one of 2000 about 10 ms, and a million calls of such would not
  // end in time.  One call in 256 takes its points from the whole 32-bit
  // range instead (see curve_call), so the extremes are still met, about
  // ten times each a run.
  int curve_coord() {
    if (curve_far_) return coord();
    return below(16) ? between(-10, 75) : between(-300, 300);
  }
  // Must be called before the first curve_coord() of an operation. The flag holds until the next
  // call, so without it an operation would inherit the range of the previous curve.
  void curve_call() { curve_far_ = below(256) == 0; }

  // Counts of 3n + 1 mostly, else any count within the points.
  void bezier() {
    POINT points[kPoints];
    curve_call();
    for (POINT& p : points) p = {curve_coord(), curve_coord()};
    DWORD count = below(4) ? static_cast<DWORD>(3 * between(0, 8) + 1)
                           : static_cast<DWORD>(between(0, kPoints));
    if (below(2))
      PolyBezier(dc(), below(20) ? points : nullptr, count);
    else
      PolyBezierTo(dc(), below(20) ? points : nullptr, count);
    ++calls_;
  }

  void arcs() {
    curve_call();
    RECT r{curve_coord(), curve_coord(), curve_coord(), curve_coord()};
    // These points only set the directions in which the arc starts and ends. They do not add to
    // its length, so they may lie anywhere without making the call slow.
    int x1 = below(3) ? coord() : any_int(), y1 = below(3) ? coord() : any_int();
    int x2 = below(3) ? coord() : any_int(), y2 = below(3) ? coord() : any_int();
    HDC h = dc();
    switch (below(4)) {
      case 0:
        Arc(h, r.left, r.top, r.right, r.bottom, x1, y1, x2, y2);
        break;
      case 1:
        ArcTo(h, r.left, r.top, r.right, r.bottom, x1, y1, x2, y2);
        break;
      case 2:
        Pie(h, r.left, r.top, r.right, r.bottom, x1, y1, x2, y2);
        break;
      default:
        Chord(h, r.left, r.top, r.right, r.bottom, x1, y1, x2, y2);
        break;
    }
    ++calls_;
  }

  float any_float() {
    // Includes negative zero, a value so small that it vanishes next to ordinary angles, and one
    // close to the largest float. Together with NaN and the infinities they test the step from
    // angle to integer coordinates, where a plain conversion of an out-of-range float is undefined
    // in C++.
    static const float edges[] = {0.0f, -0.0f, 1e30f, -1e30f, 1e-30f, 360.0f, -720.0f, 3.4e38f};
    switch (below(5)) {
      case 0:
        return edges[below(static_cast<int>(std::size(edges)))];
      case 1:
        return std::numeric_limits<float>::quiet_NaN();
      case 2:
        return below(2) ? std::numeric_limits<float>::infinity()
                        : -std::numeric_limits<float>::infinity();
      default:
        return static_cast<float>(between(-800, 800));
    }
  }

  void angle_arc() {
    // The radius stays below 300 for the reason given at curve_coord(): cost grows with the size
    // of the circle. The centre may still lie anywhere.
    DWORD radius = below(3) ? static_cast<DWORD>(between(0, 60)) : u32() % 300;
    AngleArc(dc(), coord(), coord(), radius, any_float(), any_float());
    ++calls_;
  }

  void shape_modes() {
    HDC h = dc();
    switch (below(3)) {
      case 0:
        SetPolyFillMode(h, below(2) ? between(0, 3) : any_int());
        GetPolyFillMode(h);
        break;
      case 1:
        SetArcDirection(h, below(2) ? between(0, 3) : any_int());
        GetArcDirection(h);
        break;
      default:
        SetStretchBltMode(h, below(2) ? between(0, 5) : any_int());
        GetStretchBltMode(h);
        break;
    }
    calls_ += 2;
  }

  // ---- fills and brushes ---------------------------------------------------

  void frame_rect() {
    RECT r = below(4) ? rect() : any_rect();
    HBRUSH b = static_cast<HBRUSH>(below(3) ? handle_from(brushes_) : GetStockObject(below(6)));
    FrameRect(dc(), below(20) ? &r : nullptr, b);
    ++calls_;
  }

  void invert_rect() {
    RECT r = below(4) ? rect() : any_rect();
    InvertRect(dc(), below(20) ? &r : nullptr);
    ++calls_;
  }

  void pat_blt() {
    // SRCCOPY is in the list although PatBlt has no source context, so the call meets an operation
    // that it cannot carry out as written.
    static const DWORD rops[] = {PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, SRCCOPY};
    DWORD rop = below(3) ? rops[below(static_cast<int>(std::size(rops)))] : u32();
    PatBlt(dc(), coord(), coord(), below(3) ? between(-80, 80) : any_int(),
           below(3) ? between(-80, 80) : any_int(), rop);
    ++calls_;
  }

  void flood_fill() {
    HDC h = dc();
    if (below(2))
      FloodFill(h, coord(), coord(), color());
    else
      ExtFloodFill(h, coord(), coord(), color(), below(4) ? static_cast<UINT>(below(2)) : u32());
    ++calls_;
  }

  // A packed DIB in one block: header, colour table, bits.  The header's
  // sizes claim no more than the block holds, or the block is not given.
  struct PackedDib {
    // The three members lie one after another without gaps, as a packed DIB needs. The table
    // starts at byte 40 and the bits at byte 1240. A header that claims fewer than 300 colours
    // makes the platform look for the bits earlier, inside the table, which is still within the
    // block.
    BITMAPINFOHEADER header;
    RGBQUAD colors[300];
    uint8_t bits[64 * 64 * 4];
  };

  // A header of any kind: mostly a small image of a depth Win32 knows,
  // sometimes hostile sizes, depths, compressions and colour counts.
  // Returns whether bits of the size it claims fit 64 * 64 * 4 bytes.
  bool dib_header(BITMAPINFOHEADER& h) {
    static const WORD depths[] = {1, 4, 8, 16, 24, 32};
    std::memset(&h, 0, sizeof h);
    h.biSize = below(10) ? sizeof(BITMAPINFOHEADER) : u32() & 0xFFF;
    h.biWidth = below(4) ? between(-2, 64) : any_int();
    h.biHeight = below(4) ? between(-64, 64) : any_int();
    h.biPlanes = static_cast<WORD>(below(10) ? 1 : u32());
    h.biBitCount = below(6) ? depths[below(6)] : static_cast<WORD>(below(2) ? below(40) : u32());
    h.biCompression = below(6) ? BI_RGB : static_cast<DWORD>(below(2) ? below(8) : u32());
    h.biSizeImage = below(2) ? 0 : u32();
    h.biClrUsed = below(3) ? 0 : static_cast<DWORD>(below(2) ? below(301) : u32());
    for (auto& c : packed_.colors) std::memcpy(&c, &bits_[below(1000)], sizeof c);
    // Widened before the sign is changed, because the most negative 32-bit value has no positive
    // counterpart in 32 bits.
    long long w = h.biWidth < 0 ? -static_cast<long long>(h.biWidth) : h.biWidth;
    long long rows = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    // Rows are padded to four bytes: 37 pixels of 24 bits are 888 bits, which rounds up to 28
    // words or 112 bytes.
    long long stride = (w * h.biBitCount + 31) / 32 * 4;
    // The image's size, held at 2^62 where a hostile header claims more.
    const long long bytes = stride > 0 && rows > (1ll << 62) / stride ? (1ll << 62) : stride * rows;
    // As for bitmap_size: images of more than 4 MiB that the platform would
    // make (its limit is 512 MiB) are cut down, only to keep the run small.
    if (bytes > (4 << 20) && bytes <= (600ll << 20)) {
      // The sign of the height is kept because it says whether rows run top-down. The local sizes
      // are then recomputed, since the result below must describe the header as it now is. A
      // height of -3000 becomes -953.
      h.biWidth = static_cast<LONG>(1 + w % 1024);
      h.biHeight = static_cast<LONG>((h.biHeight < 0 ? -1 : 1) * (1 + rows % 1024));
      w = h.biWidth;
      rows = 1 + rows % 1024;
      stride = (w * h.biBitCount + 31) / 32 * 4;
    }
    // The largest image that passes is 64 x 64 at 32 bits: 256 bytes times 64 rows, exactly the
    // 16384 of the block. Lower depths are allowed only up to the same 64 pixels a side.
    return w <= 64 && rows <= 64 && h.biBitCount <= 32 && stride * rows <= 64 * 64 * 4 &&
           h.biClrUsed <= 300;
  }

  // A BITMAPINFO in the packed block (the colours follow the header), and
  // bits that fit what it claims or none.
  const BITMAPINFO* dib_info(const void** bits) {
    bool fits = dib_header(packed_.header);
    *bits = fits && below(8) ? packed_.bits : nullptr;
    // Points into the shared packed block, so the result is good only until the next dib_header()
    // call overwrites it. An operation must use one such header at a time.
    return below(12) ? reinterpret_cast<const BITMAPINFO*>(&packed_) : nullptr;
  }
  UINT usage() { return below(4) ? static_cast<UINT>(below(2)) : u32(); }

  void dib_pattern_brush() {
    bool fits = dib_header(packed_.header);
    // The call receives a bare pointer and no length, so the block is only handed over when
    // everything the header claims lies inside it.
    keep(brushes_, CreateDIBPatternBrushPt(fits && below(10) ? &packed_ : nullptr, usage()));
    ++calls_;
  }

  void brush_indirect() {
    LOGBRUSH brush{static_cast<UINT>(below(4) ? between(0, 9) : u32()), color(), 0};
    // The meaning of lbHatch depends on the style: a bitmap handle, the address of a packed DIB,
    // or a plain number. It is filled to match, because an address is followed by the platform.
    // The address is therefore the real block or null, while handles and hatch numbers may be
    // anything.
    switch (brush.lbStyle) {
      case BS_PATTERN:
        brush.lbHatch =
            reinterpret_cast<ULONG_PTR>(below(2) ? handle_from(bitmaps_) : bad_handle());
        break;
      case BS_DIBPATTERNPT: {
        bool fits = dib_header(packed_.header);
        brush.lbHatch = fits ? reinterpret_cast<ULONG_PTR>(&packed_) : 0;
        brush.lbColor = usage();
        break;
      }
      default:
        brush.lbHatch = below(2) ? static_cast<ULONG_PTR>(between(-1, 7)) : u32();
        break;
    }
    keep(brushes_, CreateBrushIndirect(below(20) ? &brush : nullptr));
    ++calls_;
  }

  void brush_origin() {
    HDC h = dc();
    POINT p;
    switch (below(4)) {
      case 0:
        SetBrushOrgEx(h, below(2) ? between(-20, 20) : any_int(),
                      below(2) ? between(-20, 20) : any_int(), below(2) ? &p : nullptr);
        break;
      case 1:
        GetBrushOrgEx(h, below(10) ? &p : nullptr);
        break;
      case 2:
        SetDCBrushColor(h, color());
        GetDCBrushColor(h);
        break;
      default:
        SetDCPenColor(h, color());
        GetDCPenColor(h);
        break;
    }
    ++calls_;
  }

  // ---- bitmaps and DIBs ----------------------------------------------------

  void bitmap_indirect() {
    BITMAP b{};
    int w, h;
    bitmap_size(w, h);
    b.bmWidth = w;
    b.bmHeight = h;
    b.bmPlanes = static_cast<WORD>(below(8) ? 1 : u32());
    b.bmBitsPixel = static_cast<WORD>(below(4) ? (below(2) ? 1 : 32) : below(40));
    // Rows of such a bitmap are padded to two bytes: 37 pixels of one bit need (37 + 15) / 16 * 2
    // = 6 bytes. Half of the records carry this value and half any other; the test below lets bits
    // go along only if the claimed rows still fit the block.
    b.bmWidthBytes =
        below(2) ? static_cast<LONG>((static_cast<long long>(w) * b.bmBitsPixel + 15) / 16 * 2)
                 : any_int();
    // Bits only when the block holds what the record claims.
    bool fits = w > 0 && h > 0 && w <= 64 && h <= 64 && b.bmBitsPixel <= 32 && b.bmWidthBytes > 0 &&
                static_cast<long long>(b.bmWidthBytes) * h <= 64 * 64 * 4;
    b.bmBits = fits && below(2) ? bits_ : nullptr;
    keep(bitmaps_, CreateBitmapIndirect(below(20) ? &b : nullptr));
    ++calls_;
  }

  void bitmap_bits() {
    HBITMAP b = static_cast<HBITMAP>(handle_from(bitmaps_));
    LONG size = below(3) ? between(-4, 64 * 64 * 4) : any_int();
    bool fits = size >= 0 && size <= 64 * 64 * 4;
    if (below(2))
      GetBitmapBits(b, fits ? size : 0, fits && below(8) ? out_bits_ : nullptr);
    else
      SetBitmapBits(b, static_cast<DWORD>(fits ? size : 0), fits && below(8) ? bits_ : nullptr);
    ++calls_;
  }

  void dib_section() {
    const void* ignored;
    const BITMAPINFO* info = dib_info(&ignored);
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(below(4) ? dc() : nullptr, info, usage(),
                                 below(6) ? &bits : nullptr, nullptr, 0);
    ++calls_;
    if (b && info) {
      // The pixels are there to be written: their first and last rows.
      BITMAP shape{};
      // Writes only if the record was filled completely and the address in it is the one
      // CreateDIBSection returned, which also skips the calls made without a place for that
      // address.
      if (GetObjectA(b, sizeof shape, &shape) == sizeof shape && bits == shape.bmBits && bits &&
          shape.bmWidthBytes > 0 && shape.bmHeight > 0) {
        auto* bytes = static_cast<uint8_t*>(bits);
        std::memset(bytes, 0x5A, static_cast<size_t>(shape.bmWidthBytes));
        // Reaches the last byte the bitmap claims to have, so a section allocated too small shows
        // up here, at the latest under the address sanitizer. At 32 bits the written pixels have a
        // non-zero top byte, and a later copy of them to a fenced surface must clear it or
        // damage() will report it.
        std::memset(bytes + static_cast<size_t>(shape.bmWidthBytes) * (shape.bmHeight - 1), 0x5A,
                    static_cast<size_t>(shape.bmWidthBytes));
      }
      ++calls_;
    }
    keep(bitmaps_, b);
  }

  void dib_bitmap() {
    const void* bits;
    const BITMAPINFO* info = dib_info(&bits);
    DWORD init = below(3) ? (below(2) ? CBM_INIT : 0) : u32();
    HBITMAP b = CreateDIBitmap(dc(), info ? &info->bmiHeader : nullptr, init, bits, info, usage());
    ++calls_;
    keep(bitmaps_, b);
  }

  void dib_bits() {
    const void* bits;
    const BITMAPINFO* info = dib_info(&bits);
    HBITMAP b = static_cast<HBITMAP>(handle_from(bitmaps_));
    // The first row and the number of rows are drawn without regard to the header, often past the
    // 64 rows the buffers can hold. Keeping to the rows the header describes is left to the
    // platform and is part of what is tested.
    UINT start = below(3) ? static_cast<UINT>(below(70)) : u32();
    UINT lines = below(3) ? static_cast<UINT>(below(70)) : u32();
    if (below(2)) {
      // GetDIBits writes into the block the header describes, and may fill
      // in the header itself.
      GetDIBits(dc(), b, start, lines, bits ? out_bits_ : nullptr, const_cast<BITMAPINFO*>(info),
                usage());
    } else {
      SetDIBits(dc(), b, start, lines, bits, info, usage());
    }
    ++calls_;
  }

  void dib_to_device() {
    const void* bits;
    const BITMAPINFO* info = dib_info(&bits);
    SetDIBitsToDevice(dc(), coord(), coord(), below(3) ? static_cast<DWORD>(below(80)) : u32(),
                      below(3) ? static_cast<DWORD>(below(80)) : u32(), coord(), coord(),
                      below(3) ? static_cast<UINT>(below(70)) : u32(),
                      below(3) ? static_cast<UINT>(below(70)) : u32(), bits, info, usage());
    ++calls_;
  }

  void dib_colors() {
    RGBQUAD colors[300];
    UINT start = below(3) ? static_cast<UINT>(below(300)) : u32();
    UINT count = below(3) ? static_cast<UINT>(below(301)) : u32();
    bool fits = count <= 300;
    if (below(2))
      GetDIBColorTable(dc(), start, fits ? count : 0, fits && below(8) ? colors : nullptr);
    else
      SetDIBColorTable(dc(), start, fits ? count : 0, fits && below(8) ? packed_.colors : nullptr);
    ++calls_;
  }

  // Names that exist nowhere, and system bitmaps by number.
  void load_image() {
    static const char* const names[] = {"no such bitmap", "", "/no/such/dir/x.bmp", "#1"};
    const char* name = below(2) ? names[below(4)] : MAKEINTRESOURCEA(between(32730, 32770));
    HANDLE h;
    if (below(2))
      h = LoadImageA(nullptr, below(20) ? name : nullptr, below(4) ? IMAGE_BITMAP : u32(),
                     below(2) ? between(-2, 40) : any_int(), below(2) ? between(-2, 40) : any_int(),
                     below(2) ? 0 : u32() & ~static_cast<UINT>(0));
    else
      h = LoadBitmapA(nullptr, name);
    ++calls_;
    // A quarter of the LoadImageA calls ask for an arbitrary image type. The result would go into
    // the bitmap pool and later to calls that expect a bitmap, so any other kind of handle is
    // reported and not kept.
    if (h && zorvic::handles::kind_of(h) == Kind::bitmap)
      keep(bitmaps_, static_cast<HGDIOBJ>(h));
    else if (h)
      fail("LoadImageA gave something that is not a bitmap");
  }

  // ---- stretching and blending ---------------------------------------------

  int extent() { return below(3) ? between(-80, 80) : any_int(); }

  void stretch_blt() {
    static const DWORD rops[] = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, PATCOPY, DSTINVERT, 0};
    DWORD rop = below(3) ? rops[below(static_cast<int>(std::size(rops)))] : u32();
    StretchBlt(dc(), coord(), coord(), extent(), extent(), dc(), coord(), coord(), extent(),
               extent(), rop);
    ++calls_;
  }

  void stretch_dib() {
    const void* bits;
    const BITMAPINFO* info = dib_info(&bits);
    StretchDIBits(dc(), coord(), coord(), extent(), extent(), coord(), coord(), extent(), extent(),
                  bits, info, usage(), below(3) ? SRCCOPY : u32());
    ++calls_;
  }

  void mask_blt() {
    // Combines two raster operations: the first applies where the mask bit is 1 and the second
    // where it is 0. A quarter of the calls pass no mask.
    DWORD rop = below(3) ? MAKEROP4(SRCCOPY, PATCOPY) : u32();
    MaskBlt(dc(), coord(), coord(), extent(), extent(), dc(), coord(), coord(),
            static_cast<HBITMAP>(below(4) ? handle_from(bitmaps_) : nullptr), coord(), coord(),
            rop);
    ++calls_;
  }

  void alpha_blend() {
    // Each field is mostly legal by itself, so many calls reach the blending with a random
    // constant alpha. Per-pixel alpha is asked for in about a quarter of them, whatever the
    // source's depth.
    BLENDFUNCTION blend{static_cast<BYTE>(below(6) ? AC_SRC_OVER : u32()),
                        static_cast<BYTE>(below(6) ? 0 : u32()), static_cast<BYTE>(u32()),
                        static_cast<BYTE>(below(2) ? 0 : (below(2) ? AC_SRC_ALPHA : u32()))};
    AlphaBlend(dc(), coord(), coord(), extent(), extent(), dc(), coord(), coord(), extent(),
               extent(), blend);
    ++calls_;
  }

  void transparent_blt() {
    TransparentBlt(dc(), coord(), coord(), extent(), extent(), dc(), coord(), coord(), extent(),
                   extent(), below(4) ? color() : u32());
    ++calls_;
  }

  std::mt19937_64 rng_;
  std::vector<std::unique_ptr<GuardedSurface>> guarded_;
  HWND window_ = nullptr;
  std::vector<HDC> window_dcs_;  // the fenced surfaces' contexts, then the real window's
  std::vector<HDC> dcs_;
  // Objects this class created and must delete. Stock objects are handed out by any_live() but are
  // not stored here.
  std::vector<HGDIOBJ> pens_, brushes_, bitmaps_, palettes_, regions_, fonts_;
  std::vector<void*> stale_;
  std::vector<char> text_;
  std::vector<unsigned char> palette_block_;
  uint8_t bits_[64 * 64 * 4];
  uint8_t out_bits_[64 * 64 * 4];
  PackedDib packed_;
  // Platform calls made so far, which run() compares with its target. One operation may add
  // several, so a run can end slightly above the target. ops_ counts operations instead and only
  // sets the rhythm of the guard checks.
  long calls_ = 0;
  bool curve_far_ = false;  // the current curve call takes any coordinates
  long ops_ = 0;
  int last_ = 0;
  std::string failure_;
  std::vector<long> counts_;
  std::vector<const char*> names_;
};

// Handle counts of every drawing kind, to see that the run leaves nothing.
std::vector<int> live_counts() {
  std::vector<int> v;
  // The order is fixed, so two results can be compared as whole vectors and a mismatch at one
  // position tells which kind was left behind.
  for (Kind k :
       {Kind::dc, Kind::pen, Kind::brush, Kind::bitmap, Kind::palette, Kind::font, Kind::region})
    v.push_back(zorvic::handles::live_count(k));
  return v;
}

// The fence itself: a write just outside the surface on any side, or a
// pixel with a top byte, is reported.
TEST(ReliabilityDraw, GuardFenceReportsEveryStrayWrite) {
  struct Case {
    const char* name;
    int x, y;
    uint32_t value;
  };
  // All positions refer to a 37x5 surface. The far corner (44, 12) is the last word of the block,
  // 7 past the first column and the first row outside. The zeros written to the fence show that
  // any change there counts, not only values with a top byte.
  const Case cases[] = {
      {"left of row 0", -1, 0, 0}, {"right of the last row", 37, 4, 0},
      {"above", 10, -1, 0x123456}, {"below", 0, 5, 0},
      {"far corner", 44, 12, 0},   {"top byte inside", 3, 2, 0x01000000},
  };
  for (const Case& c : cases) {
    // A new surface for each case, so that one case's damage cannot satisfy the check of the next.
    GuardedSurface g(37, 5);
    ASSERT_EQ(g.damage(), "");
    g.surface.row(c.y)[c.x] = c.value;
    EXPECT_NE(g.damage(), "") << c.name;
  }
}

TEST(ReliabilityDraw, RandomCallsKeepGuardsIntactAndLeaveNoObjects) {
  const uint64_t seed = zorvic::test::test_seed();
  long calls = calls_from_environment();
  std::printf("random drawing: seed %llu (rerun with ZORVIC_SEED=%llu), %ld calls%s\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed), calls,
              kSanitized ? " (sanitized build)" : "");
  std::fflush(stdout);
  for (int i = 0; i < 20; ++i) GetStockObject(i);  // stock objects exist before the baseline
  const std::vector<int> before = live_counts();
  auto start = std::chrono::steady_clock::now();
  long made = 0;
  {
    // The inner scope ends the Fuzzer before the handles are counted again, since its destructor
    // is what frees the objects still held.
    Fuzzer fuzzer(seed);
    fuzzer.run(calls);
    made = fuzzer.calls();
    ASSERT_EQ(fuzzer.failure(), "") << "seed " << seed;
    // Catches an operation that was added to the table but is not being drawn. It needs a long
    // run: with only a few hundred calls some operations of weight 1 will not come up and the test
    // fails.
    for (size_t i = 0; i < fuzzer.counts().size(); ++i)
      EXPECT_GT(fuzzer.counts()[i], 0) << fuzzer.names()[i] << " never ran; seed " << seed;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("random drawing: %ld calls in %.1f s\n", made, seconds);
  // Holds because run() stops short of its target only after a failure, and that was already ruled
  // out above.
  EXPECT_GE(made, calls);
  EXPECT_EQ(live_counts(), before) << "objects left behind; seed " << seed;
}

// Tracing must never change what a call does: the same seed drawn with
// every call traced and with none leaves the same pixels.
TEST(ReliabilityDraw, TracingChangesNothingThatIsDrawn) {
  const uint64_t seed = zorvic::test::test_seed();
  const long calls = 30000;
  std::printf("traced and plain drawing: seed %llu (rerun with ZORVIC_SEED=%llu)\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  std::vector<uint32_t> traced, plain;
  {
    Fuzzer fuzzer(seed);
    // The second argument equals the first, so the sink stays in for the whole run. The other run
    // passes 0 and draws without one. The first Fuzzer is gone before the second starts, so both
    // begin with only their own contexts and objects.
    fuzzer.run(calls, calls);
    ASSERT_EQ(fuzzer.failure(), "") << "seed " << seed;
    traced = fuzzer.pixels();
  }
  {
    Fuzzer fuzzer(seed);
    fuzzer.run(calls, 0);
    ASSERT_EQ(fuzzer.failure(), "") << "seed " << seed;
    plain = fuzzer.pixels();
  }
  ASSERT_EQ(traced.size(), plain.size());
  size_t differing = 0;
  // Counts every differing word, guards included. Later choices depend on the results of earlier
  // calls, through the pools and stale handles, so even a small change caused by tracing tends to
  // spread into many pixels.
  for (size_t i = 0; i < traced.size(); ++i) differing += traced[i] != plain[i];
  EXPECT_EQ(differing, 0u) << "pixels differ with the trace on; seed " << seed;
  EXPECT_NE(std::count(plain.begin(), plain.end(), 0u), static_cast<long>(plain.size()))
      << "nothing was drawn";
}

}  // namespace
