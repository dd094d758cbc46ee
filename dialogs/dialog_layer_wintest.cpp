/*
 * Tests the dialog layer against the real Windows dialog manager. The areas covered are dialog
 * creation, controls of each kind, modal and modeless loops, keyboard and close-box endings,
 * exceptions thrown by callbacks, wheel routing, foreign timers, ANSI control texts and
 * FindDialog. RecordingCallback writes every message and command into globals that SetUp clears. A
 * test that must act from inside a running loop sets `action` and posts kRunAction before calling
 * ShowModal. The loop dispatches that message only once the dialog is up, so the action sees the
 * dialog in its modal state.
 */
#include "dialogs/dialog_layer.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

// The value lies in the WM_APP range, so it cannot collide with any message Windows or the layer
// sends.
constexpr UINT kRunAction = WM_APP + 1;

// These are globals because the callbacks are plain function pointers with no context of their
// own.
std::vector<UINT> seen;                     // messages the callback was given, in order
std::vector<std::pair<int, int>> commands;  // (id, code) of WM_COMMAND
void (*action)(HWND dialog) = nullptr;      // run when the dialog gets kRunAction

// It returns 0 for every message, so each one counts as not handled and the layer's own handling
// still runs. IDCANCEL ends the dialog with 7, which lets a test tell an Esc ending from the close
// box's 0 or an action's own code.
INT_PTR CALLBACK RecordingCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    seen.push_back(message);
    if (message == WM_COMMAND) {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialogWindow(dialog, 7);
        }
    }
    if (message == kRunAction && action) {
        action(dialog);
    }
    return 0;
}

class DialogLayer : public testing::Test {
protected:
    // The owner is a visible window brought to the foreground, so the modal tests can check that
    // it is disabled during the loop and gets the focus back afterwards.
    void SetUp() override {
        seen.clear();
        commands.clear();
        action = nullptr;
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner_);
        SetForegroundWindow(owner_);
    }
    void TearDown() override { DestroyWindow(owner_); }

    // Style 0 and exStyle 0 let the layer pick its defaults. The dialog is placed at 10, 20 dialog
    // units with a size of 150 by 100.
    HWND NewDialog() { return CreateDialogWindow(owner_, "Test", 10, 20, 150, 100, 0, 0); }

    HWND owner_ = nullptr;
};

// Each case pairs what is passed to AddControl with what the created window should report: its
// class name, and its styles after masking.
struct KindCase {
    ControlKind kind;
    const char* className;
    DWORD style, exStyle;
    const wchar_t* realClass;
    DWORD effective, effectiveEx;
};

}  // namespace

TEST_F(DialogLayer, CreatesHiddenDialogsWithTheLayersStyleAndPosition) {
    HWND dialog = NewDialog();
    ASSERT_TRUE(dialog);
    // The dialog stays hidden until ShowModal or ShowModeless shows it.
    EXPECT_FALSE(IsWindowVisible(dialog));
    // Windows adds WS_CLIPSIBLINGS to every top-level window.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)) & ~WS_CLIPSIBLINGS, 0x80C000D4u);
    EXPECT_EQ(GetParent(dialog), owner_);

    // The dialog manager puts the dialog's client area at x, y from the owner's client area.
    RECT units{10, 20, 0, 0};
    // MapDialogRect converts dialog units to pixels through the dialog's font, so the expected
    // offset follows the font the layer set.
    MapDialogRect(dialog, &units);
    POINT ownerOrigin{0, 0}, dialogOrigin{0, 0};
    ClientToScreen(owner_, &ownerOrigin);
    ClientToScreen(dialog, &dialogOrigin);
    EXPECT_EQ(dialogOrigin.x, ownerOrigin.x + units.left);
    EXPECT_EQ(dialogOrigin.y, ownerOrigin.y + units.top);

    wchar_t caption[16];
    GetWindowTextW(dialog, caption, 16);
    EXPECT_STREQ(caption, L"Test");
    DestroyWindow(dialog);
}

