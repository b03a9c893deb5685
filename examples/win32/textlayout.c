/* textlayout.c: a page of text laid out in fonts of its own.  CreateFont
   makes an Arial title, body and underlined font and a Courier New one for
   a table; GetTextMetrics gives the line spacing; SetTextAlign centres the
   title, sets a line against the right margin and puts two fonts on one
   baseline; DrawText breaks a paragraph into lines, centres a caption in a
   box and cuts a long line short with an ellipsis; TabbedTextOut lines a
   table up on its tab stops. */
#include <windows.h>
#include <string.h>

static HFONT title_font, body_font, underlined_font, table_font;

static HFONT make_font(int height, int weight, BOOL underline, const char* face)
{
    return CreateFont(height, 0, 0, 0, weight, FALSE, underline, FALSE, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, face);
}

/* The height of one line of the font selected in `hdc`. */
static int line_height(HDC hdc)
{
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    return tm.tmHeight + tm.tmExternalLeading;
}

static void draw_page(HDC hdc, int cx)
{
    static const char paragraph[] =
        "DrawText with DT_WORDBREAK breaks this paragraph between its words so that "
        "every line fits in the rectangle it is given, and starts each line below the "
        "one before it.";
    static const char* table[] = {"Face\tSize\tWeight", "Arial\t20\tBold", "Arial\t16\tNormal",
                                  "Courier New\t14\tNormal"};
    static const int tab_stops[2] = {130, 200};
    const char* text;
    RECT rect;
    SIZE size;
    int y, i, step, baseline;

    SetBkMode(hdc, TRANSPARENT);

    /* The title, centred on the page. */
    SelectObject(hdc, title_font);
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    text = "Text Layout";
    TextOut(hdc, cx / 2, 8, text, lstrlen(text));
    y = 8 + line_height(hdc);

    /* A line against the right margin. */
    SelectObject(hdc, body_font);
    SetTextAlign(hdc, TA_RIGHT | TA_TOP);
    text = "Set against the right margin";
    TextOut(hdc, cx - 10, y, text, lstrlen(text));
    y += line_height(hdc);

    /* Two fonts on one baseline. */
    baseline = y + 22;
    SetTextAlign(hdc, TA_LEFT | TA_BASELINE);
    SelectObject(hdc, title_font);
    text = "Large ";
    TextOut(hdc, 10, baseline, text, lstrlen(text));
    GetTextExtentPoint32(hdc, text, lstrlen(text), &size);
    SelectObject(hdc, body_font);
    text = "and small on one baseline";
    TextOut(hdc, 10 + size.cx, baseline, text, lstrlen(text));
    SetTextAlign(hdc, TA_LEFT | TA_TOP);

    /* A paragraph broken into lines. */
    SetRect(&rect, 10, 90, cx - 10, 170);
    DrawText(hdc, paragraph, -1, &rect, DT_WORDBREAK | DT_LEFT);

    /* A caption centred in a box, and a line too long for its frame. */
    SetBkMode(hdc, OPAQUE);
    Rectangle(hdc, 10, 180, 190, 230);
    SetRect(&rect, 11, 181, 189, 229);
    DrawText(hdc, "Centred in a box", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Rectangle(hdc, 210, 190, 380, 220);
    SetRect(&rect, 214, 194, 376, 216);
    DrawText(hdc, "This line is far too long to fit in its frame", -1, &rect,
             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    SetBkMode(hdc, TRANSPARENT);

    /* A table on tab stops, in a fixed-pitch face. */
    SelectObject(hdc, table_font);
    step = line_height(hdc);
    y = 245;
    for (i = 0; i < 4; i++)
    {
        TabbedTextOut(hdc, 20, y, table[i], (int)strlen(table[i]), 2, tab_stops, 20);
        y += step;
    }

    /* An underlined line. */
    SelectObject(hdc, underlined_font);
    text = "Underlined with lfUnderline";
    TextOut(hdc, 10, y + 10, text, lstrlen(text));

    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    static int cxClient;
    HDC hdc;
    PAINTSTRUCT ps;

    switch (message)
    {
    case WM_CREATE:
        title_font = make_font(20, FW_BOLD, FALSE, "Arial");
        body_font = make_font(16, FW_NORMAL, FALSE, "Arial");
        underlined_font = make_font(16, FW_NORMAL, TRUE, "Arial");
        table_font = make_font(14, FW_NORMAL, FALSE, "Courier New");
        return 0;

    case WM_SIZE:
        cxClient = LOWORD(lParam);
        return 0;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        draw_page(hdc, cxClient);
        EndPaint(hwnd, &ps);
        return 0;

    case WM_DESTROY:
        DeleteObject(title_font);
        DeleteObject(body_font);
        DeleteObject(underlined_font);
        DeleteObject(table_font);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, PSTR szCmdLine, int iCmdShow)
{
    static char szAppName[] = "TextLayout";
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

    hwnd = CreateWindow(szAppName, "Text Layout", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 420, 400, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, iCmdShow);
    UpdateWindow(hwnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
