/* greys.c: a palette of sixteen greys from black to white, one solid brush
   each (CreateSolidBrush of an RGB grey), filled with FillRect in a
   4 x 4 grid that follows the window's size. */
#include <windows.h>

/* Registers a window class, shows one window and runs the message loop until the window is
   destroyed. Each WM_PAINT reaches WndProc, which measures the client area afresh and builds the
   grid from that, so no state is kept between messages. WM_DESTROY posts the quit message that
   ends the loop in WinMain. */
LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HDC hdc;
    PAINTSTRUCT ps;
    RECT client, cell;
    HBRUSH brush;
    int i, level;

    switch (message)
    {
    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        GetClientRect(hwnd, &client);
        for (i = 0; i < 16; i++)
        {
            /* Steps of 17 spread sixteen levels over the whole byte range: 0 * 17 = 0 and 15 * 17
               = 255. */
            level = i * 17;
            /* Multiplying before dividing loses less to rounding. With a client width of 284, cell
               5 (column 1) runs from 284 / 4 + 4 = 75 to 568 / 4 - 4 = 138, and the 4-pixel insets
               leave a gap of 8 between neighbours. */
            cell.left = (i % 4) * client.right / 4 + 4;
            cell.top = (i / 4) * client.bottom / 4 + 4;
            cell.right = (i % 4 + 1) * client.right / 4 - 4;
            cell.bottom = (i / 4 + 1) * client.bottom / 4 - 4;
            brush = CreateSolidBrush(RGB(level, level, level));
            FillRect(hdc, &cell, brush);
            /* FillRect takes the brush as an argument, so it is never selected into the DC and can
               be deleted at once; otherwise every repaint would leak sixteen brushes. */
            DeleteObject(brush);
        }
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
    static char szAppName[] = "Greys";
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
    wndclass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wndclass.lpszMenuName = NULL;
    wndclass.lpszClassName = szAppName;
    RegisterClass(&wndclass);

    hwnd = CreateWindow(szAppName, "Sixteen Greys", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 300, 300, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, iCmdShow);
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
