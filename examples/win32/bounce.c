/* bounce.c: a bouncing ball, double-buffered.  A 20 ms timer moves the ball
   and invalidates the window (without erasing); WM_PAINT draws the whole
   frame into a memory context (CreateCompatibleDC and CreateCompatibleBitmap)
   and copies it to the window in one BitBlt, so nothing flickers.  The ball
   bounces for a fixed number of frames, then rests. */
#include <windows.h>

/* Moves a ball on timer ticks and paints it from a memory bitmap. The position, velocity and frame
   count live in file-level statics: the WM_TIMER case alone changes them and WM_PAINT only reads
   them, so a repaint the system asks for redraws the same frame without advancing the motion. Both
   run on the one thread that pumps messages, so no locking is needed. */
#define ID_TIMER 1
#define BALL 16
#define FRAMES 60

static int xBall = 30, yBall = 20, dx = 7, dy = 5, frames;

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    RECT rc;

    switch (msg)
    {
    case WM_CREATE:
        SetTimer(hwnd, ID_TIMER, 20, NULL);
        return 0;

    case WM_TIMER:
        GetClientRect(hwnd, &rc);
        xBall += dx;
        yBall += dy;
        if (xBall < 0)             { xBall = 0;                     dx = -dx; }
        /* A ball past an edge is set flush against it before its direction flips, so the next step
           leads away. In a client area 300 wide, x = 282 steps to 289; 289 + 16 exceeds 300, so x
           becomes 284 and dx -7. */
        if (xBall + BALL > rc.right)  { xBall = rc.right - BALL;  dx = -dx; }
        if (yBall < 0)             { yBall = 0;                     dy = -dy; }
        if (yBall + BALL > rc.bottom) { yBall = rc.bottom - BALL; dy = -dy; }
        /* The 60th tick stops the timer but still falls through to the invalidation, so the last
           position is painted. */
        if (++frames >= FRAMES)
            KillTimer(hwnd, ID_TIMER);
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;

    case WM_ERASEBKGND:
        return 1; /* the frame covers everything */

    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        HDC hdcMem;
        HBITMAP hbmMem, hbmOld;
        HBRUSH hbrBall;
        RECT ball;

        GetClientRect(hwnd, &rc);
        hdcMem = CreateCompatibleDC(hdc);
        /* Made from the window's DC: a new memory DC holds a monochrome bitmap, and one compatible
           with it would have no colour. */
        hbmMem = CreateCompatibleBitmap(hdc, rc.right, rc.bottom);
        hbmOld = (HBITMAP)SelectObject(hdcMem, hbmMem);

        /* A new bitmap has undefined contents, so the whole of it is filled before the ball is
           drawn. */
        FillRect(hdcMem, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
        ball.left = xBall;
        ball.top = yBall;
        ball.right = xBall + BALL;
        ball.bottom = yBall + BALL;
        hbrBall = CreateSolidBrush(RGB(255, 200, 0));
        FillRect(hdcMem, &ball, hbrBall);
        DeleteObject(hbrBall);

        BitBlt(hdc, 0, 0, rc.right, rc.bottom, hdcMem, 0, 0, SRCCOPY);

        /* The bitmap must be out of the DC before it is deleted, hence the old one goes back
           first. */
        SelectObject(hdcMem, hbmOld);
        DeleteObject(hbmMem);
        DeleteDC(hdcMem);
        EndPaint(hwnd, &ps);
        return 0;
    }

    case WM_DESTROY:
        /* Covers a window closed before the last frame, while the timer still runs. */
        KillTimer(hwnd, ID_TIMER);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    WNDCLASSEX wc;
    HWND hwnd;
    MSG msg;

    ZeroMemory(&wc, sizeof(wc));
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WndProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    wc.hIconSm = LoadIcon(NULL, IDI_APPLICATION);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "BounceBall";
    if (!RegisterClassEx(&wc))
        return 1;

    hwnd = CreateWindowEx(0, "BounceBall", "Bouncing Ball", WS_OVERLAPPEDWINDOW,
                          CW_USEDEFAULT, CW_USEDEFAULT, 320, 240, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
