// A drawing surface for the reference programs: a memory context
// (CreateCompatibleDC(NULL)) holding a bitmap compatible with a window's
// context, so 32 bits a pixel like the screen, cleared to white.
#pragma once

#include <windows.h>

// The context of one hidden window, made on first use and kept for the
// life of the program; bitmaps compatible with it have the screen's format.
inline HDC window_dc() {
  static HDC dc = [] {
    WNDCLASSA c = {};
    c.lpfnWndProc = DefWindowProcA;
    c.lpszClassName = "reference_surface";
    RegisterClassA(&c);
    HWND w = CreateWindowExA(0, "reference_surface", "surface", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64,
                             nullptr, nullptr, nullptr, nullptr);
    return GetDC(w);
  }();
  return dc;
}

struct Surface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old_bitmap = nullptr;
  int width = 0;
  int height = 0;

  Surface(int w, int h) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(window_dc(), w, h);
    old_bitmap = SelectObject(dc, bitmap);
    clear(RGB(255, 255, 255));
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface() {
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }

  void fill(int left, int top, int right, int bottom, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT r = {left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  void clear(COLORREF color) { fill(0, 0, width, height, color); }
};
