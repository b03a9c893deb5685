/* closebox.c: asking before closing.  WM_CLOSE (the close box, Alt+F4)
   asks with a MessageBox; only OK destroys the window, Cancel keeps it. */
#include <windows.h>

/* Asks for confirmation when the window is told to close. On OK, DestroyWindow sends WM_DESTROY,
   which posts the quit message that ends the loop in WinMain. WM_CLOSE returns 0 on either answer,
   because DefWindowProc would destroy the window regardless. */
LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        TextOut(hdc, 10, 10, "Close me, and I will ask first.", 31);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        if (MessageBox(hwnd, "Really quit?", "Close Box", MB_OKCANCEL) == IDOK)
            DestroyWindow(hwnd);
        return 0; /* Cancel: the window stays */

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    WNDCLASSEX wc;
    HWND hwnd;
    MSG msg;

    /* The structure is a local that is not zeroed, so each field has to be assigned, even those
       that are 0 or NULL. */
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
    wc.lpszClassName = "CloseBoxClass";
    wc.hIconSm = LoadIcon(NULL, IDI_APPLICATION);
    if (!RegisterClassEx(&wc))
    {
        MessageBox(NULL, "Window Registration Failed!", "Error!", MB_ICONEXCLAMATION | MB_OK);
        return 0;
    }

    hwnd = CreateWindowEx(0, "CloseBoxClass", "Close Box Demo", WS_OVERLAPPEDWINDOW,
                          CW_USEDEFAULT, CW_USEDEFAULT, 320, 120, NULL, NULL, hInstance, NULL);
    if (hwnd == NULL)
        return 0;
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);

    /* GetMessage gives 0 for WM_QUIT and -1 on an error; testing for > 0 ends the loop on both. */
    while (GetMessage(&msg, NULL, 0, 0) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
