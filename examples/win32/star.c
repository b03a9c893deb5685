/* star.c: a five-pointed star drawn with one Polyline call in a red pen,
   scaled to the client area and redrawn when it changes size. */
#include <windows.h>

/* Scales a fixed set of points to the client area and joins them in a single call. WM_SIZE stores
   the size in these variables and WM_PAINT reads them, so the size must arrive first, which it
   does when WinMain shows the window. Width and height scale separately, and the star stretches
   with the window. */
static int cxClient, cyClient;

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    /* The star's points on a 100 x 100 grid, visited every second point. */
    static const POINT unit[6] = {{50, 2}, {79, 95}, {2, 37}, {98, 37}, {21, 95}, {50, 2}};
    POINT apt[6];
    HDC hdc;
    PAINTSTRUCT ps;
    HPEN hPen;
    int i;

    switch (message)
    {
    case WM_SIZE:
        cxClient = LOWORD(lParam);
        cyClient = HIWORD(lParam);
        return 0;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        for (i = 0; i < 6; i++)
        {
            /* The grid values act as percentages. With a client width of 284, x = 79 becomes 79 *
               284 / 100 = 224; dividing first would give 0 for every point. */
            apt[i].x = unit[i].x * cxClient / 100;
            apt[i].y = unit[i].y * cyClient / 100;
        }
        hPen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
        SelectObject(hdc, hPen);
        /* Polyline does not close a figure, so the sixth point repeats the first to draw the fifth
           side. */
        Polyline(hdc, apt, 6);
        /* SelectObject returns the pen it replaces, which is the red one, so this line takes it
           out of the DC and deletes it. The stock pen put in its place needs no deletion. */
        DeleteObject(SelectObject(hdc, GetStockObject(BLACK_PEN)));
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
    static char szAppName[] = "Star";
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

    hwnd = CreateWindow(szAppName, "Polyline Star", WS_OVERLAPPEDWINDOW,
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
