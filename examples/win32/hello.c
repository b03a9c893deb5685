/* hello.c: the first Windows program.  A window class, a window procedure,
   and a greeting painted with TextOut whenever the window needs painting. */
#include <windows.h>

/* Puts up one window with two fixed lines of text and runs until it is closed. WinMain registers
   the class, creates the window and pumps messages; DispatchMessage hands them to WndProc, which
   answers painting and destruction and leaves the rest to DefWindowProc. */
LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HDC hdc;
    PAINTSTRUCT ps;
    static const char greeting[] = "Hello, Windows!";

    switch (message)
    {
    case WM_PAINT:
        /* BeginPaint validates the update region; without it Windows would go on sending WM_PAINT. */
        hdc = BeginPaint(hwnd, &ps);
        TextOut(hdc, 10, 10, greeting, lstrlen(greeting));
        /* TextOut takes a count and does not look for a terminator, so the 37 must change along
           with the text. */
        TextOut(hdc, 10, 40, "A window, a class and a message loop.", 37);
        EndPaint(hwnd, &ps);
        return 0;

    case WM_DESTROY:
        /* Destroying the window does not end the program by itself: this posts WM_QUIT, which
           makes GetMessage return 0. */
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, PSTR szCmdLine, int iCmdShow)
{
    static char szAppName[] = "HelloWin";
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

    /* Without a registered class CreateWindow cannot succeed, so the program says so and leaves
       early. */
    if (!RegisterClass(&wndclass))
    {
        MessageBox(NULL, "This program could not register its window class.", szAppName,
                   MB_ICONERROR);
        return 0;
    }

    hwnd = CreateWindow(szAppName, "Hello Program", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        NULL, NULL, hInstance, NULL);

    ShowWindow(hwnd, iCmdShow);
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    /* For WM_QUIT, wParam is the value given to PostQuitMessage, here 0. */
    return (int)msg.wParam;
}
