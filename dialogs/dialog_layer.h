// The dialog layer: every window of the program is a dialog built at run time from an in-memory
// template, with its controls added one by one, run modally by a nested message loop of our own.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "dialogs/dialog_template.h"

// A dialog callback sees every message of its dialog except WM_ACTIVATE. A nonzero result counts as
// handled; on 0, SC_CLOSE ends the dialog with result 0 and everything else gets the dialog
// manager's default processing. A callback may throw: the layer catches the exception, and the
// message then counts as not handled.
using DialogCallback = INT_PTR(CALLBACK*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Create dialog: hidden and modeless; x and y are relative to the owner's client area when there
// is an owner, else a screen position; geometry in dialog units.
HWND CreateDialogWindow(HWND owner,
                        const std::string& caption,
                        int x,
                        int y,
                        int width,
                        int height,
                        DWORD style,
                        DWORD exStyle);

// Add control: a child with the id, the kind's styles, the rectangle mapped from dialog units,
// and the dialog's font. The order of creation is the tab order.
HWND AddControl(HWND dialog,
                ControlKind kind,
                int id,
                const std::string& className,
                const std::string& text,
                int x,
                int y,
                int width,
                int height,
                DWORD style,
                DWORD exStyle);
// The same with a UTF-16 text, for a text that is a path (the image control's picture).
HWND AddControl(HWND dialog,
                ControlKind kind,
                int id,
                const std::string& className,
                const std::wstring& text,
                int x,
                int y,
                int width,
                int height,
                DWORD style,
                DWORD exStyle);

// One control of a dialog's table; an empty class name means the kind's own class.
struct ControlRow {
    int id;
    ControlKind kind;
    const char* className;
    const char* text;
    int x, y, width, height;
    DWORD style, exStyle;
};

// Adds the rows in order, which makes it the tab order.
void AddControls(HWND dialog, std::span<const ControlRow> rows);

// Show modal: calls the callback with WM_INITDIALOG and WM_SIZE, disables the owner, shows the
// dialog and dispatches the whole thread's messages until the dialog is destroyed. `result`
// receives the value given to EndDialogWindow.
//
// The loop differs from a plain "peek, else WM_ENTERIDLE and sleep 1 ms" loop in one way: when the
// queue is empty it sends WM_ENTERIDLE to the owner once and then blocks until input, a timer or a
// sent message arrives (MsgWaitForMultipleObjectsEx), so an idle program takes no CPU time and wakes
// at once instead of up to a millisecond late. Every message is handled as the plain loop would:
// IsDialogMessageW for the dialog (Tab, mnemonics, Esc), TranslateMessage and DispatchMessageW for
// the rest, so other windows' timers keep running. Rules that come on top: a WM_QUIT met by the loop
// is posted again and ends the loop, so the loop of the caller sees it too (callers check IsWindow
// after this returns); afterwards the focus goes back to the owner, if it still exists; a mouse
// wheel turn goes to the window under the pointer rather than to the one with the focus (when
// both belong to one of the layer's dialogs); and a dialog's accelerators (SetDialogAccelerators)
// come before everything else.
void ShowModal(HWND dialog, DialogCallback callback, int* result = nullptr);

// Show modeless: as Show modal, but without disabling the owner and without a loop of its own: the
// dialog lives beside its owner while the program's loop runs on, and whichever of the layer's
// loops runs also gives it its dialog keys (Tab, Enter, Esc). End it with EndDialogWindow.
void ShowModeless(HWND dialog, DialogCallback callback);

// Keyboard shortcuts that work wherever the focus is in the dialog: while any of this layer's loops
// runs, a key press in the dialog or one of its controls is first looked up in `accelerators`
// (owned by the caller), and a match arrives as WM_COMMAND with notification code 1.
void SetDialogAccelerators(HWND dialog, HACCEL accelerators);

// End dialog: stores the result, enables the owner again and destroys the dialog.
void EndDialogWindow(HWND dialog, int result);

// The WM_COMMAND codes the dialogs act on: a button's click, or an accelerator (1).
inline bool IsClickOrAccelerator(int code) {
    return code == BN_CLICKED || code == 1;
}

void SetControlText(HWND dialog, int id, const std::string& text);
std::string GetControlText(HWND dialog, int id);
void EnableControl(HWND dialog, int id);
void DisableControl(HWND dialog, int id);
// 0 unchecked, 1 checked (BM_GETCHECK).
int GetCheckState(HWND dialog, int id);

// The keyboard focus of a dialog across its deactivation: its callback passes WM_NCACTIVATE's
// wParam; the focus is remembered when the dialog goes inactive and given back when it comes back.
class RememberedFocus {
public:
    void OnNcActivate(bool active);

private:
    HWND focus_ = nullptr;
};

// Find dialog: the layer's dialog that holds `window`, following parents through windows the layer
// created; nullptr when the search meets a window the layer did not create.
HWND FindDialog(HWND window);
