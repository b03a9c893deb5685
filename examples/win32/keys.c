/* keys.c: a keyboard echo.  Characters arrive as WM_CHAR (after
   TranslateMessage) and are added to a line of text; WM_KEYDOWN shows the
   virtual-key code of the last key pressed.  Backspace removes a character,
   Escape clears the line. */
#include <windows.h>
#include <stdio.h>

/* Keeps typed text and the last key code in file-level variables and draws both from there. The
   key messages only change this state and invalidate the window; WM_PAINT does all the drawing, so
   the text survives being covered or resized. For one key press WM_KEYDOWN comes first, and
   TranslateMessage in WinMain's loop then posts the WM_CHAR. */
static char line[128];
static int length;
static WPARAM lastKey;

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HDC hdc;
    PAINTSTRUCT ps;
    char status[64];

    switch (message)
    {
    case WM_KEYDOWN:
        /* This is the key, not the character: typing a small a stores 0x41 here, while WM_CHAR
           brings 0x61. */
        lastKey = wParam;
        InvalidateRect(hwnd, NULL, TRUE);
        return 0;

    case WM_CHAR:
        /* Editing changes only length; the old bytes stay in the buffer but are no longer drawn.
           Other control characters, such as Enter (13), fall below the space and are ignored, and
           typing stops having an effect at 127 characters. */
        if (wParam == '\b')
        {
            if (length > 0)
                length--;
        }
        else if (wParam == 27)
            length = 0;
        else if (wParam >= ' ' && length < (int)sizeof(line) - 1)
            line[length++] = (char)wParam;
        /* TRUE erases the background first; without it a removed character would stay on the
           screen. */
        InvalidateRect(hwnd, NULL, TRUE);
        return 0;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        TextOut(hdc, 10, 10, "Type something:", 15);
        /* The buffer is not terminated, so length alone says how much to draw. */
        TextOut(hdc, 10, 40, line, length);
        sprintf(status, "Last key down: 0x%02X", (unsigned)lastKey);
        TextOut(hdc, 10, 80, status, lstrlen(status));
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
    static char szAppName[] = "KeyEcho";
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

    hwnd = CreateWindow(szAppName, "Keyboard Echo", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 360, 160, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, iCmdShow);
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
