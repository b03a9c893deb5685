// Coordinate spaces, without drawing: what each mapping mode sets the
// window and viewport extents to, MM_ISOTROPIC's adjustment of the
// viewport for a table of extents, the origins' and extents' Set, Get,
// Offset and Scale forms with their results, LPtoDP and DPtoLP of points
// that land between pixels, the graphics mode and the world transform's
// rules, CombineTransform, and the calls' failures.
#include <windows.h>

#include <string>

#include "report.h"

namespace {

std::string point_text(const POINT& p) {
  return report::num(p.x) + "," + report::num(p.y);
}

std::string size_text(const SIZE& s) {
  return report::num(s.cx) + "," + report::num(s.cy);
}

// Six significant digits hide the residue of float arithmetic, so a product such as 0.8f * 2
// prints as 1.6. Each number takes at most about a dozen characters, well inside the buffer.
std::string xform_text(const XFORM& x) {
  char text[160];
  snprintf(text, sizeof text, "%g %g %g %g %g %g", x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy);
  return text;
}

// The results of the four getters are not reported. The zeroed structures make a getter that
// writes nothing show up as 0,0.
void describe(HDC dc, const std::string& key) {
  POINT wo = {}, vo = {};
  SIZE we = {}, ve = {};
  GetWindowOrgEx(dc, &wo);
  GetWindowExtEx(dc, &we);
  GetViewportOrgEx(dc, &vo);
  GetViewportExtEx(dc, &ve);
  report::line(key + ".mode", report::num(GetMapMode(dc)));
  report::line(key + ".window", point_text(wo) + " " + size_text(we));
  report::line(key + ".viewport", point_text(vo) + " " + size_text(ve));
}

// A row of points through LPtoDP and the same row through DPtoLP.
void convert(HDC dc, const std::string& key) {
  const POINT row[] = {{0, 0},   {1, 1},    {2, 3},     {-1, -1},   {-3, 7},  {5, -5},
                       {10, 10}, {99, 101}, {250, 333}, {-77, 41},  {1000, 0}, {0, 1000},
                       {2539, 1}, {1, 2539}, {12345, -6789}};
  const int n = sizeof row / sizeof row[0];
  POINT to_device[n], to_logical[n];
  // Both calls convert in place, so each gets its own copy of the row. The second line is
  // therefore DPtoLP of the same input, not a round trip of the first line's output.
  for (int i = 0; i < n; ++i) to_device[i] = to_logical[i] = row[i];
  report::arm();
  const BOOL a = LPtoDP(dc, to_device, n);
  const BOOL b = DPtoLP(dc, to_logical, n);
  std::string d, l;
  for (int i = 0; i < n; ++i) {
    d += (i ? " " : "") + point_text(to_device[i]);
    l += (i ? " " : "") + point_text(to_logical[i]);
  }
  report::line(key + ".lp_to_dp", report::num(a) + " " + d);
  report::line(key + ".dp_to_lp", report::num(b) + " " + l);
}

void modes(HDC dc) {
  // MM_TEXT comes again at the end to show the way back from MM_ANISOTROPIC. The running index
  // keeps its two sets of keys apart: mode.0.1 and mode.8.1.
  const int all[] = {MM_TEXT,      MM_LOMETRIC, MM_HIMETRIC,  MM_LOENGLISH,  MM_HIENGLISH,
                     MM_TWIPS,     MM_ISOTROPIC, MM_ANISOTROPIC, MM_TEXT};
  int i = 0;
  for (int mode : all) {
    const std::string key = "mode." + report::num(i++) + "." + report::num(mode);
    // SetMapMode returns the mode it replaces, so each .set line shows the table's previous entry.
    report::line(key + ".set", report::num(SetMapMode(dc, mode)));
    describe(dc, key);
    convert(dc, key);
  }
  // Out of range.
  for (int mode : {0, 9, -1}) {
    // The valid modes run from 1 to 8, so 0 and 9 lie just outside either end.
    report::arm();
    const int r = SetMapMode(dc, mode);
    report::outcome("mode.bad." + report::num(mode), report::num(r));
  }
  report::line("mode.after_bad", report::num(GetMapMode(dc)));
  // A mode change keeps the origins.
  SetWindowOrgEx(dc, 5, 6, nullptr);
  // Four different origin values make a swapped axis or a swapped window and viewport visible in
  // the output.
  SetViewportOrgEx(dc, 7, 8, nullptr);
  SetMapMode(dc, MM_LOENGLISH);
  describe(dc, "mode.keeps_origins");
  SetMapMode(dc, MM_TEXT);
  // Since the origins outlive a mode change, going back to MM_TEXT is not enough. Left alone, they
  // would shift every conversion in isotropic().
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
}

// Window extents, then viewport extents, both in logical-to-device order: x scales by vx / wx and
// y by vy / wy. Opposite signs on one axis flip it.
struct Extents {
  int wx, wy, vx, vy;
};

void isotropic(HDC dc) {
  // MM_ISOTROPIC shrinks the viewport on the axis with the larger scale. With square pixels,
  // 100,100 to 200,100 gives scales 2 and 1, so the viewport becomes 100,100. For 32767,1 to
  // 640,480 the y extent would come to about 0.02, which tests the lower limit.
  const Extents table[] = {{100, 100, 200, 100},  {100, 100, 100, 200}, {100, 100, -200, 100},
                           {100, 100, 200, -100}, {-100, 100, 200, 50}, {1000, 10, 640, 480},
                           {10, 1000, 640, 480},  {3, 7, 640, 480},      {1, 1, 1, 1},
                           {2, 3, 5, 7},          {7, 3, 5, 2},          {1000, 1000, 1, 1},
                           {32767, 1, 640, 480},  {1, 32767, 640, 480}};
  int i = 0;
  for (const Extents& e : table) {
    const std::string key = "iso." + report::num(i++);
    // From the second row on, the context is still in MM_ISOTROPIC here. The detour makes the next
    // call a real change of mode, so a row does not build on the extents of the one before.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetMapMode(dc, MM_ISOTROPIC);
    // The viewport is fitted to the window extents in force, so the window has to be set first for
    // the table's pair to be adjusted as a pair.
    SetWindowExtEx(dc, e.wx, e.wy, nullptr);
    SetViewportExtEx(dc, e.vx, e.vy, nullptr);
    describe(dc, key);
    convert(dc, key);
    // The viewport first, then the window.
    SetMapMode(dc, MM_TEXT);
    SetMapMode(dc, MM_ISOTROPIC);
    // Here the viewport is first fitted to the extents the mode itself brings and then again to
    // the row's window, so the result can differ from the usual order.
    SetViewportExtEx(dc, e.vx, e.vy, nullptr);
    SetWindowExtEx(dc, e.wx, e.wy, nullptr);
    describe(dc, key + ".reversed");
  }
  // Enters MM_ISOTROPIC with extents of unequal scale, 3 and 2, already set, to show what the
  // change of mode does to them.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 10, 20, nullptr);
  SetViewportExtEx(dc, 30, 40, nullptr);
  SetMapMode(dc, MM_ISOTROPIC);
  describe(dc, "iso.from_anisotropic");
  SetMapMode(dc, MM_TEXT);
}

void origins_and_extents(HDC dc) {
  SetMapMode(dc, MM_ANISOTROPIC);
  POINT old = {-9, -9};
  SIZE was = {-9, -9};
  report::line("ext.set_window_org", report::num(SetWindowOrgEx(dc, 10, -20, &old)) + " " +
                                         point_text(old));
  report::line("ext.offset_window_org",
               report::num(OffsetWindowOrgEx(dc, 3, 4, &old)) + " " + point_text(old));
  report::line("ext.set_viewport_org",
               report::num(SetViewportOrgEx(dc, 100, 50, &old)) + " " + point_text(old));
  report::line("ext.offset_viewport_org",
               report::num(OffsetViewportOrgEx(dc, -1, -2, &old)) + " " + point_text(old));
  report::line("ext.set_window_ext",
               report::num(SetWindowExtEx(dc, 300, 200, &was)) + " " + size_text(was));
  report::line("ext.set_viewport_ext",
               report::num(SetViewportExtEx(dc, 600, -400, &was)) + " " + size_text(was));
  // The origins are now 13,-16 for the window and 99,48 for the viewport, with scales 2 and -2.
  // Logical 1,1 thus maps to (1 - 13) * 2 + 99 = 75 and (1 + 16) * -2 + 48 = 14.
  describe(dc, "ext.after_set");
  convert(dc, "ext.after_set");
  report::line("ext.scale_window",
               report::num(ScaleWindowExtEx(dc, 3, 2, 1, 4, &was)) + " " + size_text(was));
  report::line("ext.scale_viewport",
               report::num(ScaleViewportExtEx(dc, -1, 3, 2, 5, &was)) + " " + size_text(was));
  // The window extents are now 300 * 3 / 2 = 450 and 200 * 1 / 4 = 50, the viewport's 600 * -1 / 3
  // = -200 and -400 * 2 / 5 = -160. The x scale is -4/9, so most points fall between pixels.
  describe(dc, "ext.after_scale");
  convert(dc, "ext.after_scale");
  // Zero extents, zero denominators, a scale to nothing.
  report::arm();
  report::outcome("ext.zero_window", report::num(SetWindowExtEx(dc, 0, 5, nullptr)));
  report::arm();
  report::outcome("ext.zero_viewport", report::num(SetViewportExtEx(dc, 5, 0, nullptr)));
  report::arm();
  report::outcome("ext.zero_denominator",
                  report::num(ScaleWindowExtEx(dc, 1, 0, 1, 1, nullptr)));
  report::arm();
  // An x extent of -200 times 1 / 10000 is 0 in whole numbers, so valid arguments lead to an
  // extent of zero.
  report::outcome("ext.scale_to_zero", report::num(ScaleViewportExtEx(dc, 1, 10000, 1, 1, nullptr)));
  describe(dc, "ext.after_failures");
  // Fixed modes ignore extents.
  SetMapMode(dc, MM_LOMETRIC);
  report::arm();
  report::outcome("ext.fixed_set_window", report::num(SetWindowExtEx(dc, 5, 5, &was)));
  report::line("ext.fixed_set_window.old", size_text(was));
  report::arm();
  report::outcome("ext.fixed_scale", report::num(ScaleViewportExtEx(dc, 2, 1, 2, 1, nullptr)));
  describe(dc, "ext.fixed");
  SetMapMode(dc, MM_TEXT);
  report::arm();
  report::outcome("ext.text_set_viewport", report::num(SetViewportExtEx(dc, 5, 5, nullptr)));
  describe(dc, "ext.text");
  // The origins set at the top are still in force after the mode changes and must be cleared for
  // world().
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
}

void world(HDC dc) {
  XFORM x = {};
  report::line("world.mode", report::num(GetGraphicsMode(dc)));
  // A rotation, since 0.8 and 0.6 squared add up to 1, plus a fractional shift. Point 10,10 goes
  // to 8 - 6 + 10.5 = 12.5 and 6 + 8 - 3.25 = 10.75, so rounding matters on both axes.
  const XFORM turn = {0.8f, 0.6f, -0.6f, 0.8f, 10.5f, -3.25f};
  report::arm();
  // A world transform can only be set in GM_ADVANCED, and the context is still in GM_COMPATIBLE.
  report::outcome("world.set_compatible", report::num(SetWorldTransform(dc, &turn)));
  report::arm();
  report::outcome("world.modify_compatible",
                  report::num(ModifyWorldTransform(dc, nullptr, MWT_IDENTITY)));
  report::arm();
  report::outcome("world.get_compatible", report::num(GetWorldTransform(dc, &x)));
  report::line("world.get_compatible.xform", xform_text(x));
  for (int mode : {0, 3}) {
    report::arm();
    report::outcome("world.bad_mode." + report::num(mode), report::num(SetGraphicsMode(dc, mode)));
  }
  report::line("world.set_advanced", report::num(SetGraphicsMode(dc, GM_ADVANCED)));
  report::line("world.set", report::num(SetWorldTransform(dc, &turn)));
  GetWorldTransform(dc, &x);
  report::line("world.get", xform_text(x));
  convert(dc, "world.turn");
  const XFORM scale = {2, 0, 0, 3, 1, 1};
  // Left multiplication applies the scale before the turn: the matrix becomes 1.6 1.2 -1.8 2.4 and
  // the shift 10.7 -1.85.
  report::line("world.left", report::num(ModifyWorldTransform(dc, &scale, MWT_LEFTMULTIPLY)));
  GetWorldTransform(dc, &x);
  report::line("world.left.xform", xform_text(x));
  // Right multiplication applies the scale after what is there, so the shift is scaled too: 10.7 *
  // 2 + 1 = 22.4 and -1.85 * 3 + 1 = -4.55.
  report::line("world.right", report::num(ModifyWorldTransform(dc, &scale, MWT_RIGHTMULTIPLY)));
  GetWorldTransform(dc, &x);
  report::line("world.right.xform", xform_text(x));
  report::arm();
  // GM_COMPATIBLE is refused while the world transform is not the identity, so the calls below
  // still run in GM_ADVANCED.
  report::outcome("world.back_to_compatible", report::num(SetGraphicsMode(dc, GM_COMPATIBLE)));
  // The determinant is 1 * 4 - 2 * 2 = 0: the plane collapses onto a line and the matrix has no
  // inverse.
  const XFORM flat = {1, 2, 2, 4, 0, 0};
  report::arm();
  report::outcome("world.singular", report::num(SetWorldTransform(dc, &flat)));
  report::arm();
  report::outcome("world.modify_bad", report::num(ModifyWorldTransform(dc, &scale, 7)));
  report::arm();
  // A null matrix is allowed only with MWT_IDENTITY, which ignores it.
  report::outcome("world.modify_null", report::num(ModifyWorldTransform(dc, nullptr, MWT_LEFTMULTIPLY)));
  // The world transform before a page transform.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 10, 10, nullptr);
  SetViewportExtEx(dc, 20, -30, nullptr);
  SetViewportOrgEx(dc, 50, 60, nullptr);
  convert(dc, "world.with_page");
  SetMapMode(dc, MM_TEXT);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  // The identity has to come first, or the return to GM_COMPATIBLE on the next line would fail.
  report::line("world.identity", report::num(ModifyWorldTransform(dc, nullptr, MWT_IDENTITY)));
  report::line("world.back", report::num(SetGraphicsMode(dc, GM_COMPATIBLE)));
  report::line("world.mode_after", report::num(GetGraphicsMode(dc)));

  XFORM out = {};
  report::line("combine", report::num(CombineTransform(&out, &turn, &scale)) + " " +
                              xform_text(out));
  report::line("combine.flat", report::num(CombineTransform(&out, &flat, &scale)) + " " +
                                   xform_text(out));
}

// A saved state holds the mapping; a bad context fails each call.
void saved_and_bad(HDC dc) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 1, 2, nullptr);
  const int level = SaveDC(dc);
  SetMapMode(dc, MM_TWIPS);
  SetWindowOrgEx(dc, 30, 40, nullptr);
  // Goes back to the exact level SaveDC returned, so the description should show MM_ANISOTROPIC
  // and origin 1,2 rather than MM_TWIPS and 30,40.
  RestoreDC(dc, level);
  describe(dc, "saved");
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);

  HDC bad = reinterpret_cast<HDC>(static_cast<UINT_PTR>(0x1234));
  POINT p = {1, 1};
  SIZE s = {};
  report::arm();
  report::outcome("bad.set_map_mode", report::num(SetMapMode(bad, MM_TEXT)));
  report::arm();
  report::outcome("bad.get_map_mode", report::num(GetMapMode(bad)));
  report::arm();
  report::outcome("bad.window_org", report::num(SetWindowOrgEx(bad, 1, 1, nullptr)));
  report::arm();
  report::outcome("bad.viewport_ext", report::num(GetViewportExtEx(bad, &s)));
  report::arm();
  report::outcome("bad.lp_to_dp", report::num(LPtoDP(bad, &p, 1)));
  report::arm();
  report::outcome("bad.graphics_mode", report::num(SetGraphicsMode(bad, GM_ADVANCED)));
  report::arm();
  // The context is valid here and only the count is zero.
  report::outcome("lp_to_dp.none", report::num(LPtoDP(dc, &p, 0)));
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  HDC dc = CreateCompatibleDC(nullptr);
  // The fixed modes and MM_ISOTROPIC derive their scales from the device's size in pixels and
  // millimetres, so these figures are needed to interpret the extents below.
  report::line("caps", report::num(GetDeviceCaps(dc, HORZRES)) + " " +
                           report::num(GetDeviceCaps(dc, VERTRES)) + " " +
                           report::num(GetDeviceCaps(dc, HORZSIZE)) + " " +
                           report::num(GetDeviceCaps(dc, VERTSIZE)));
  // The groups share one context. Each ends in MM_TEXT with zero origins, and world() also returns
  // to GM_COMPATIBLE; the next group relies on that.
  modes(dc);
  isotropic(dc);
  origins_and_extents(dc);
  world(dc);
  saved_and_bad(dc);
  DeleteDC(dc);
  return 0;
}
