// The plain names of the functions and records that come in an ANSI (A) and
// a wide (W) form: the W form when UNICODE is defined, the A form otherwise,
// as programs written for either build expect.  CreateWindow is the macro
// over CreateWindowEx that Windows gives.
#pragma once

#ifdef UNICODE
// The argument stands beside ##, so it is pasted as written and not expanded first: with UNICODE
// defined, GetMessage becomes ZORVIC_AW(GetMessage) and then GetMessageW. The whole name is one
// token, so the suffix goes at its very end.
#define ZORVIC_AW(name) name##W
#else
// UNICODE also picks TCHAR and TEXT in types.h. It has to be set the same way before either header
// is read, or the functions chosen here would take char text while TCHAR strings are wide, or the
// reverse.
#define ZORVIC_AW(name) name##A
#endif

// Records.
#define WNDCLASS ZORVIC_AW(WNDCLASS)
#define PWNDCLASS ZORVIC_AW(PWNDCLASS)
// The pointer names need aliases of their own: replacing WNDCLASS does not touch LPWNDCLASS, which
// is a different token.
#define LPWNDCLASS ZORVIC_AW(LPWNDCLASS)
#define WNDCLASSEX ZORVIC_AW(WNDCLASSEX)
#define PWNDCLASSEX ZORVIC_AW(PWNDCLASSEX)
#define LPWNDCLASSEX ZORVIC_AW(LPWNDCLASSEX)
#define CREATESTRUCT ZORVIC_AW(CREATESTRUCT)
#define LPCREATESTRUCT ZORVIC_AW(LPCREATESTRUCT)
#define LOGFONT ZORVIC_AW(LOGFONT)
#define PLOGFONT ZORVIC_AW(PLOGFONT)
#define LPLOGFONT ZORVIC_AW(LPLOGFONT)
#define TEXTMETRIC ZORVIC_AW(TEXTMETRIC)
#define PTEXTMETRIC ZORVIC_AW(PTEXTMETRIC)
#define LPTEXTMETRIC ZORVIC_AW(LPTEXTMETRIC)

// Window classes and windows.
#define RegisterClass ZORVIC_AW(RegisterClass)
#define RegisterClassEx ZORVIC_AW(RegisterClassEx)
#define UnregisterClass ZORVIC_AW(UnregisterClass)
#define GetClassInfo ZORVIC_AW(GetClassInfo)
#define GetClassInfoEx ZORVIC_AW(GetClassInfoEx)
#define GetClassLong ZORVIC_AW(GetClassLong)
#define SetClassLong ZORVIC_AW(SetClassLong)
#define GetClassLongPtr ZORVIC_AW(GetClassLongPtr)
#define SetClassLongPtr ZORVIC_AW(SetClassLongPtr)
#define GetClassName ZORVIC_AW(GetClassName)
#define CreateWindowEx ZORVIC_AW(CreateWindowEx)
// Takes eleven arguments and passes twelve, with 0L as the extended style in front. The result is
// scanned again, so CreateWindowEx then gets its A or W suffix. Being function-like, it is
// replaced only where a parenthesis follows the name.
#define CreateWindow(class_name, window_name, style, x, y, width, height, parent, menu, instance, \
                     param)                                                                      \
  CreateWindowEx(0L, class_name, window_name, style, x, y, width, height, parent, menu, instance, \
                 param)
#define GetWindowLong ZORVIC_AW(GetWindowLong)
#define SetWindowLong ZORVIC_AW(SetWindowLong)
#define GetWindowLongPtr ZORVIC_AW(GetWindowLongPtr)
#define SetWindowLongPtr ZORVIC_AW(SetWindowLongPtr)
#define SetWindowText ZORVIC_AW(SetWindowText)
#define GetWindowText ZORVIC_AW(GetWindowText)
#define GetWindowTextLength ZORVIC_AW(GetWindowTextLength)
#define FindWindow ZORVIC_AW(FindWindow)
#define LoadCursor ZORVIC_AW(LoadCursor)
#define LoadIcon ZORVIC_AW(LoadIcon)
#define MessageBox ZORVIC_AW(MessageBox)

// Messages.
#define GetMessage ZORVIC_AW(GetMessage)
#define PeekMessage ZORVIC_AW(PeekMessage)
#define DispatchMessage ZORVIC_AW(DispatchMessage)
#define DefWindowProc ZORVIC_AW(DefWindowProc)
#define CallWindowProc ZORVIC_AW(CallWindowProc)
#define SendMessage ZORVIC_AW(SendMessage)
#define PostMessage ZORVIC_AW(PostMessage)
#define PostThreadMessage ZORVIC_AW(PostThreadMessage)

// Drawing and text.
#define CreateDC ZORVIC_AW(CreateDC)
#define CreateFont ZORVIC_AW(CreateFont)
#define CreateFontIndirect ZORVIC_AW(CreateFontIndirect)
// Like the other names without parameters, this is replaced wherever the word stands, not just in
// calls: a C++ method named GetObject turns into GetObjectA or GetObjectW, so its declaration and
// its callers must be compiled with the same setting.
#define GetObject ZORVIC_AW(GetObject)
#define TextOut ZORVIC_AW(TextOut)
#define GetTextExtentPoint32 ZORVIC_AW(GetTextExtentPoint32)
#define GetTextMetrics ZORVIC_AW(GetTextMetrics)
#define GetTextFace ZORVIC_AW(GetTextFace)
#define GetTextExtentExPoint ZORVIC_AW(GetTextExtentExPoint)
#define GetCharWidth32 ZORVIC_AW(GetCharWidth32)
#define GetCharABCWidths ZORVIC_AW(GetCharABCWidths)
#define EnumFontFamiliesEx ZORVIC_AW(EnumFontFamiliesEx)
#define NEWTEXTMETRIC ZORVIC_AW(NEWTEXTMETRIC)
#define ENUMLOGFONTEX ZORVIC_AW(ENUMLOGFONTEX)
#define FONTENUMPROC ZORVIC_AW(FONTENUMPROC)
#define DrawText ZORVIC_AW(DrawText)
#define DrawTextEx ZORVIC_AW(DrawTextEx)
#define GrayString ZORVIC_AW(GrayString)
#define ExtTextOut ZORVIC_AW(ExtTextOut)
#define TabbedTextOut ZORVIC_AW(TabbedTextOut)
#define GetTabbedTextExtent ZORVIC_AW(GetTabbedTextExtent)

// Images.
#define LoadImage ZORVIC_AW(LoadImage)
#define LoadBitmap ZORVIC_AW(LoadBitmap)

// The process.
#define GetModuleHandle ZORVIC_AW(GetModuleHandle)
#define GetCommandLine ZORVIC_AW(GetCommandLine)
#define OutputDebugString ZORVIC_AW(OutputDebugString)

// Strings.
#define lstrlen ZORVIC_AW(lstrlen)
#define lstrcpy ZORVIC_AW(lstrcpy)
#define lstrcpyn ZORVIC_AW(lstrcpyn)
#define lstrcat ZORVIC_AW(lstrcat)
#define lstrcmp ZORVIC_AW(lstrcmp)
#define lstrcmpi ZORVIC_AW(lstrcmpi)
// The alias has no parameter list, so it swaps just the name and a variable number of arguments
// follows untouched.
#define wsprintf ZORVIC_AW(wsprintf)
#define wvsprintf ZORVIC_AW(wvsprintf)
