// The startup benchmark's baseline: the smallest dialog program, a dialog from an in-memory
// template as large as the Map window and in its font, shown at once.
#include <windows.h>

namespace {

INT_PTR CALLBACK MinimalDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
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
