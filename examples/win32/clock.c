/* clock.c: a stopwatch on a one-second timer.  Each WM_TIMER counts a second
   and invalidates the window; WM_PAINT shows the seconds counted so far as
   text and as a hand on a dial.  After five seconds it stops its timer and
   says so, and the picture stays as it is. */
#include <windows.h>
#include <math.h>
#include <stdio.h>

#define ID_TIMER 1
#define SECONDS_TO_RUN 5

static int seconds;

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HDC hdc;
    PAINTSTRUCT ps;
    char text[64];
    int i, cx, cy, r;
    double angle;

    switch (message)
    {
    case WM_CREATE:
        SetTimer(hwnd, ID_TIMER, 1000, NULL);
        return 0;

    case WM_TIMER:
        if (wParam == ID_TIMER)
        {
            seconds++;
            if (seconds >= SECONDS_TO_RUN)
                KillTimer(hwnd, ID_TIMER);
            InvalidateRect(hwnd, NULL, TRUE);
        }
        return 0;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        if (seconds >= SECONDS_TO_RUN)
            sprintf(text, "Stopped after %d seconds", seconds);
        else
            sprintf(text, "Seconds: %d", seconds);
        TextOut(hdc, 10, 10, text, lstrlen(text));

        /* The dial: twelve marks, and the hand at six degrees a second. */
        cx = 100;
        cy = 140;
        r = 70;
        for (i = 0; i < 12; i++)
        {
            angle = i * 3.14159265358979 / 6;
            MoveToEx(hdc, cx + (int)(r * sin(angle)), cy - (int)(r * cos(angle)), NULL);
            LineTo(hdc, cx + (int)((r - 8) * sin(angle)), cy - (int)((r - 8) * cos(angle)));
        }
        angle = seconds * 6 * 3.14159265358979 / 180;
        MoveToEx(hdc, cx, cy, NULL);
        LineTo(hdc, cx + (int)((r - 12) * sin(angle)), cy - (int)((r - 12) * cos(angle)));
        EndPaint(hwnd, &ps);
        return 0;

    case WM_DESTROY:
        KillTimer(hwnd, ID_TIMER);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, PSTR szCmdLine, int iCmdShow)
{
    static char szAppName[] = "Stopwatch";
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

    hwnd = CreateWindow(szAppName, "Stopwatch", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 260, 280, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, iCmdShow);
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
