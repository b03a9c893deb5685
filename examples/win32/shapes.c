/* shapes.c: the filled shapes -- a rectangle, an ellipse and a rounded
   rectangle in a hatched and two solid brushes, outlined in the current pen. */
#include <windows.h>

/* Paints three shapes at fixed positions, so the picture does not scale with the window. Each
   shape in WndProc goes through the same cycle: create a brush, select it and keep the previous
   one, draw, put the previous one back, delete. WinMain registers the class, creates the window
   and pumps messages until it is destroyed. */
LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HDC hdc;
    PAINTSTRUCT ps;
    HBRUSH hBrush, hOld;

    switch (message)
    {
    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);

        hBrush = CreateSolidBrush(RGB(0, 128, 255));
        hOld = (HBRUSH)SelectObject(hdc, hBrush);
        /* The right and bottom edges are not included, so this rectangle covers x from 10 to 109
           and y from 10 to 79. */
        Rectangle(hdc, 10, 10, 110, 80);
        /* Selecting the old brush first frees the new one from the DC; a brush that is still
           selected must not be deleted. */
        SelectObject(hdc, hOld);
        DeleteObject(hBrush);

        hBrush = CreateSolidBrush(RGB(255, 0, 0));
        hOld = (HBRUSH)SelectObject(hdc, hBrush);
        Ellipse(hdc, 130, 10, 250, 80);
        SelectObject(hdc, hOld);
        DeleteObject(hBrush);

        /* A hatch brush colours only its lines; the gaps take the DC's background colour, white by
           default. */
        hBrush = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
        hOld = (HBRUSH)SelectObject(hdc, hBrush);
        /* The last two arguments are the width and height of the corner ellipse, so 30 gives
           corners with a radius of 15. */
        RoundRect(hdc, 10, 100, 250, 170, 30, 30);
        SelectObject(hdc, hOld);
        DeleteObject(hBrush);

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
    static char szAppName[] = "Shapes";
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

    hwnd = CreateWindow(szAppName, "Filled Shapes", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 300, 240, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, iCmdShow);
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