TEST_F(DialogLayer, AddsControlsOfEachKindWithTheirStylesFontAndTabOrder) {
    HWND dialog = NewDialog();
    // Style 0 takes the kind's default: a text box gets 0x50010080 plus WS_EX_CLIENTEDGE 0x200.
    // The second text box passes WS_DISABLED (0x08000000) explicitly, and the custom trackbar's
    // style is used exactly as passed.
    const KindCase cases[] = {
        {ControlKind::Label, "", 0, 0x1000, L"Static", 0x50000000, 0x1000},
        {ControlKind::TextBox, "", 0, 0, L"Edit", 0x50010080, 0x200},
        {ControlKind::TextBox, "", 0x58010080, 0x200, L"Edit", 0x58010080, 0x200},
        {ControlKind::CheckBox, "", 0, 0, L"Button", 0x50010003, 0},
        {ControlKind::Button, "", 0, 0, L"Button", 0x50010000, 0},
        {ControlKind::Custom, "msctls_trackbar32", 0x50010003, 0, L"msctls_trackbar32", 0x50010003, 0},
    };
    std::vector<HWND> controls;
    int id = 100;
    for (const KindCase& c : cases) {
        // Each control sits one dialog unit lower than the one before, so the first control is at
        // 5, 6, the position the geometry check expects.
        HWND control = AddControl(dialog, c.kind, id, c.className, "text", 5, 6 + id - 100, 40, 12, c.style, c.exStyle);
        ASSERT_TRUE(control) << id;
        EXPECT_EQ(GetDlgCtrlID(control), id);
        wchar_t name[64];
        GetClassNameW(control, name, 64);
        // Both names are upper-cased into writable copies, since _wcsupr works in place, so letter
        // case does not decide the comparison.
        EXPECT_STREQ(_wcsupr(name), _wcsupr(std::wstring(c.realClass).data())) << id;
        // The window manager adds state bits (WS_CLIPSIBLINGS and the like) to some classes.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & ~WS_CLIPSIBLINGS, c.effective) << id;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(control, GWL_EXSTYLE)) & ~WS_EX_NOPARENTNOTIFY, c.effectiveEx)
            << id;
        if (c.kind != ControlKind::Custom) {  // a trackbar has no text and keeps no font
            EXPECT_EQ(SendMessageW(control, WM_GETFONT, 0, 0), SendMessageW(dialog, WM_GETFONT, 0, 0)) << id;
        }
        controls.push_back(control);
        ++id;
    }

    // Geometry from dialog units.
    RECT expected{5, 6, 40, 12};
    MapDialogRect(dialog, &expected);
    RECT actual;
    GetWindowRect(controls[0], &actual);
    // With a null source window the two points of the RECT are mapped from screen coordinates into
    // the dialog's client area.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right - actual.left, expected.right);
    EXPECT_EQ(actual.bottom - actual.top, expected.bottom);

    // Creation order is the tab order: the tab stops follow one another as they were added.
    HWND tab = GetNextDlgTabItem(dialog, nullptr, FALSE);
    EXPECT_EQ(tab, controls[1]);  // the label is no tab stop, the disabled text box is skipped
    tab = GetNextDlgTabItem(dialog, tab, FALSE);
    EXPECT_EQ(tab, controls[3]);
    tab = GetNextDlgTabItem(dialog, tab, FALSE);
    EXPECT_EQ(tab, controls[4]);
    tab = GetNextDlgTabItem(dialog, tab, FALSE);
    // The trackbar's passed style includes WS_TABSTOP (0x00010000), so it is the last tab stop.
    EXPECT_EQ(tab, controls[5]);
    DestroyWindow(dialog);
}

TEST_F(DialogLayer, ShowModalInitialisesDisablesTheOwnerAndGivesTheFocusBack) {
    HWND dialog = NewDialog();
    AddControl(dialog, ControlKind::Button, 100, "", "&Go", 5, 5, 40, 14, 0, 0);
    // These are statics because `action` takes a lambda without captures, which cannot reach
    // owner_.
    static HWND ownerSeen;
    static bool ownerEnabledDuring, visibleDuring;
    ownerSeen = owner_;
    // The action runs inside the modal loop, so it records the owner's state and the dialog's
    // visibility during the run, then ends the dialog with 42.
    action = [](HWND d) {
        ownerEnabledDuring = IsWindowEnabled(ownerSeen);
        visibleDuring = IsWindowVisible(d);
        EndDialogWindow(d, 42);
    };
    PostMessageW(dialog, kRunAction, 0, 0);
    int result = -1;
    ShowModal(dialog, RecordingCallback, &result);

    EXPECT_EQ(result, 42);
    EXPECT_FALSE(IsWindow(dialog));
    auto init = std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_INITDIALOG));
    ASSERT_NE(init, seen.end());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<UINT>(WM_INITDIALOG)), 1);
    // The callback must see WM_SIZE immediately after its single WM_INITDIALOG.
    EXPECT_EQ(*(init + 1), static_cast<UINT>(WM_SIZE));
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(visibleDuring);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(GetFocus(), owner_);
    // No WM_ACTIVATE may reach the callback.
    for (UINT m : seen) {
        EXPECT_NE(m, static_cast<UINT>(WM_ACTIVATE));
    }
}

