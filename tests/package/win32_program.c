/* A classic Win32 program as a program outside the tree builds it against
   an installed Zorvic: a window class, a window procedure, WinMain, a
   GetMessage loop and WM_PAINT with BeginPaint.  No one is there to close
   the window, so a timer destroys it; the close writes the snapshot the
   test reads back, and WinMain's result, 3, is the process's status. */
#include <math.h>
#include <windows.h>

#define CLIENT_WIDTH 320
#define CLIENT_HEIGHT 200

/* volatile: cos() is called at run time, from the C library's mathematics. */
static volatile double angle = 0.0;

static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HDC hdc;
    PAINTSTRUCT ps;
    RECT box;
    HBRUSH red;

    switch (message)
    {
    case WM_CREATE:
        SetTimer(hwnd, 1, 100, NULL);
        return 0;

    case WM_TIMER:
        KillTimer(hwnd, 1);
        DestroyWindow(hwnd);
        return 0;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        /* A red box 100 pixels wide, its width from cos(0). */
        SetRect(&box, 10, 10, 10 + (int)(100 * cos(angle)), 60);
        red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(hdc, &box, red);
        DeleteObject(red);
        /* The min and max macros <windows.h> gives without NOMINMAX. */
        SetRect(&box, max(150, 140), min(20, 30), 250, 120);
        FillRect(hdc, &box, (HBRUSH)GetStockObject(BLACK_BRUSH));
        TextOut(hdc, 10, 150, TEXT("Hello, Win32"), 12);
        EndPaint(hwnd, &ps);
        return 0;

    case WM_DESTROY:
        PostQuitMessage(3);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, PSTR szCmdLine, int iCmdShow)
{
    static TCHAR szAppName[] = TEXT("Installed");
    HWND hwnd;
    MSG msg;
    WNDCLASS wndclass;
    RECT frame = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};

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
    if (!RegisterClass(&wndclass))
        return 1;

    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    hwnd = CreateWindow(szAppName, TEXT("Installed Zorvic"), WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                        frame.bottom - frame.top, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, iCmdShow);
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
