/* hello_centred.c: the greeting centred in the window with DrawText, redrawn
   whenever the window changes size (CS_HREDRAW | CS_VREDRAW). */
#include <windows.h>

/* Shows a single line of text that stays in the middle of the window at any size. WinMain sets up
   the class, window and message loop; WndProc asks for the client rectangle at each WM_PAINT, so
   the position always comes from the current size and nothing is stored. */
LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HDC hdc;
    PAINTSTRUCT ps;
    RECT rect;

    switch (message)
    {
    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        GetClientRect(hwnd, &rect);
        /* The -1 tells DrawText to measure the null-terminated string itself. DT_VCENTER works
           only together with DT_SINGLELINE, so the two flags must stay together. */
        DrawText(hdc, "Hello, centred!", -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        EndPaint(hwnd, &ps);
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    static char szAppName[] = "HelloCentred";
    HWND hwnd;
    MSG msg;
    WNDCLASS wndclass;

    /* Without these styles a resize would invalidate only the newly uncovered part, and the text
       drawn for the old size would remain. */
    wndclass.style = CS_HREDRAW | CS_VREDRAW;
    wndclass.lpfnWndProc = WndProc;
    wndclass.cbClsExtra = 0;
    wndclass.cbWndExtra = 0;
    wndclass.hInstance = hInstance;
    wndclass.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    wndclass.hCursor = LoadCursor(NULL, IDC_ARROW);
    /* A system colour index stands in for a brush here; Windows expects it plus one, so that index
       0 is not mistaken for a null brush. */
    wndclass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wndclass.lpszMenuName = NULL;
    wndclass.lpszClassName = szAppName;
    RegisterClass(&wndclass);

    hwnd = CreateWindow(szAppName, "Centred Hello", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 400, 200, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