TEST_F(DialogLayer, EscArrivesAsIdCancel) {
    HWND dialog = NewDialog();
    HWND button = AddControl(dialog, ControlKind::Button, 100, "", "Go", 5, 5, 40, 14, 0, 0);
    // The key goes to the button, not the dialog, so the loop's dialog-message handling must turn
    // Esc into WM_COMMAND IDCANCEL with code 0. RecordingCallback then ends the dialog with 7.
    PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 1);
    int result = -1;
    ShowModal(dialog, RecordingCallback, &result);
    EXPECT_EQ(result, 7);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), std::make_pair(IDCANCEL, 0));
}

TEST_F(DialogLayer, CloseBoxAndAltF4EndTheDialogWithZero) {
    for (int way = 0; way < 2; ++way) {
        // 0x94C800D4 includes WS_SYSMENU (0x00080000), which gives the close box; its WS_VISIBLE
        // bit is dropped by the layer.
        HWND dialog = CreateDialogWindow(owner_, "Closable", 10, 10, 150, 100, 0x94C800D4, 0);
        AddControl(dialog, ControlKind::Button, 100, "", "Go", 5, 5, 40, 14, 0, 0);
        if (way == 0) {
            PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            // Bit 29 of lParam is the context code meaning Alt is held, so this is Alt+F4 with a
            // repeat count of 1.
            PostMessageW(dialog, WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29));
        }
        int result = -1;
        ShowModal(dialog, RecordingCallback, &result);
        EXPECT_EQ(result, 0) << way;
        EXPECT_FALSE(IsWindow(dialog)) << way;
    }
}

namespace {

// Throws on the commands of the button with id 100 and on the close box, and records as
// RecordingCallback does.
INT_PTR CALLBACK ThrowingCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The command is recorded before the throw, so a click still counts when the callback fails.
    RecordingCallback(dialog, message, wParam, lParam);
    if ((message == WM_COMMAND && LOWORD(wParam) == 100) || message == WM_SYSCOMMAND) {
        throw std::bad_alloc();
    }
    return 0;
}

}  // namespace

// An exception thrown by a callback ends in the layer: the message counts as not handled, and the
// dialog, its loop and the callback go on.
TEST_F(DialogLayer, ACallbacksExceptionEndsInTheLayer) {
    HWND dialog = NewDialog();
    AddControl(dialog, ControlKind::Button, 100, "", "Go", 5, 5, 40, 14, 0, 0);
    // Both clicks throw, yet both must be recorded, and the loop must go on to take the close
    // command.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), 0);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), 0);
    PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);  // not handled, so the layer closes the dialog
    int result = -1;
    ShowModal(dialog, ThrowingCallback, &result);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(std::count(commands.begin(), commands.end(), std::make_pair(100, 0)), 2);
    // Even after exceptions the owner ends up enabled again.
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

// A modeless dialog lives beside its owner, and the loop of a modal dialog that runs meanwhile
// serves its keys: its accelerators and its Esc.
TEST_F(DialogLayer, AModelessDialogsKeysAreServedByTheLoopThatRuns) {
    HWND modeless = NewDialog();
    HWND button = AddControl(modeless, ControlKind::Button, 100, "", "Go", 5, 5, 40, 14, 0, 0);
    ShowModeless(modeless, RecordingCallback);
    EXPECT_TRUE(IsWindowVisible(modeless));
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<UINT>(WM_INITDIALOG)), 1);
    // F2 maps to command 555. Commands from accelerators arrive with notification code 1, as
    // commands[0] expects.
    ACCEL keys[] = {{FVIRTKEY, VK_F2, 555}};
    HACCEL accelerators = CreateAcceleratorTableW(keys, 1);
    SetDialogAccelerators(modeless, accelerators);

    HWND modal = CreateDialogWindow(owner_, "Modal", 60, 20, 150, 100, 0, 0);
    // Both keys are queued to the modeless dialog's button before the modal loop starts, so only
    // that loop can serve them. F2 must pass through the modeless dialog's accelerators, and Esc
    // ends that dialog with 7.
    PostMessageW(button, WM_KEYDOWN, VK_F2, 1);
    PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 1);
    static HWND modelessSeen, ownerSeen;
    static bool ownerEnabledAfterModeless;
    modelessSeen = modeless;
    ownerSeen = owner_;
    // The action is posted after the keys, so by the time it runs the modeless dialog should be
    // gone, giving 42. The owner must still be disabled, because the modal dialog is still up.
    action = [](HWND d) {
        ownerEnabledAfterModeless = IsWindowEnabled(ownerSeen);
        EndDialogWindow(d, IsWindow(modelessSeen) ? 0 : 42);
    };
    PostMessageW(modal, kRunAction, 0, 0);
    int result = -1;
    ShowModal(modal, RecordingCallback, &result);
    // The table is destroyed only once both dialogs have ended.
    DestroyAcceleratorTable(accelerators);

    EXPECT_EQ(result, 42) << "Esc ended the modeless dialog first";
    EXPECT_FALSE(ownerEnabledAfterModeless) << "ending the modeless dialog enabled the modal one's owner";
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], std::make_pair(555, 1));
    EXPECT_EQ(commands[1], std::make_pair(IDCANCEL, 0));
}

