// The startup benchmark's baseline: the same job done with the plainest platform calls. A dialog
// from an in-memory template as large as the Map window and in its font, with a trackbar like the
// zoom slider, in a program with KOR's manifest (the themed common controls), shown at once.
#include <windows.h>

#include <commctrl.h>

namespace {

INT_PTR CALLBACK MinimalDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE | TBS_VERT, 0, 40, 22, 630, dialog, nullptr,
                        nullptr, nullptr);
    }
    return message == WM_INITDIALOG;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    InitCommonControls();
    struct alignas(4) {
        DLGTEMPLATE header;
        WORD menu = 0, windowClass = 0;
        wchar_t caption[17] = L"startup baseline";
        WORD pointSize = 8;
        wchar_t font[14] = L"MS Sans Serif";
    } dialog{};
    dialog.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT;
    dialog.header.x = 43;
    dialog.header.y = 58;
    dialog.header.cx = 444;
    dialog.header.cy = 419;
    DialogBoxIndirectParamW(instance, &dialog.header, nullptr, MinimalDialogProc, 0);
    return 0;
}
