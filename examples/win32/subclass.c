/* subclass.c: subclassing a window.  The class's own procedure echoes typed
   characters; SetWindowLongPtr(GWLP_WNDPROC) puts a second procedure in
   front of it that turns letters into capitals and passes every message on
   with CallWindowProc.  The original procedure is put back on WM_DESTROY. */
#include <windows.h>
#include <ctype.h>

/* Runs two window procedures in a chain over one window. Once WinMain has installed UpperProc,
   each message reaches it first and goes on to EchoProc through oldProc; EchoProc stores the
   characters and paints them. The text and its count are shared by the typing and painting cases,
   and oldProc must hold the first procedure before UpperProc is called. */
static WNDPROC oldProc;
static char typed[64];
static int count;

LRESULT CALLBACK EchoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HDC hdc;
    PAINTSTRUCT ps;

    switch (message)
    {
    case WM_CHAR:
        /* Control characters such as Backspace (8) are dropped, and at 63 characters further
           typing is ignored. */
        if (wParam >= ' ' && count < (int)sizeof(typed) - 1)
        {
            typed[count++] = (char)wParam;
            InvalidateRect(hwnd, NULL, TRUE);
        }
        return 0;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        TextOut(hdc, 10, 10, "Typed, through the subclass:", 28);
        TextOut(hdc, 10, 40, typed, count);
        EndPaint(hwnd, &ps);
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK UpperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CHAR:
        /* islower is defined only for unsigned char values and EOF, so the range test must come
           first. A small a (97) goes on as 65, while digits and characters from 128 up pass
           unchanged. */
        if (wParam < 128 && islower((int)wParam))
            wParam = toupper((int)wParam);
        break;

    case WM_DESTROY:
        /* After this, later messages go straight to EchoProc. The current one is still forwarded
           below, and EchoProc answers it by posting the quit message. */
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, (LONG_PTR)oldProc);
        break;
    }
    return CallWindowProc(oldProc, hwnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, PSTR szCmdLine, int iCmdShow)
{
    static char szAppName[] = "SubclassDemo";
    HWND hwnd;
    MSG msg;
    WNDCLASS wndclass;

    wndclass.style = CS_HREDRAW | CS_VREDRAW;
    wndclass.lpfnWndProc = EchoProc;
    wndclass.cbClsExtra = 0;
    wndclass.cbWndExtra = 0;
    wndclass.hInstance = hInstance;
    wndclass.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    wndclass.hCursor = LoadCursor(NULL, IDC_ARROW);
    wndclass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wndclass.lpszMenuName = NULL;
    wndclass.lpszClassName = szAppName;
    RegisterClass(&wndclass);

    hwnd = CreateWindow(szAppName, "Subclassed Window", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 360, 120, NULL, NULL, hInstance, NULL);
    /* The messages sent during creation have already gone to EchoProc alone; the return value is
       the procedure being replaced. */
    oldProc = (WNDPROC)SetWindowLongPtr(hwnd, GWLP_WNDPROC, (LONG_PTR)UpperProc);

    ShowWindow(hwnd, iCmdShow);
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
