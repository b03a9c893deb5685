// Shared services of the window manager: the rectangle helpers, the system
// colours and their brushes, icons and cursors, and message boxes.
#pragma once

#include <stdarg.h>

#include "zorvic/win32/types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Resource names given by number, in the ANSI and wide forms.
#ifndef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#endif
#ifndef IS_INTRESOURCE
// A pointer passes as a number when nothing is set above its low 16 bits, so 32512 (0x7F00) passes
// and so does null. Check for null first where it has a meaning of its own.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#endif
#ifndef MAKEINTRESOURCE
#ifdef UNICODE
// The generic form follows UNICODE, and the #ifndef keeps whichever definition came first, so
// UNICODE has to be settled before the first header that defines this macro.
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#else
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#endif
#endif

// Rectangles.
BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL WINAPI SetRectEmpty(LPRECT rect);
BOOL WINAPI CopyRect(LPRECT dest, const RECT* source);
BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy);
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy);
// The right and bottom edges lie outside a rectangle: 0..10 and 10..20 only touch, so their
// intersection is empty and the result is FALSE.
BOOL WINAPI IntersectRect(LPRECT dest, const RECT* source1, const RECT* source2);
BOOL WINAPI UnionRect(LPRECT dest, const RECT* source1, const RECT* source2);
BOOL WINAPI SubtractRect(LPRECT dest, const RECT* source1, const RECT* source2);
BOOL WINAPI EqualRect(const RECT* rect1, const RECT* rect2);
BOOL WINAPI PtInRect(const RECT* rect, POINT point);
BOOL WINAPI IsRectEmpty(const RECT* rect);

// System colours (GetSysColor, GetSysColorBrush; (HBRUSH)(COLOR_x + 1)
// wherever a brush is taken).
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
// Index 0 is a real colour, so a bare index cast to a brush could be null. Adding one avoids that:
// COLOR_WINDOW, 5, travels as brush value 6.
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
// Index 25 has no name here, so a table indexed by these values needs a slot for the gap.
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
// The names from here on are second names for indices above; a switch that lists both names of a
// pair has duplicate case labels.
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT

DWORD WINAPI GetSysColor(int index);
// The brush belongs to the system, and callers must not delete it.
HBRUSH WINAPI GetSysColorBrush(int index);

// Icons: the shared system icons.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
// These numbers overlap the cursors' (IDI_APPLICATION and IDC_ARROW are both 32512); only the
// loading function called tells them apart.
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_SHIELD MAKEINTRESOURCE(32518)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR icon_name);
HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR icon_name);
BOOL WINAPI DestroyIcon(HICON icon);

// Formatted text, cut to fit 1024 characters with the NUL (the buffer must
// hold them): printf's conversions without floating point; %s is a string
// of the function's form and %S of the other, %c and %C likewise.  The
// result is the number of characters stored, the NUL not counted.
int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...);
int WINAPIV wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
// The arguments arrive as one va_list, so the parameter count is fixed and WINAPI fits; the
// variadic forms need WINAPIV. After the call the caller's va_list can't be read again without
// restarting it.
int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list arguments);
int WINAPI wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list arguments);

// Message boxes.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
// The button sets are consecutive numbers, not flags, so mask before comparing: 0x34 & MB_TYPEMASK
// is 4, MB_YESNO, and 0x34 & MB_ICONMASK is 0x30, MB_ICONEXCLAMATION. Testing single bits would
// mistake 0x30 for MB_ICONHAND or MB_ICONQUESTION.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_USERICON 0x00000080L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONMASK 0x000000F0L
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_DEFMASK 0x00000F00L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

// The answers start at 1 because a message box returns 0 when it fails.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// The system's sounds: accepted, and silent.
BOOL WINAPI MessageBeep(UINT type);

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// Formatted text in a rectangle (DrawTextA/W, DrawTextExA/W).
#define DT_TOP 0x00000000
// Zero can't be tested with &: left and top are what remains when no other alignment bit is set.
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
// With this flag bits 8 to 15 of the format carry the tab width in DrawText, the same bits as
// DT_NOCLIP through DT_END_ELLIPSIS, so those can't be combined with it there.
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures without drawing and writes the size back, which is why the rectangle is not const.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// The caller sets cbSize before the call; uiLengthDrawn is filled in by it.
typedef struct tagDRAWTEXTPARAMS {
  UINT cbSize;
  int iTabLength;
  int iLeftMargin;
  int iRightMargin;
  UINT uiLengthDrawn;
} DRAWTEXTPARAMS, *LPDRAWTEXTPARAMS;

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);
int WINAPI DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format);
// The text is writable here because DT_MODIFYSTRING, with an ellipsis flag, stores the shortened
// string back into it; the buffer needs room for the added characters.
int WINAPI DrawTextExA(HDC hdc, LPSTR text, int count, LPRECT rect, UINT format,
                       LPDRAWTEXTPARAMS params);
int WINAPI DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format,
                       LPDRAWTEXTPARAMS params);

#ifdef __cplusplus
}
#endif
