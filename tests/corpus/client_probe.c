/* client_probe.c: run under Wine beside a program of the corpus, prints the
   client area of the top-level window titled argv[1] in screen coordinates,
   "X Y WIDTH HEIGHT", or exits with 1 when there is no such window.  The
   client area of a Wine window is not its whole X window when the window
   has a client edge. */
#include <windows.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    HWND window;
    RECT client;
    POINT origin = {0, 0};

    if (argc != 2)
        return 2;
    window = FindWindowA(NULL, argv[1]);
    if (!window || !GetClientRect(window, &client) || !ClientToScreen(window, &origin))
        return 1;
    printf("%ld %ld %ld %ld\n", (long)origin.x, (long)origin.y, (long)client.right,
           (long)client.bottom);
    return 0;
}
