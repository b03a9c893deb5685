/* analog.c: an analog clock face drawn in the MM_ISOTROPIC mapping mode.
   The window is a logical square of 2000 x 2000 units about the client
   area's centre, y upwards, kept square whatever the window's shape: the
   rim, twelve hour marks and three hands are drawn in those units and the
   mapping scales them to the window.  A classic clock reads GetLocalTime
   and ticks on a timer; this one shows a set time, 10:08:30, so that two
   runs of it draw the same picture and can be compared. */
#include <windows.h>
#include <math.h>

#define PI 3.14159265358979

static int cxClient, cyClient;

/* The time on the face. */
static const int hour = 10, minute = 8, second = 30;

/* Rounds to the nearest whole unit. */
static int round_unit(double value)
{
    return (int)floor(value + 0.5);
}

/* Turns the points of a hand drawn pointing at twelve by `degrees`
   clockwise about the centre. */
static void rotate(POINT pt[], int count, double degrees)
{
    double angle = degrees * PI / 180;
    double s = sin(angle), c = cos(angle);
    int i;
    for (i = 0; i < count; i++)
    {
        double x = pt[i].x, y = pt[i].y;
        pt[i].x = round_unit(x * c + y * s);
        pt[i].y = round_unit(y * c - x * s);
    }
}

static void set_isotropic(HDC hdc)
{
    SetMapMode(hdc, MM_ISOTROPIC);
    SetWindowExtEx(hdc, 1000, 1000, NULL);
    SetViewportExtEx(hdc, cxClient / 2, -cyClient / 2, NULL);
    SetViewportOrgEx(hdc, cxClient / 2, cyClient / 2, NULL);
}

static void draw_face(HDC hdc)
{
    HPEN rim = CreatePen(PS_SOLID, 30, RGB(0, 0, 128));
    HBRUSH face = CreateSolidBrush(RGB(255, 255, 224));
    HPEN old_pen = (HPEN)SelectObject(hdc, rim);
    HBRUSH old_brush = (HBRUSH)SelectObject(hdc, face);
    int i, size;
    POINT centre[1];

    Ellipse(hdc, -900, -900, 900, 900);

    /* The marks: a square at each quarter, a round dot at the other hours. */
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    for (i = 0; i < 12; i++)
    {
        centre[0].x = 0;
        centre[0].y = 780;
        rotate(centre, 1, i * 30);
        size = (i % 3 == 0) ? 50 : 30;
        if (i % 3 == 0)
            Rectangle(hdc, centre[0].x - size, centre[0].y - size, centre[0].x + size,
                      centre[0].y + size);
        else
            Ellipse(hdc, centre[0].x - size, centre[0].y - size, centre[0].x + size,
                    centre[0].y + size);
    }

    SelectObject(hdc, old_pen);
    SelectObject(hdc, old_brush);
    DeleteObject(rim);
    DeleteObject(face);
}

static void draw_hands(HDC hdc)
{
    POINT hour_hand[5] = {{0, -120}, {90, 0}, {0, 500}, {-90, 0}, {0, -120}};
    POINT minute_hand[5] = {{0, -150}, {60, 0}, {0, 720}, {-60, 0}, {0, -150}};
    POINT second_hand[2] = {{0, -180}, {0, 760}};
    HPEN thick = CreatePen(PS_SOLID, 20, RGB(0, 0, 0));
    HPEN medium = CreatePen(PS_SOLID, 12, RGB(0, 0, 96));
    HPEN thin = CreatePen(PS_SOLID, 6, RGB(192, 0, 0));
    HBRUSH dark = CreateSolidBrush(RGB(64, 64, 64));
    HPEN old_pen = (HPEN)SelectObject(hdc, thick);
    HBRUSH old_brush = (HBRUSH)SelectObject(hdc, dark);

    rotate(hour_hand, 5, (hour % 12) * 30 + minute * 0.5 + second / 120.0);
    rotate(minute_hand, 5, minute * 6 + second * 0.1);
    rotate(second_hand, 2, second * 6);

    Polygon(hdc, hour_hand, 5);
    SelectObject(hdc, medium);
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    Polygon(hdc, minute_hand, 5);
    SelectObject(hdc, thin);
    Polyline(hdc, second_hand, 2);

    /* The hub over the hands. */
    SelectObject(hdc, dark);
    Ellipse(hdc, -40, -40, 40, 40);

    SelectObject(hdc, old_pen);
    SelectObject(hdc, old_brush);
    DeleteObject(thick);
    DeleteObject(medium);
    DeleteObject(thin);
    DeleteObject(dark);
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HDC hdc;
    PAINTSTRUCT ps;

    switch (message)
    {
    case WM_SIZE:
        cxClient = LOWORD(lParam);
        cyClient = HIWORD(lParam);
        InvalidateRect(hwnd, NULL, TRUE);
        return 0;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        set_isotropic(hdc);
        draw_face(hdc);
        draw_hands(hdc);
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
    static char szAppName[] = "AnalogClock";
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

    hwnd = CreateWindow(szAppName, "Analog Clock", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 320, 340, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, iCmdShow);
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
