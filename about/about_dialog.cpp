/*
 * Builds and runs the modal About dialog: a read-only viewer, a button that opens the maker's web
 * address and a Close button. The viewer's class comes from the newest rich-edit library that
 * loads, or plain "Edit" when none does. The text stored by SetAboutText is streamed into the
 * viewer as RTF through AboutTextStream at each opening, from its start. The loaded library stays
 * in a file-level handle until ChooseRichEditClass is called with a nonzero release. Web addresses
 * open through a late-bound ShellExecuteA unless SetOpenWebAddressFunction installs another
 * function.
 */
#include "about/about_dialog.h"

#include <richedit.h>
#include <shellapi.h>

#include <cstdio>

#include "about/about_stream.h"
#include "about/rich_edit_support.h"
#include "about/web_addresses.h"
#include "common/late_bound.h"
#include "common/win_handles.h"
#include "dialogs/dialog_layer.h"

namespace {

// Control ids that OnCommand compares against; the tests address the controls by these same
// numbers.
constexpr int kViewerId = 9000;
constexpr int kWebButtonId = 9001;
constexpr int kCloseButtonId = 9002;

// Read-only, multi-line, always with a vertical scroll bar (disabled while the text fits).
constexpr DWORD kViewerStyle = 0x5021A944;
// Passed as they are to CreateDialogWindow; the tests compare the resulting window style bit for
// bit.
constexpr DWORD kDialogStyle = 0x94C800D4;
constexpr DWORD kDialogExStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;

// A library file paired with the window class that the library provides once it is loaded.
struct RichEditLibrary {
    const char* file;
    const char* windowClass;
};
// Newest first.
constexpr RichEditLibrary kRichEditLibraries[] = {
    {"MSFTEDIT.DLL", "RichEdit50W"},
    {"RICHED20.DLL", "RichEdit20A"},
    {"RICHED32.DLL", "RichEdit"},
};

// Holds the loaded library so its window class stays available; resetting it frees the library.
ModuleHandle richEditLibrary;
std::string richEditClass;

// The document and its read cursor; StreamAboutText restarts the cursor for each opening.
std::string aboutText;
AboutTextStream aboutStream;

// ShellExecuteA, from SHELL32.DLL once the button is first clicked.
HINSTANCE WINAPI
ShellExecuteWhenNeeded(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, INT show) {
    // Static, so the lookup happens once, on the first click; if it fails, every call returns
    // nullptr, as a failed launch would.
    static const auto shellExecute = LateBoundFunction<decltype(&ShellExecuteA)>("SHELL32.DLL", "ShellExecuteA");
    return shellExecute ? shellExecute(window, verb, file, parameters, folder, show) : nullptr;
}

// Replaceable, so the tests can record calls instead of starting a browser.
OpenWebAddressFunction openWebAddress = &ShellExecuteWhenNeeded;

// Called repeatedly by EM_STREAMIN for up to `requested` bytes; Next fills the buffer and reports
// the count, and its result goes back to the control, which stops on a nonzero value.
DWORD CALLBACK AboutStreamCallback(DWORD_PTR, LPBYTE buffer, LONG requested, LONG* count) {
    int32_t handedOut = 0;
    DWORD result = aboutStream.Next(buffer, requested, &handedOut);
    *count = handedOut;
    return result;
}

void StreamAboutText(HWND viewer) {
    // Rewinding here lets a second opening stream the whole document again instead of continuing
    // where the first opening stopped.
    aboutStream.Start(aboutText);
    EDITSTREAM stream{0, 0, &AboutStreamCallback};
    // What the viewer takes before any error stays; nothing is reported.
    SendMessageA(viewer, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
}

void OnWebButton() {
    char url[sizeof(kMakerHost) + 8];  // no allocation, so nothing can throw out of the callback
    // Bounded by sizeof(url), so a longer host would be cut short rather than overrun the buffer.
    std::snprintf(url, sizeof(url), "http://%s", kMakerHost);
    // No owner, verb, parameters or folder, and the result is ignored: a failed launch changes
    // nothing in the dialog.
    openWebAddress(nullptr, nullptr, url, nullptr, nullptr, SW_SHOWNORMAL);
}

void OnCommand(HWND dialog, int id, int code) {
    if (id == kWebButtonId && IsClickOrAccelerator(code)) {
        OnWebButton();  // the dialog stays open, whether the browser came up or not
    } else if ((id == kCloseButtonId && IsClickOrAccelerator(code)) || (id == IDCANCEL && code == BN_CLICKED)) {
        EndDialogWindow(dialog, 0);
    }
}

// Returns 0 on every path, so the dialog manager's default processing always follows.
INT_PTR CALLBACK AboutDialogCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace

// With release nonzero, frees the library and returns "". Otherwise tries the files newest first;
// for example, when MSFTEDIT.DLL loads the result is "RichEdit50W". When none loads the result is
// "Edit" and the handle stays empty, so the next call tries all three again.
std::string ChooseRichEditClass(int release) {
    if (release != 0) {
        richEditLibrary.Reset();
        return {};
    }
    // Loads only while nothing is held, so repeated calls reuse one module and one class name.
    if (!richEditLibrary) {
        richEditClass = "Edit";
        for (const RichEditLibrary& library : kRichEditLibraries) {
            richEditLibrary.Reset(LoadLibraryA(library.file));
            if (richEditLibrary) {
                richEditClass = library.windowClass;
                break;
            }
        }
    }
    return richEditClass;
}

void ShowAboutDialog(HWND owner) {
    HWND dialog = CreateDialogWindow(owner, "Information", 71, 102, 387, 174, kDialogStyle, kDialogExStyle);
    if (!dialog) {
        return;
    }
    // ChooseRichEditClass runs before the control is created so that the class is registered;
    // viewer is null if creation fails.
    HWND viewer = AddControl(dialog, ControlKind::Custom, kViewerId, ChooseRichEditClass(0), "", 4, 4, 379, 146,
                             kViewerStyle, WS_EX_CLIENTEDGE);
    AddControl(dialog, ControlKind::Button, kWebButtonId, "", kMakerHost, 6, 158, 160, 10, 0, 0);
    AddControl(dialog, ControlKind::Button, kCloseButtonId, "", "&Close", 305, 155, 48, 14, 0, 0);
    if (viewer) {
        InstallViewerInputFilter(viewer);
        InstallOleCallback(viewer);
        // Empty text skips streaming entirely, which leaves the viewer empty.
        if (!aboutText.empty()) {
            StreamAboutText(viewer);
        }
    }
    // Returns only after EndDialogWindow has ended the dialog.
    ShowModal(dialog, AboutDialogCallback);
}

void SetAboutText(std::string text) {
    aboutText = std::move(text);
}

void SetOpenWebAddressFunction(OpenWebAddressFunction open) {
    openWebAddress = open;
}
