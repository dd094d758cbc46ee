// KOR: a map viewer that follows the party of the running game.
#include <windows.h>

#include <commctrl.h>

#include "about/about_dialog.h"
#include "app/map_window.h"
#include "common/late_bound.h"
#include "imagectrl/image_control.h"

namespace {

// Through COMCTL32.DLL itself, so a system without InitCommonControlsEx still gets its controls.
void InitCommonControlsOnce() {
    if (auto initEx = LateBoundFunction<decltype(&InitCommonControlsEx)>("COMCTL32.DLL", "InitCommonControlsEx")) {
        INITCOMMONCONTROLSEX controls{8, 0x9FF};
        initEx(&controls);
    } else {
        InitCommonControls();
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    InitCommonControlsOnce();
    ChooseRichEditClass(0);
    RegisterImageControlClass();
    RunMapWindow();
    ChooseRichEditClass(1);
    return 0;
}
