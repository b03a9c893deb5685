// What failing calls return and which last-error code they leave: handles
// that were valid and are gone, handles of the wrong kind, unknown and
// duplicate window classes, and parameters out of range.  Each call is
// made with the last-error code set to a marker first, so a call that sets
// none reports "unchanged".
#include <windows.h>

#include "report.h"
#include "surface.h"

namespace {

// Hands every message to the default handling, which lets window creation go ahead. A procedure
// returning 0 for WM_NCCREATE would make CreateWindowExA fail, and the checks that need real
// windows would have none.
LRESULT CALLBACK window_proc(HWND window, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(window, m, w, l);
}

// A call's result as reported, and whether it is the call's failure value.
struct Result {
  std::string text;
  bool failed;
};

// `failure` defaults to 0, which suits BOOL results, counts and previous modes. A call that
// signals failure another way must pass its own value, as the GetMessageA check does with -1.
Result num(long long v, long long failure = 0) {
  return {report::num(v), v == failure};
}

Result handle(const void* h) {
  return {report::handle(h), h == nullptr};
}

// Black is 0, so a zero colour counts as a success here; only CLR_INVALID (0xFFFFFFFF) is a
// failure.
Result color(COLORREF c) {
  return {report::color(c), c == CLR_INVALID};
}

// Runs `call` with the marker set and reports its result and, after a
// failure, the code it left ("n/a" after a success, where the code means
// nothing).
template <class Call>
void check(const std::string& key, Call call) {
  report::arm();
  const Result result = call();
  // Read straight after the call and before any reporting, because writing the report could itself
  // change the last-error code.
  const std::string code = report::error();
  report::line(key + ".result", result.text);
  report::line(key + ".error", result.failed ? code : "n/a");
}

void window_errors() {
  // The instance stays null, matching the null instance passed to the later create and unregister
  // calls.
  WNDCLASSA c = {};
  c.lpfnWndProc = window_proc;
  c.lpszClassName = "reference_errors";
  check("register.first", [&] {
    const ATOM atom = RegisterClassA(&c);
    // The atom's value is chosen by the system, so only zero or nonzero is reported.
    return Result{atom ? "nonzero" : "0", atom == 0};
  });
  // Depends on the class from the first registration still being there; the structure is
  // unchanged, so the name is the duplicate.
  check("register.again", [&] {
    const ATOM atom = RegisterClassA(&c);
    return Result{atom ? "nonzero" : "0", atom == 0};
  });
  check("create.unknown_class", [&] {
    return handle(CreateWindowExA(0, "reference_no_such_class", "x", WS_OVERLAPPEDWINDOW, 0, 0, 50,
                                  50, nullptr, nullptr, nullptr, nullptr));
  });
  check("unregister.unknown_class",
        [&] { return num(UnregisterClassA("reference_no_such_class", nullptr)); });

  // Keeps a window of the class in existence, so the next unregister is refused and the class
  // remains for the windows created below. It also serves later as the valid window for the timer
  // check.
  HWND live = CreateWindowExA(0, "reference_errors", "live", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50,
                              nullptr, nullptr, nullptr, nullptr);
  check("unregister.class_has_windows",
        [&] { return num(UnregisterClassA("reference_errors", nullptr)); });
  HWND gone = CreateWindowExA(0, "reference_errors", "gone", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50,
                              nullptr, nullptr, nullptr, nullptr);
  // The variable keeps its old value, giving the stale_window checks a handle that did once name a
  // window.
  DestroyWindow(gone);

  RECT r;
  MSG msg;
  PAINTSTRUCT ps;
  check("stale_window.IsWindow", [&] { return num(IsWindow(gone)); });
  check("stale_window.DestroyWindow", [&] { return num(DestroyWindow(gone)); });
  // ShowWindow returns whether the window was visible before, not whether it succeeded. A 0 is
  // still treated as failure so that the code gets reported.
  check("stale_window.ShowWindow", [&] { return num(ShowWindow(gone, SW_SHOWNORMAL)); });
  check("stale_window.UpdateWindow", [&] { return num(UpdateWindow(gone)); });
  check("stale_window.InvalidateRect", [&] { return num(InvalidateRect(gone, nullptr, TRUE)); });
  check("stale_window.ValidateRect", [&] { return num(ValidateRect(gone, nullptr)); });
  check("stale_window.GetClientRect", [&] { return num(GetClientRect(gone, &r)); });
  check("stale_window.GetWindowRect", [&] { return num(GetWindowRect(gone, &r)); });
  check("stale_window.PostMessageA", [&] { return num(PostMessageA(gone, WM_USER, 0, 0)); });
  check("stale_window.SendMessageA",
        [&] { return num(static_cast<long long>(SendMessageA(gone, WM_USER, 0, 0))); });
  check("stale_window.DefWindowProcA",
        [&] { return num(static_cast<long long>(DefWindowProcA(gone, WM_USER, 0, 0))); });
  // A 0 here can also mean that no message is waiting, so the error code is what tells the two
  // apart.
  check("stale_window.PeekMessageA",
        [&] { return num(PeekMessageA(&msg, gone, 0, 0, PM_REMOVE)); });
  // GetMessageA returns -1 on error and 0 for WM_QUIT, hence the explicit failure value. With a
  // valid window and an empty queue this call would block, so it must keep using the destroyed
  // one.
  check("stale_window.GetMessageA", [&] { return num(GetMessageA(&msg, gone, 0, 0), -1); });
  check("stale_window.GetDC", [&] { return handle(GetDC(gone)); });
  check("stale_window.BeginPaint", [&] { return handle(BeginPaint(gone, &ps)); });
  check("stale_window.SetTimer",
        [&] { return num(static_cast<long long>(SetTimer(gone, 1, 10, nullptr))); });
  check("stale_window.KillTimer", [&] { return num(KillTimer(gone, 1)); });
  // Without WS_CHILD the stale handle is taken as an owner rather than a parent. If a window is
  // created after all it is destroyed at once, since a leftover one would make the final
  // unregister fail.
  check("stale_window.as_parent", [&] {
    HWND child = CreateWindowExA(0, "reference_errors", "child", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50,
                                 gone, nullptr, nullptr, nullptr);
    const Result result = handle(child);
    if (child) DestroyWindow(child);
    return result;
  });

  // The window is valid and no timer was set on it, so only the id is wrong.
  check("timer.kill_unknown_id", [&] { return num(KillTimer(live, 77)); });
  check("cursor.arrow", [&] { return handle(LoadCursorA(nullptr, IDC_ARROW)); });
  check("cursor.unknown", [&] { return handle(LoadCursorA(nullptr, MAKEINTRESOURCEA(1))); });

  // The last window of the class has to go first, or the next check would repeat the
  // class_has_windows case.
  DestroyWindow(live);
  check("unregister.last", [&] { return num(UnregisterClassA("reference_errors", nullptr)); });
}

void gdi_errors() {
  // Supplies the valid context wherever a check needs one, so that the other argument is the only
  // bad one.
  Surface s(8, 8);
  HPEN gone_pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  DeleteObject(gone_pen);
  HBRUSH gone_brush = CreateSolidBrush(RGB(1, 2, 3));
  DeleteObject(gone_brush);
  HBITMAP gone_bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
  DeleteObject(gone_bitmap);
  HRGN gone_region = CreateRectRgn(0, 0, 2, 2);
  DeleteObject(gone_region);
  HDC gone_dc = CreateCompatibleDC(nullptr);
  DeleteDC(gone_dc);
  // Stays alive until the end of the function: it is the valid object for the stale context checks
  // and the wrong-kind handle further down.
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  const POINT points[2] = {{0, 0}, {4, 4}};
  RECT r = {0, 0, 4, 4};
  BITMAP info;

  check("stale_dc.SelectObject", [&] { return handle(SelectObject(gone_dc, pen)); });
  check("stale_dc.DeleteDC", [&] { return num(DeleteDC(gone_dc)); });
  check("stale_dc.GetDeviceCaps", [&] { return num(GetDeviceCaps(gone_dc, BITSPIXEL)); });
  check("stale_dc.CreateCompatibleDC", [&] { return handle(CreateCompatibleDC(gone_dc)); });
  check("stale_dc.CreateCompatibleBitmap",
        [&] { return handle(CreateCompatibleBitmap(gone_dc, 4, 4)); });
  check("stale_dc.SetPixel", [&] { return color(SetPixel(gone_dc, 1, 1, 0)); });
  check("stale_dc.GetPixel", [&] { return color(GetPixel(gone_dc, 1, 1)); });
  check("stale_dc.SetTextColor", [&] { return color(SetTextColor(gone_dc, 0)); });
  check("stale_dc.SetBkColor", [&] { return color(SetBkColor(gone_dc, 0)); });
  check("stale_dc.SetBkMode", [&] { return num(SetBkMode(gone_dc, OPAQUE)); });
  check("stale_dc.SetROP2", [&] { return num(SetROP2(gone_dc, R2_XORPEN)); });
  check("stale_dc.MoveToEx", [&] { return num(MoveToEx(gone_dc, 1, 1, nullptr)); });
  check("stale_dc.LineTo", [&] { return num(LineTo(gone_dc, 3, 3)); });
  check("stale_dc.Polyline", [&] { return num(Polyline(gone_dc, points, 2)); });
  // Stock object 0 is WHITE_BRUSH, a valid brush, which leaves the context as the only fault.
  check("stale_dc.FillRect",
        [&] { return num(FillRect(gone_dc, &r, static_cast<HBRUSH>(GetStockObject(0)))); });
  check("stale_dc.BitBlt", [&] { return num(BitBlt(gone_dc, 0, 0, 2, 2, s.dc, 0, 0, SRCCOPY)); });
  check("stale_dc.BitBlt_source",
        [&] { return num(BitBlt(s.dc, 0, 0, 2, 2, gone_dc, 0, 0, SRCCOPY)); });
  // Built by hand because 0 is a legitimate count of mapped entries; failure is GDI_ERROR,
  // 0xFFFFFFFF.
  check("stale_dc.RealizePalette", [&] {
    const UINT mapped = RealizePalette(gone_dc);
    return Result{report::hex(mapped), mapped == 0xFFFFFFFF};
  });
  check("stale_dc.TextOutA", [&] { return num(TextOutA(gone_dc, 0, 0, "a", 1)); });

  check("stale_pen.SelectObject", [&] { return handle(SelectObject(s.dc, gone_pen)); });
  check("stale_pen.DeleteObject", [&] { return num(DeleteObject(gone_pen)); });
  check("stale_pen.GetObjectType", [&] { return num(GetObjectType(gone_pen)); });
  check("stale_bitmap.GetObjectA",
        [&] { return num(GetObjectA(gone_bitmap, sizeof info, &info)); });
  check("stale_bitmap.CreatePatternBrush", [&] { return handle(CreatePatternBrush(gone_bitmap)); });
  check("stale_brush.FillRect", [&] { return num(FillRect(s.dc, &r, gone_brush)); });
  check("stale_region.SelectClipRgn", [&] { return num(SelectClipRgn(s.dc, gone_region)); });
  // The cast only satisfies the compiler. The handle is live but names a pen, unlike the stale
  // ones above.
  check("wrong_kind.pen_as_dc", [&] {
    return handle(SelectObject(reinterpret_cast<HDC>(pen), GetStockObject(BLACK_BRUSH)));
  });
  check("wrong_kind.dc_as_window",
        [&] { return num(GetClientRect(reinterpret_cast<HWND>(s.dc), &r)); });
  check("wrong_kind.pen_as_palette",
        [&] { return handle(SelectPalette(s.dc, reinterpret_cast<HPALETTE>(pen), FALSE)); });
  check("null.DeleteObject", [&] { return num(DeleteObject(nullptr)); });
  check("null.CreatePatternBrush", [&] { return handle(CreatePatternBrush(nullptr)); });
  check("null.SelectObject", [&] { return handle(SelectObject(s.dc, nullptr)); });

  check("stock.unknown_index", [&] { return handle(GetStockObject(99)); });
  check("stock.delete", [&] { return num(DeleteObject(GetStockObject(BLACK_PEN))); });
  // Runs after the delete attempt to show that the stock pen survived it: a nonzero object type
  // means the handle still works.
  check("stock.still_usable", [&] { return num(GetObjectType(GetStockObject(BLACK_PEN))); });

  LOGBRUSH solid = {BS_SOLID, RGB(0, 0, 0), 0};
  // User styles allow at most 16 lengths, so 17 is the first count out of range. The array really
  // holds that many, so the count never overstates it.
  const DWORD seventeen[17] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The handle is turned into a result before any cleanup, and the bitmap is deleted if one was
  // made. Cleanup cannot disturb a reported code, because it runs only after a success.
  check("param.CreateBitmap_negative", [&] {
    HBITMAP b = CreateBitmap(-1, 4, 1, 1, nullptr);
    const Result result = handle(b);
    if (b) DeleteObject(b);
    return result;
  });
  check("param.CreateBitmap_planes", [&] { return handle(CreateBitmap(4, 4, 2, 1, nullptr)); });
  check("param.CreatePen_unknown_style", [&] {
    HPEN p = CreatePen(99, 1, RGB(0, 0, 0));
    const Result result = handle(p);
    if (p) DeleteObject(p);
    return result;
  });
  // Asks for a user style but supplies no lengths.
  check("param.ExtCreatePen_geometric_style_count",
        [&] { return handle(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, &solid, 0, nullptr)); });
  // Cosmetic pens must have width 1, so 2 is the smallest width that is too large.
  check("param.ExtCreatePen_cosmetic_wide",
        [&] { return handle(ExtCreatePen(PS_COSMETIC | PS_SOLID, 2, &solid, 0, nullptr)); });
  check("param.ExtCreatePen_style_count_17",
        [&] { return handle(ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &solid, 17, seventeen)); });
  check("param.ExtCreatePen_lengths_without_userstyle",
        [&] { return handle(ExtCreatePen(PS_COSMETIC | PS_SOLID, 1, &solid, 2, seventeen)); });
  // The valid modes are TRANSPARENT (1) and OPAQUE (2), so 0 and 3 test just below and just above
  // the range.
  check("param.SetBkMode_zero", [&] { return num(SetBkMode(s.dc, 0)); });
  check("param.SetBkMode_three", [&] { return num(SetBkMode(s.dc, 3)); });
  // The R2_ codes run from 1 to 16, making 17 the first invalid one.
  check("param.SetROP2_17", [&] { return num(SetROP2(s.dc, 17)); });
  check("param.Polyline_one_point", [&] { return num(Polyline(s.dc, points, 1)); });
  check("param.SetPixel_outside", [&] { return color(SetPixel(s.dc, -1, 2, 0)); });
  // The surface is 8 x 8 with coordinates 0 to 7, so (8, 8) lies just past the last pixel (7, 7).
  check("param.SetPixel_beyond", [&] { return color(SetPixel(s.dc, 8, 8, 0)); });
  check("param.GetPixel_outside", [&] { return color(GetPixel(s.dc, 9, 0)); });
  // The corners are given in reverse, with right and bottom (1, 1) less than left and top (5, 5).
  check("param.CreateRectRgn_inverted", [&] {
    HRGN rgn = CreateRectRgn(5, 5, 1, 1);
    const Result result = handle(rgn);
    if (rgn) DeleteObject(rgn);
    return result;
  });

  // A selected object deleted: the call succeeds and the object stays usable
  // until it is no longer selected.
  HPEN selected = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  // The previous pen is kept because selecting it back is what releases the deleted one from the
  // context.
  HGDIOBJ old = SelectObject(s.dc, selected);
  check("selected.DeleteObject", [&] { return num(DeleteObject(selected)); });
  check("selected.GetObjectType", [&] { return num(GetObjectType(selected)); });
  // Draws along the bottom row with the deleted pen. LineTo leaves out its end point, so x runs
  // from 0 to 7 and the pixel read at (3, 7) lies on the line.
  MoveToEx(s.dc, 0, 7, nullptr);
  LineTo(s.dc, 8, 7);
  report::line("selected.pixel", report::color(GetPixel(s.dc, 3, 7)));
  SelectObject(s.dc, old);
  DeleteObject(pen);
}

}  // namespace

// The exit code is 0 whatever the checks find; differences show only in the reported lines.
int main(int argc, char** argv) {
  report::begin(argc, argv);
  window_errors();
  gdi_errors();
  return 0;
}
