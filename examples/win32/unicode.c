/* unicode.c: a Unicode program.  UNICODE and _UNICODE make every plain name
   (WNDCLASS, RegisterClass, CreateWindowEx, TextOut...) the wide form, the
   entry point is wWinMain, and every string is TEXT("...") or L"...". */
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include <windows.h>
#include <tchar.h>

/* Opens a window and paints two lines of wide text, one with accented letters. The procedure is
   declared ahead because wWinMain stores its address in the class before its definition appears.
   The message loop then feeds it until WM_DESTROY posts the quit message. */
LRESULT CALLBACK WindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, PWSTR pCmdLine, int nCmdShow)
{
    const wchar_t CLASS_NAME[] = L"Sample Window Class";
    /* Zeroing the structure gives the fields not set below, such as the style, menu and background
       brush, a value of 0. */
    WNDCLASS wc = {0};
    HWND hwnd;
    MSG msg = {0};

    wc.lpfnWndProc = WindowProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = CLASS_NAME;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    RegisterClass(&wc);

    hwnd = CreateWindowEx(0, CLASS_NAME, TEXT("Unicode Window"), WS_OVERLAPPEDWINDOW,
                          CW_USEDEFAULT, CW_USEDEFAULT, 360, 160, NULL, NULL, hInstance, NULL);
    if (hwnd == NULL)
        return 0;

    ShowWindow(hwnd, nCmdShow);

    while (GetMessage(&msg, NULL, 0, 0) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    static const TCHAR greeting[] = TEXT("Gr\u00FC\u00DFe, Welt! \u00C0 bient\u00F4t.");
    static const TCHAR second[] = TEXT("Wide strings: TEXT(\"...\") and L\"...\"");

    switch (uMsg)
    {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;

    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        /* The class has no background brush, so nothing is erased beforehand, and the part to be
           repainted is filled here before the text. */
        FillRect(hdc, &ps.rcPaint, (HBRUSH)(COLOR_WINDOW + 1));
        /* The length is counted in TCHARs, not bytes, which is what TextOut expects. */
        TextOut(hdc, 10, 10, greeting, (int)_tcslen(greeting));
        TextOut(hdc, 10, 40, second, lstrlen(second));
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProc(hwnd, uMsg, wParam, lParam);
}