namespace {

int wheels;

// It counts wheel messages reaching the text box and passes each one on unchanged.
LRESULT CALLBACK CountWheel(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    wheels += message == WM_MOUSEWHEEL;
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

// A wheel turn scrolls what lies under the pointer, not the control that has the focus.
TEST_F(DialogLayer, AWheelTurnGoesToTheControlUnderThePointer) {
    wheels = 0;
    HWND dialog = NewDialog();
    static HWND focused, pointed;
    focused = AddControl(dialog, ControlKind::Button, 100, "", "Go", 5, 5, 40, 14, 0, 0);
    pointed = AddControl(dialog, ControlKind::TextBox, 101, "", "", 5, 30, 80, 30, 0, 0);
    SetWindowSubclass(pointed, CountWheel, 1, 0);
    action = [](HWND d) {  // once the dialog is on screen
        RECT box;
        GetWindowRect(pointed, &box);
        // The wheel message goes to the focused button, but its lParam holds the screen
        // coordinates of the text box's centre. The layer must reroute it there, where the
        // subclass counts it. IDCANCEL then ends the dialog.
        PostMessageW(focused, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA),
                     MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2));
        PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
    };
    PostMessageW(dialog, kRunAction, 0, 0);
    ShowModal(dialog, RecordingCallback);
    EXPECT_EQ(wheels, 1);
}

namespace {

int ticks;
HWND dialogToEnd;

// The timer belongs to the owner, so ShowModal returns only if the nested loop dispatches the
// owner's WM_TIMER three times.
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) {
    if (++ticks == 3) {
        EndDialogWindow(dialogToEnd, 1);
    }
}

}  // namespace

TEST_F(DialogLayer, TimersOfOtherWindowsTickDuringTheNestedLoop) {
    ticks = 0;
    HWND dialog = NewDialog();
    dialogToEnd = dialog;
    SetTimer(owner_, 1, 20, CountTick);
    ShowModal(dialog, RecordingCallback);
    // The timer is killed as soon as the loop returns, so no tick beyond the third is counted.
    KillTimer(owner_, 1);
    EXPECT_EQ(ticks, 3);
}

TEST_F(DialogLayer, ControlTextsKeepTheirAnsiBytes) {
    HWND dialog = NewDialog();
    AddControl(dialog, ControlKind::TextBox, 100, "", "", 5, 5, 80, 14, 0, 0);
    AddControl(dialog, ControlKind::CheckBox, 101, "", "Check", 5, 25, 80, 10, 0, 0);
    // The text includes \r\n, so the round trip also covers a line break inside an edit control.
    const std::string text = "Caf\xE9 \xA3 5\r\nline two";  // cp1252 e-acute and pound sign
    SetControlText(dialog, 100, text);
    EXPECT_EQ(GetControlText(dialog, 100), text);
    wchar_t wide[32];
    GetDlgItemTextW(dialog, 100, wide, 32);
    // Index 3 is the e-acute: the ANSI byte 0xE9 reaches the control as the wide character U+00E9.
    EXPECT_EQ(wide[3], 0x00E9);

    EXPECT_EQ(GetCheckState(dialog, 101), 0);
    SendDlgItemMessageW(dialog, 101, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(GetCheckState(dialog, 101), 1);
    DisableControl(dialog, 101);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 101)));
    EnableControl(dialog, 101);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 101)));
    DestroyWindow(dialog);
}

TEST_F(DialogLayer, FindDialogFollowsOnlyWindowsTheLayerCreated) {
    HWND dialog = NewDialog();
    HWND label = AddControl(dialog, ControlKind::Label, 100, "", "label", 5, 5, 80, 14, 0, 0);
    // This window is a child of a layer control but was created directly rather than through the
    // layer.
    HWND insideLabel = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, label, nullptr, nullptr, nullptr);
    HWND foreignChild = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, owner_, nullptr, nullptr, nullptr);
    EXPECT_EQ(FindDialog(dialog), dialog);
    EXPECT_EQ(FindDialog(label), dialog);
    EXPECT_EQ(FindDialog(insideLabel), nullptr);  // not created by the layer
    EXPECT_EQ(FindDialog(foreignChild), nullptr);
    // Only the dialog and controls added through the layer lead to a dialog; every other window
    // gives nullptr.
    EXPECT_EQ(FindDialog(owner_), nullptr);
    DestroyWindow(dialog);
}
