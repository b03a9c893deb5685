/* resize.c: a window that redraws on WM_SIZE.  It keeps the client size
   that WM_SIZE reports, and paints a cross through the middle, a border and
   the size as text; CS_HREDRAW | CS_VREDRAW repaint it all on every change. */
#include <windows.h>
#include <stdio.h>

/* Draws a figure that always matches the window's present size, which two file-level variables
   carry from one message to another. WM_SIZE writes them and WM_PAINT only reads them, so a size
   must have arrived before the first painting; showing the window sees to that. WinMain does the
   usual setup and runs the message loop. */
static int cxClient, cyClient;

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HDC hdc;
    PAINTSTRUCT ps;
    char text[64];
    HPEN pen, old;

    switch (message)
    {
    case WM_SIZE:
        /* WM_SIZE packs the new client width into the low word of lParam and the height into the
           high word. */
        cxClient = LOWORD(lParam);
        cyClient = HIWORD(lParam);
        return 0;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        pen = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
        old = (HPEN)SelectObject(hdc, pen);
        MoveToEx(hdc, 0, cyClient / 2, NULL);
        LineTo(hdc, cxClient, cyClient / 2);
        MoveToEx(hdc, cxClient / 2, 0, NULL);
        LineTo(hdc, cxClient / 2, cyClient);
        MoveToEx(hdc, 2, 2, NULL);
        /* The last visible column is cxClient - 1, so this side stands two pixels in from the
           right, just as x = 2 does from the left. */
        LineTo(hdc, cxClient - 3, 2);
        LineTo(hdc, cxClient - 3, cyClient - 3);
        LineTo(hdc, 2, cyClient - 3);
        LineTo(hdc, 2, 2);
        /* The pen must be out of the DC before it is deleted, and deleted before the next WM_PAINT
           makes another. */
        SelectObject(hdc, old);
        DeleteObject(pen);
        sprintf(text, "%d x %d", cxClient, cyClient);
        TextOut(hdc, 10, 10, text, lstrlen(text));
        EndPaint(hwnd, &ps);
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, PSTR szCmdLine, int iCmdShow)
{
    static char szAppName[] = "Resizer";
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
    wndclass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wndclass.lpszMenuName = NULL;
    wndclass.lpszClassName = szAppName;
    RegisterClass(&wndclass);

    hwnd = CreateWindow(szAppName, "Resize Me", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, iCmdShow);
    /* UpdateWindow sends WM_PAINT straight to WndProc, before the loop starts; ShowWindow has by
       then delivered the first WM_SIZE. */
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
