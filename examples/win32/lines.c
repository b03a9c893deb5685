/* lines.c: line art with MoveToEx and LineTo -- a frame, its diagonals and a
   fan of lines from the top-left corner, in the current (black) pen and a
   blue one of three pixels. */
#include <windows.h>

/* Draws a figure that is worked out from the client rectangle at each WM_PAINT, first in the DC's
   default pen and then in a pen made for the occasion. WinMain checks both registration and
   creation, reports a failure in a message box, and otherwise pumps messages until WM_DESTROY
   posts the quit message. */
LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        HPEN hBluePen, hOldPen;
        int i;

        GetClientRect(hwnd, &rc);

        /* A frame just inside the client area. */
        MoveToEx(hdc, 10, 10, NULL);
        /* Each LineTo starts at the current position and leaves it at its own end, so the four
           sides need only the one MoveToEx before them. */
        LineTo(hdc, rc.right - 10, 10);
        LineTo(hdc, rc.right - 10, rc.bottom - 10);
        LineTo(hdc, 10, rc.bottom - 10);
        LineTo(hdc, 10, 10);

        /* Its diagonals. */
        MoveToEx(hdc, 10, 10, NULL);
        LineTo(hdc, rc.right - 10, rc.bottom - 10);
        MoveToEx(hdc, rc.right - 10, 10, NULL);
        LineTo(hdc, 10, rc.bottom - 10);

        /* A fan in a thicker blue pen. */
        hBluePen = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
        hOldPen = (HPEN)SelectObject(hdc, hBluePen);
        for (i = 0; i <= 8; i++)
        {
            /* LineTo has moved the position to the far end of the last ray, so each ray must go
               back to the corner. */
            MoveToEx(hdc, 20, 20, NULL);
            /* The nine ends divide the width evenly, multiplying first to limit rounding. With
               rc.right at 344, ray 3 ends at 20 + 3 * 304 / 8 = 134, ray 0 at 20 and ray 8 at 324. */
            LineTo(hdc, 20 + i * (rc.right - 40) / 8, rc.bottom - 20);
        }
        /* A pen cannot be deleted properly while it is selected in a DC, so the old one goes back
           first. */
        SelectObject(hdc, hOldPen);
        DeleteObject(hBluePen);

        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    const char g_szClassName[] = "LinesWindowClass";
    WNDCLASSEX wc;
    HWND hwnd;
    MSG Msg;

    /* RegisterClassEx uses cbSize to tell which version of the structure it was given, and fails
       if it is not set. */
    wc.cbSize = sizeof(WNDCLASSEX);
    wc.style = 0;
    wc.lpfnWndProc = WndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = g_szClassName;
    wc.hIconSm = LoadIcon(NULL, IDI_APPLICATION);

    if (!RegisterClassEx(&wc))
    {
        MessageBox(NULL, "Window Registration Failed!", "Error!", MB_ICONEXCLAMATION | MB_OK);
        return 0;
    }

    hwnd = CreateWindowEx(WS_EX_CLIENTEDGE, g_szClassName, "Line Art", WS_OVERLAPPEDWINDOW,
                          CW_USEDEFAULT, CW_USEDEFAULT, 360, 280, NULL, NULL, hInstance, NULL);
    if (hwnd == NULL)
    {
        MessageBox(NULL, "Window Creation Failed!", "Error!", MB_ICONEXCLAMATION | MB_OK);
        return 0;
    }

    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);

    /* GetMessage returns 0 for WM_QUIT and -1 on an error; the test for > 0 ends the loop on both. */
    while (GetMessage(&Msg, NULL, 0, 0) > 0)
    {
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
    return (int)Msg.wParam;
}
