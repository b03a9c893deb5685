/* scribble.c: drawing with the mouse.  Pressing the left button starts a
   stroke; moving with the button held (MK_LBUTTON) draws a line from the
   last point to the new one, straight onto the window through GetDC. */
#include <windows.h>

/* Turns mouse movement into connected line segments, with one remembered point linking each
   message to the next. Button-down sets that point, and each move with the button held draws from
   it and then advances it. The strokes are not recorded: there is no WM_PAINT case, so whatever is
   erased, for instance by a resize, is gone. */
static POINT last;

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HDC hdc;
    int x, y;

    switch (message)
    {
    case WM_LBUTTONDOWN:
        /* The cast to short keeps the sign of a coordinate: 0xFFFF becomes -1 and not 65535. */
        last.x = (short)LOWORD(lParam);
        last.y = (short)HIWORD(lParam);
        return 0;

    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON)
        {
            x = (short)LOWORD(lParam);
            y = (short)HIWORD(lParam);
            /* Drawing outside WM_PAINT needs GetDC rather than BeginPaint, and each GetDC must be
               matched by a ReleaseDC. */
            hdc = GetDC(hwnd);
            MoveToEx(hdc, last.x, last.y, NULL);
            LineTo(hdc, x, y);
            ReleaseDC(hwnd, hdc);
            /* The end of this segment is the start of the next; without this every line would fan
               out from the point first pressed. */
            last.x = x;
            last.y = y;
        }
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, PSTR szCmdLine, int iCmdShow)
{
    static char szAppName[] = "Scribble";
    HWND hwnd;
    MSG msg;
    WNDCLASS wndclass;

    wndclass.style = CS_HREDRAW | CS_VREDRAW;
    wndclass.lpfnWndProc = WndProc;
    wndclass.cbClsExtra = 0;
    wndclass.cbWndExtra = 0;
    wndclass.hInstance = hInstance;
    wndclass.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    wndclass.hCursor = LoadCursor(NULL, IDC_ARROW);
    wndclass.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wndclass.lpszMenuName = NULL;
    wndclass.lpszClassName = szAppName;
    RegisterClass(&wndclass);

    hwnd = CreateWindow(szAppName, "Mouse Scribble", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 320, 240, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, iCmdShow);
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
