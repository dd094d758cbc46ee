/*
 * Win32 GoogleTest tests of the About dialog. Most tests open it modally through
 * RunWithDialogSteps and run a script of steps against the live window, checking its caption,
 * placement, styles, tab order, document formatting, key and mouse filtering, web button and ways
 * to close. The shell call is replaced by RecordShellCall, which records each call and fails. One
 * test starts a copy of this executable under Wine settings that switch the rich-edit libraries
 * off. Other tests call the OLE callback, the library loader and the separator metafile directly.
 * The last fixture runs the whole Map window and opens About from it.
 */
#include "about/about_dialog.h"

#include <gtest/gtest.h>
#include <richedit.h>
#include <richole.h>

#include <functional>
#include <string>
#include <vector>

#include "about/about_document.h"
#include "about/rich_edit_support.h"
#include "about/web_addresses.h"
#include "app/map_window.h"
#include "common/dib.h"
#include "common/win_handles.h"
#include "common/win_text.h"
#include "dialogs/dialog_layer.h"
#include "imagectrl/image_control.h"
#include "mapbase/map_state.h"
#include "tools/testkit/dialog_checks.h"
#include "tools/testkit/kor_session.h"
#include "tools/testkit/ui_script.h"

namespace {

// Must equal the ids in the dialog's own file, where they are private.
constexpr int kViewerId = 9000, kWebButtonId = 9001, kCloseButtonId = 9002;
// Used to mean "expect CFE_AUTOCOLOR" rather than a particular colour.
constexpr COLORREF kAutomatic = 0xFF000000;  // stands for the system's text colour, which black text has

// One recorded call: the pointer arguments are kept only as given or not, and the file is copied
// because the caller's buffer is local.
struct ShellCall {
    HWND window;
    bool verbGiven, parametersGiven, directoryGiven;
    std::string file;
    int show;
};
// Cleared in SetUp and in AboutFromMapWindow's constructor, so each test counts only its own
// calls.
std::vector<ShellCall> shellCalls;

// Stands in for the shell and fails the way a machine without a browser does.
HINSTANCE WINAPI RecordShellCall(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show) {
    shellCalls.push_back({window, verb != nullptr, parameters != nullptr, directory != nullptr, file, show});
    // SE_ERR_NOASSOC is one of ShellExecute's failure values (32 or less), so the dialog meets a
    // launch that did not work.
    return reinterpret_cast<HINSTANCE>(SE_ERR_NOASSOC);
}

// Steps run while a modal window is up (tools/testkit/ui_script.h) are given the About dialog.
constexpr wchar_t kAboutCaption[] = L"Information";

// Posted with BN_CLICKED, so OnCommand ends the dialog once the modal loop reaches it; RunAbout
// and EndEverything hand it to RunWithDialogSteps.
void CloseAbout(HWND about) {
    PostMessageW(about, WM_COMMAND, MAKEWPARAM(kCloseButtonId, BN_CLICKED), 0);
}

// A last step: the user clicks Close.
bool Close(HWND about) {
    // BM_CLICK is sent, not posted, so the Close click has been handled when this returns.
    SendDlgItemMessageW(about, kCloseButtonId, BM_CLICK, 0, 0);
    return true;
}

// Rises only while the owner's messages are still being dispatched, including while the About
// dialog's modal loop runs.
int ownerTicks;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        ++ownerTicks;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::wstring ClassOf(HWND window) {
    // 64 characters is enough for every class name these tests compare; longer names would be cut
    // short.
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}
DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
}
DWORD ExStyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
}

// The viewer's text as the control holds it, one CR per paragraph.
std::wstring ViewerText(HWND viewer) {
    // The +1 leaves room for the terminator; EM_GETTEXTEX returns the number of characters copied,
    // and the resize trims the string to that count.
    std::wstring text(SendMessageW(viewer, WM_GETTEXTLENGTH, 0, 0) + 1, L'\0');
    // cb is in bytes; code page 1200 asks for UTF-16, and GT_DEFAULT keeps one CR per paragraph.
    GETTEXTEX get{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
    text.resize(
        SendMessageW(viewer, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data())));
    return text;
}

long ObjectCount(HWND viewer) {
    ComPtr<IRichEditOle> ole;
    // -1 tells a control without an IRichEditOle (such as a plain Edit) apart from one that holds
    // zero objects.
    if (!SendMessageW(viewer, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(ole.Put())) || !ole) {
        return -1;
    }
    return ole->GetObjectCount();
}

CHARRANGE Selection(HWND viewer) {
    CHARRANGE range{};
    SendMessageW(viewer, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
}

// The character format of `length` characters at `at`.
CHARFORMAT2W FormatAt(HWND viewer, LONG at, LONG length) {
    // Moves the viewer's selection as a side effect; FormatAt(viewer, 0, 0) is also used just to
    // place the caret at the start.
    CHARRANGE range{at, at + length};
    SendMessageW(viewer, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    SendMessageW(viewer, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
}

// Changes the thread's keyboard state, so posted key messages find Ctrl or Shift held; 0x80 is the
// down bit.
void SetKey(int key, bool down) {
    BYTE state[256];
    GetKeyboardState(state);
    state[key] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

class AboutDialog : public testing::Test {
protected:
    // Runs once per suite: loads the rich-edit library ahead of time and installs the recorder so
    // that no test starts a browser.
    static void SetUpTestSuite() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.lpszClassName = L"AboutTestOwner";
        RegisterClassW(&windowClass);
        ChooseRichEditClass(0);
        SetOpenWebAddressFunction(RecordShellCall);
    }

    void SetUp() override {
        // Reset for each test, because AnEmptyOrBrokenTextLeavesWhatTheViewerTook replaces the
        // text.
        SetAboutText(BuildAboutDocument());
        shellCalls.clear();
        owner_ = CreateWindowExW(0, L"AboutTestOwner", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 700, 500,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner_);
        SetForegroundWindow(owner_);
        // Timer id 1, every 10 ms; OwnerProc counts its ticks.
        SetTimer(owner_, 1, 10, nullptr);  // stands in for the Map window's poll
    }
    void TearDown() override { DestroyWindow(owner_); }

    // Opens the About dialog over the owner and runs `script` in it.
    void RunAbout(std::vector<DialogStep> script) {
        RunWithDialogSteps([&] { ShowAboutDialog(owner_); }, kAboutCaption, std::move(script), CloseAbout);
        // Once the modal loop has ended, the owner must be enabled again.
        EXPECT_TRUE(IsWindowEnabled(owner_));
    }

    HWND owner_ = nullptr;
};

}  // namespace

TEST_F(AboutDialog, HasItsCaptionGeometryControlsAndTabOrder) {
    RunAbout({[&](HWND dialog) {
                  wchar_t caption[32] = {};
                  GetWindowTextW(dialog, caption, 32);
                  EXPECT_STREQ(caption, L"Information");
                  EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner_);
                  EXPECT_EQ(StyleOf(dialog), 0x94C800D4u);
                  // The dialog manager marks a modal frame in the extended style too.
                  EXPECT_EQ(ExStyleOf(dialog) & ~WS_EX_DLGMODALFRAME, 0x10100u);

                  // The same geometry that ShowAboutDialog passes to CreateDialogWindow.
                  ExpectDialogPlacement(dialog, owner_, {71, 102, 387, 174});
                  // No default button: both are plain push buttons.
                  const ExpectedControl controls[] = {
                      {kViewerId, L"RichEdit50W", nullptr, {4, 4, 379, 146}, 0x5021A944, WS_EX_CLIENTEDGE},
                      {kWebButtonId, L"Button", kMakerHost, {6, 158, 160, 10}, 0x50010000, 0},
                      {kCloseButtonId, L"Button", "&Close", {305, 155, 48, 14}, 0x50010000, 0},
                  };
                  for (const ExpectedControl& c : controls) {
                      ExpectControl(dialog, GetDlgItem(dialog, c.id), c);
                  }

                  HWND viewer = GetDlgItem(dialog, kViewerId);
                  EXPECT_EQ(GetFocus(), viewer);  // the first tab stop
                  // Tab order follows creation order (viewer, web button, Close) and wraps back to
                  // the viewer.
                  HWND tab = GetNextDlgTabItem(dialog, nullptr, FALSE);
                  EXPECT_EQ(tab, viewer);
                  tab = GetNextDlgTabItem(dialog, tab, FALSE);
                  EXPECT_EQ(tab, GetDlgItem(dialog, kWebButtonId));
                  tab = GetNextDlgTabItem(dialog, tab, FALSE);
                  EXPECT_EQ(tab, GetDlgItem(dialog, kCloseButtonId));
                  EXPECT_EQ(GetNextDlgTabItem(dialog, tab, FALSE), viewer);
                  return true;
              },
              Close});
}

TEST_F(AboutDialog, DisablesTheOwnerWhoseTimerKeepsTicking) {
    static int ticksAtOpen;
    RunAbout({[&](HWND) {
                  EXPECT_FALSE(IsWindowEnabled(owner_));
                  // Static so the next step can read it; that step holds the script until three
                  // more ticks arrive while the dialog is modal.
                  ticksAtOpen = ownerTicks;
                  return true;
              },
              [&](HWND) { return ownerTicks >= ticksAtOpen + 3; }, Close});
}

// Two openings with identical text show that the stream restarts at the document's start each
// time.
TEST_F(AboutDialog, ShowsTheWholeFormattedDocumentWithItsPictureAtEveryOpening) {
    std::vector<std::wstring> texts;
    for (int opening = 0; opening < 2; ++opening) {
        RunAbout({[&](HWND dialog) {
                      HWND viewer = GetDlgItem(dialog, kViewerId);
                      std::wstring text = ViewerText(viewer);
                      texts.push_back(text);
                      EXPECT_GT(text.size(), 2500u);
                      // rfind at position 0 checks only that the text starts with the title.
                      EXPECT_EQ(text.rfind(L"KOR, the Vorkal Map Viewer", 0), 0u);
                      EXPECT_NE(text.find(L"Release history"), std::wstring::npos);
                      EXPECT_EQ(ObjectCount(viewer), 1);  // the separator picture

                      PARAFORMAT2 paragraph{};
                      paragraph.cbSize = sizeof(paragraph);
                      // Puts the caret at 0 so that EM_GETPARAFORMAT reads the first paragraph.
                      FormatAt(viewer, 0, 0);
                      SendMessageW(viewer, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph));
                      EXPECT_EQ(paragraph.wAlignment, PFA_CENTER);  // the title

                      // Heights are in twips, 20 to the point: 320 is 16 pt, 280 is 14 pt and 240
                      // is 12 pt.
                      const struct {
                          const wchar_t* text;
                          COLORREF colour;
                          DWORD effects;
                          LONG twips;
                      } runs[] = {
                          {L"KOR, the Vorkal", kAutomatic, CFE_BOLD, 320},
                          {L"by the KOR developers", kAutomatic, CFE_BOLD, 240},
                          {L"Trademarks", RGB(255, 0, 0), CFE_BOLD, 280},
                          {L"Release history", RGB(255, 0, 0), CFE_BOLD, 280},
                          {L"Buttons and keys", kAutomatic, CFE_BOLD, 240},
                          {L"KOR shows the map", kAutomatic, 0, 240},
                          {L"\x2022\tShow a note", RGB(0, 128, 128), 0, 240},  // a teal bullet
                      };
                      for (const auto& r : runs) {
                          // The first occurrence of each run's text; the format checked is that of
                          // its first character.
                          size_t at = text.find(r.text);
                          if (at == std::wstring::npos) {
                              ADD_FAILURE() << "not found";
                              continue;
                          }
                          CHARFORMAT2W format = FormatAt(viewer, static_cast<LONG>(at), 1);
                          if (r.colour == kAutomatic) {
                              EXPECT_TRUE(format.dwEffects & CFE_AUTOCOLOR) << r.text;
                          } else {
                              EXPECT_FALSE(format.dwEffects & CFE_AUTOCOLOR) << r.text;
                              EXPECT_EQ(format.crTextColor, r.colour) << r.text;
                          }
                          // Only bold and underline are compared; other effect bits may differ.
                          EXPECT_EQ(format.dwEffects & (CFE_BOLD | CFE_UNDERLINE), r.effects) << r.text;
                          EXPECT_EQ(format.yHeight, r.twips) << r.text;
                      }
                      return true;
                  },
                  Close});
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], texts[1]);
}

TEST_F(AboutDialog, OnlyNavigationKeysReachTheViewerAndLeftClicksSelectNothing) {
    static std::wstring text;
    static LRESULT firstLine;
    static CHARRANGE caret;
    auto viewerOf = [](HWND dialog) { return GetDlgItem(dialog, kViewerId); };
    RunAbout({
        [&](HWND dialog) {
            HWND viewer = viewerOf(dialog);
            text = ViewerText(viewer);
            // Ctrl is held through the keyboard state while Ctrl+A, Ctrl+C, X, Delete, Backspace,
            // Enter and a typed character are posted; none of them may change the text or the
            // selection.
            SetKey(VK_CONTROL, true);
            PostMessageW(viewer, WM_KEYDOWN, 'A', 0);
            PostMessageW(viewer, WM_KEYDOWN, 'C', 0);
            PostMessageW(viewer, WM_KEYUP, VK_CONTROL, 0);
            for (WPARAM key : {WPARAM('X'), WPARAM(VK_DELETE), WPARAM(VK_BACK), WPARAM(VK_RETURN)}) {
                PostMessageW(viewer, WM_KEYDOWN, key, 0);
            }
            PostMessageW(viewer, WM_CHAR, 'x', 0);
            return true;
        },
        [&](HWND dialog) {
            HWND viewer = viewerOf(dialog);
            // Ctrl is released first, so later steps do not see it held.
            SetKey(VK_CONTROL, false);
            CHARRANGE selection = Selection(viewer);
            EXPECT_EQ(selection.cpMin, 0) << "Ctrl+A selects nothing";
            EXPECT_EQ(selection.cpMax, 0);
            EXPECT_EQ(ViewerText(viewer), text);
            // Posted here and checked in the next step, after the viewer has handled it.
            PostMessageW(viewer, WM_KEYDOWN, VK_NEXT, 0);
            return true;
        },
        [&](HWND dialog) {
            HWND viewer = viewerOf(dialog);
            firstLine = SendMessageW(viewer, EM_GETFIRSTVISIBLELINE, 0, 0);
            EXPECT_GT(firstLine, 0) << "Page Down scrolls";
            // With Shift held, Page Down must be filtered out, so the first visible line stays at
            // firstLine.
            SetKey(VK_SHIFT, true);
            PostMessageW(viewer, WM_KEYDOWN, VK_NEXT, 0);
            return true;
        },
        [&](HWND dialog) {
            HWND viewer = viewerOf(dialog);
            SetKey(VK_SHIFT, false);
            EXPECT_EQ(SendMessageW(viewer, EM_GETFIRSTVISIBLELINE, 0, 0), firstLine) << "Shift+Page Down is kept out";
            PostMessageW(viewer, WM_KEYDOWN, VK_PRIOR, 0);
            return true;
        },
        [&](HWND dialog) {
            HWND viewer = viewerOf(dialog);
            EXPECT_LT(SendMessageW(viewer, EM_GETFIRSTVISIBLELINE, 0, 0), firstLine) << "Page Up scrolls back";
            // The caret before the mouse input; a drag and a double click must leave it where it
            // was.
            caret = Selection(viewer);
            // A drag and a double click over the text.
            PostMessageW(viewer, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
            PostMessageW(viewer, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 80));
            PostMessageW(viewer, WM_LBUTTONUP, 0, MAKELPARAM(300, 80));
            PostMessageW(viewer, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, 40));
            PostMessageW(viewer, WM_LBUTTONUP, 0, MAKELPARAM(60, 40));
            return true;
        },
        [&](HWND dialog) {
            CHARRANGE selection = Selection(viewerOf(dialog));
            // The caret must be collapsed, with no selection at all.
            EXPECT_EQ(caret.cpMin, caret.cpMax);
            EXPECT_EQ(selection.cpMin, caret.cpMin) << "a left click selects nothing";
            EXPECT_EQ(selection.cpMax, caret.cpMax);
            return true;
        },
        Close,
    });
}

TEST_F(AboutDialog, TheWebButtonOpensTheMakersAddressAndTheDialogStays) {
    RunAbout({[&](HWND dialog) {
                  SendDlgItemMessageW(dialog, kWebButtonId, BM_CLICK, 0, 0);
                  // Notification code 1 is what an accelerator sends; the tests expect it to open
                  // the address too.
                  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kWebButtonId, 1), 0);  // from an accelerator
                  // Ignored: other notification codes, OK, and IDCANCEL that did not come from Esc.
                  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kWebButtonId, 2), 0);
                  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kCloseButtonId, 5), 0);
                  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
                  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 1), 0);
                  return true;
              },
              [&](HWND dialog) {
                  EXPECT_TRUE(IsWindowVisible(dialog));
                  EXPECT_FALSE(IsWindowEnabled(owner_));
                  return Close(dialog);
              }});
    // Exactly two calls: the BM_CLICK and the code-1 message. Codes 2 and 5, IDOK and IDCANCEL
    // with code 1 open nothing and close nothing.
    ASSERT_EQ(shellCalls.size(), 2u);
    for (const ShellCall& call : shellCalls) {
        // Each call carries the arguments that OnWebButton passes.
        EXPECT_EQ(call.window, nullptr);
        EXPECT_FALSE(call.verbGiven);
        EXPECT_EQ(call.file, std::string("http://") + kMakerHost);
        EXPECT_FALSE(call.parametersGiven);
        EXPECT_FALSE(call.directoryGiven);
        EXPECT_EQ(call.show, SW_SHOWNORMAL);
    }
}

TEST_F(AboutDialog, CloseEscAndTheCloseBoxEndIt) {
    // A posted Close click, a Close accelerator, Esc in the viewer (which the dialog manager turns
    // into IDCANCEL) and the system Close command (which arrives as IDCANCEL too).
    const std::function<void(HWND)> ways[] = {
        [](HWND dialog) { PostMessageW(GetDlgItem(dialog, kCloseButtonId), BM_CLICK, 0, 0); },
        [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kCloseButtonId, 1), 0); },
        [](HWND dialog) { PostMessageW(GetDlgItem(dialog, kViewerId), WM_KEYDOWN, VK_ESCAPE, 0); },
        [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); },
    };
    for (const auto& way : ways) {
        // A single step, with no Close step after it; RunAbout still checks that the owner is
        // enabled again.
        RunAbout({[&](HWND dialog) {
            way(dialog);
            return true;
        }});
    }
}

TEST_F(AboutDialog, AnEmptyOrBrokenTextLeavesWhatTheViewerTook) {
    const struct {
        std::string text;
        std::wstring shown;
    } cases[] = {
        {"", L""},
        {"{\\rtf1\\ansi Kept before the break.\\par {\\b and this", L"Kept before the break.\rand this"},
    };
    for (const auto& c : cases) {
        SetAboutText(c.text);
        RunAbout({[&](HWND dialog) {
                      HWND viewer = GetDlgItem(dialog, kViewerId);
                      // The kept text must start the viewer's text, and the check below allows at
                      // most one character after it.
                      EXPECT_EQ(ViewerText(viewer).substr(0, c.shown.size()), c.shown);
                      EXPECT_LE(ViewerText(viewer).size(), c.shown.size() + 1);
                      // The scroll bar stays, disabled while the text fits.
                      EXPECT_TRUE(StyleOf(viewer) & WS_VSCROLL);
                      SCROLLBARINFO bar{};
                      bar.cbSize = sizeof(bar);
                      EXPECT_TRUE(GetScrollBarInfo(viewer, OBJID_VSCROLL, &bar));
                      // SCROLLBARINFO's rgstate index 0 is the whole bar, 1 the top arrow and 5
                      // the bottom arrow.
                      EXPECT_FALSE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
                      EXPECT_TRUE(bar.rgstate[1] & STATE_SYSTEM_UNAVAILABLE);  // both arrows
                      EXPECT_TRUE(bar.rgstate[5] & STATE_SYSTEM_UNAVAILABLE);
                      return true;
                  },
                  Close});
    }
}

namespace {

// Set in a copy of this program that runs with every rich-edit library switched off.
constexpr char kWithoutRichEdit[] = "KOR_ABOUT_WITHOUT_RICH_EDIT";
// Both the copy's file name and its key under Wine's AppDefaults.
constexpr char kCopyName[] = "about_without_rich_edit.exe";

// Starts a copy of this program, for which Wine's per-program settings switch off the three
// rich-edit libraries, to run `test` there; returns the copy's exit code.
DWORD RunWithoutRichEdit(const std::string& test) {
    // Copies this executable to the temp folder and gives the copy empty DllOverrides for the
    // three libraries. Sets the variable so the child takes the test's inner branch, then runs
    // only `test` there. The ScopeExit deletes the key, the file and the variable on every return
    // path.
    char self[MAX_PATH], folder[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    GetTempPathA(MAX_PATH, folder);
    const std::string copy = std::string(folder) + kCopyName;
    const std::string settings = std::string("Software\\Wine\\AppDefaults\\") + kCopyName;
    auto cleanUp = [&] {
        RegDeleteTreeA(HKEY_CURRENT_USER, settings.c_str());
        DeleteFileA(copy.c_str());
        SetEnvironmentVariableA(kWithoutRichEdit, nullptr);
    };
    ScopeExit cleanUpAtEnd(cleanUp);
    // FALSE lets a copy left behind by an earlier run be overwritten.
    if (!CopyFileA(self, copy.c_str(), FALSE)) {
        // A nonzero error code, which the caller's check against 0 reports.
        return GetLastError();
    }
    HKEY overrides = nullptr;
    LONG error = RegCreateKeyExA(HKEY_CURRENT_USER, (settings + "\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                 nullptr, &overrides, nullptr);
    if (error != ERROR_SUCCESS) {
        return static_cast<DWORD>(error);
    }
    {
        // The key is closed before the child starts.
        ScopeExit closeOverrides([&] { RegCloseKey(overrides); });
        for (const char* library : {"msftedit", "riched20", "riched32"}) {
            // A size of 1 is just the terminating zero: an empty value.
            RegSetValueExA(overrides, library, 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);  // empty: off
        }
    }
    // Set in this process so that the child inherits it.
    SetEnvironmentVariableA(kWithoutRichEdit, "1");

    ChildProcess child(WideFromAnsi(copy), L"--gtest_filter=" + WideFromAnsi(test), CurrentDirectory());
    // Waits up to 120000 ms, that is two minutes.
    return child.WaitForExit(120000);  // STILL_ACTIVE when it did not start or did not end
}

}  // namespace

TEST_F(AboutDialog, WithoutARichEditLibraryTheViewerIsAnEmptyEdit) {
    // Without the variable this is the parent, which only starts the copy and checks its exit
    // code; in the child the checks below run.
    if (!GetEnvironmentVariableA(kWithoutRichEdit, nullptr, 0)) {
        EXPECT_EQ(RunWithoutRichEdit("AboutDialog.WithoutARichEditLibraryTheViewerIsAnEmptyEdit"), 0u);
        return;
    }
    // The overrides keep even the newest library from loading.
    EXPECT_FALSE(LoadLibraryA("MSFTEDIT.DLL"));
    EXPECT_EQ(ChooseRichEditClass(0), "Edit");
    EXPECT_EQ(ChooseRichEditClass(0), "Edit");  // every call tries the three again
    RunAbout({[](HWND dialog) {
                  HWND viewer = GetDlgItem(dialog, kViewerId);
                  EXPECT_EQ(ClassOf(viewer), L"Edit");
                  EXPECT_TRUE(StyleOf(viewer) & WS_VSCROLL);
                  EXPECT_EQ(GetWindowTextLengthW(viewer), 0);  // the document means nothing to it
                  return true;
              },
              Close});
}

TEST(AboutOleCallback, AnswersEachOfItsThirteenSlots) {
    HWND plain = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Returns 0 for a window that is not a rich edit.
    EXPECT_EQ(InstallOleCallback(plain), 0);  // no rich edit: nothing to hand it to
    DestroyWindow(plain);
    IRichEditOleCallback* callback = AboutOleCallbackObject();

    // IUnknown: the same object for both interfaces it has, counted; nothing for others.
    void* object = nullptr;
    EXPECT_EQ(callback->QueryInterface(IID_IUnknown, &object), S_OK);
    EXPECT_EQ(object, callback);
    EXPECT_EQ(callback->QueryInterface(IID_IRichEditOleCallback, &object), S_OK);
    EXPECT_EQ(object, callback);
    // Set to non-null first, to show that a refused query clears it.
    object = callback;
    EXPECT_EQ(callback->QueryInterface(IID_IRichEditOle, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // A null out pointer gives E_POINTER.
    EXPECT_EQ(callback->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(callback->AddRef(), 4u);  // 1 from the install, 2 from the answers
    EXPECT_EQ(callback->Release(), 3u);

    ComPtr<IStorage> storage;
    // The storage handed out must be usable for creating a stream in it.
    ASSERT_EQ(callback->GetNewStorage(storage.Put()), S_OK);
    ASSERT_TRUE(storage);
    ComPtr<IStream> stream;
    EXPECT_EQ(
        storage->CreateStream(L"picture", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, stream.Put()),
        S_OK);

    EXPECT_EQ(callback->QueryInsertObject(nullptr, storage.Get(), 0), S_OK);

    // The others decline and leave their out parameters alone.
    auto* frame = reinterpret_cast<IOleInPlaceFrame*>(0x1234);
    auto* document = reinterpret_cast<IOleInPlaceUIWindow*>(0x5678);
    OLEINPLACEFRAMEINFO frameInfo{};
    EXPECT_EQ(callback->GetInPlaceContext(&frame, &document, &frameInfo), E_NOTIMPL);
    EXPECT_EQ(frame, reinterpret_cast<IOleInPlaceFrame*>(0x1234));
    EXPECT_EQ(document, reinterpret_cast<IOleInPlaceUIWindow*>(0x5678));
    EXPECT_EQ(callback->ShowContainerUI(TRUE), E_NOTIMPL);
    EXPECT_EQ(callback->DeleteObject(nullptr), E_NOTIMPL);
    EXPECT_EQ(callback->QueryAcceptData(nullptr, nullptr, 0, TRUE, nullptr), E_NOTIMPL);
    EXPECT_EQ(callback->ContextSensitiveHelp(TRUE), E_NOTIMPL);
    CHARRANGE range{0, 5};
    auto* data = reinterpret_cast<IDataObject*>(0x9ABC);
    EXPECT_EQ(callback->GetClipboardData(&range, RECO_COPY, &data), E_NOTIMPL);
    EXPECT_EQ(data, reinterpret_cast<IDataObject*>(0x9ABC));
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(callback->GetDragDropEffect(TRUE, 0, &effect), E_NOTIMPL);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    auto menu = reinterpret_cast<HMENU>(0xDEF0);
    EXPECT_EQ(callback->GetContextMenu(SEL_TEXT, nullptr, &range, &menu), E_NOTIMPL);
    EXPECT_EQ(menu, reinterpret_cast<HMENU>(0xDEF0));
}

TEST(RichEditClass, IsLoadedOnceAndFreedOnRelease) {
    // This suite's process already loaded the library through the AboutDialog suite, so this call
    // returns the class without loading again.
    EXPECT_EQ(ChooseRichEditClass(0), "RichEdit50W");
    HMODULE library = GetModuleHandleA("MSFTEDIT.DLL");
    EXPECT_TRUE(library);
    EXPECT_EQ(ChooseRichEditClass(0), "RichEdit50W");
    // Release frees the module, so GetModuleHandleA no longer finds it.
    EXPECT_EQ(ChooseRichEditClass(1), "");
    EXPECT_FALSE(GetModuleHandleA("MSFTEDIT.DLL"));
    EXPECT_EQ(ChooseRichEditClass(1), "");  // nothing left to free
    // Loading again after a release works as on the first call.
    EXPECT_EQ(ChooseRichEditClass(0), "RichEdit50W");
    EXPECT_TRUE(GetModuleHandleA("MSFTEDIT.DLL"));
}

TEST(SeparatorPicture, PlaysBackAsTheShadedBar) {
    // Wine's rich edit leaves the picture's place empty; GDI shows what Windows will draw there.
    const std::vector<uint8_t> bytes = BuildSeparatorMetafile();
    // Turns the built bytes into a metafile handle; a null handle means GDI rejected the bytes.
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_TRUE(metafile);
    ScopeExit deleteMetafile([&] { DeleteMetaFile(metafile); });

    uint32_t* pixels = nullptr;
    // Top-down, so row y begins at pixels[y * kSeparatorWidth].
    BitmapHandle bitmap = CreateTopDownDib(kSeparatorWidth, kSeparatorHeight, &pixels);
    ASSERT_TRUE(bitmap);
    MemoryDc dc(CreateCompatibleDC(nullptr));
    SelectionGuard select(dc.Get(), bitmap.Get());
    // Starts from white, so any pixel the metafile does not draw shows up as wrong.
    PatBlt(dc.Get(), 0, 0, kSeparatorWidth, kSeparatorHeight, WHITENESS);
    ASSERT_TRUE(PlayMetaFile(dc.Get(), metafile));
    // Flushes batched GDI drawing before the pixels are read directly.
    GdiFlush();

    for (int y = 0; y < kSeparatorHeight; ++y) {
        for (int x = 0; x < kSeparatorWidth; ++x) {
            uint32_t grey = SeparatorGrey(x);
            // The top byte is masked off; every row must show the same grey, SeparatorGrey(x), in
            // all three channels.
            ASSERT_EQ(pixels[y * kSeparatorWidth + x] & 0xFFFFFF, grey << 16 | grey << 8 | grey) << x << ", " << y;
        }
    }
}

namespace {

HWND MapWindow() {
    // Found by its caption, since it is created inside RunMapWindow.
    return FindWindowW(nullptr, kMapCaption);
}

void EndEverything(HWND about) {
    CloseAbout(about);
    // The Exit click ends RunMapWindow after the About dialog has been closed.
    PostMessageW(MapWindow(), WM_COMMAND, MAKEWPARAM(kExitButton, BN_CLICKED), 0);
}

// The Map window of KOR itself, run in this process as start-up runs it, in a folder with the town
// picture and beside the stand-in game. The test program carries KOR's own resources.
class AboutFromMapWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ChooseRichEditClass(0);
        // Registered before RunMapWindow creates its windows.
        RegisterImageControlClass();
        SetOpenWebAddressFunction(RecordShellCall);
    }

    AboutFromMapWindow() {
        // Adds the town picture to the temp folder, which becomes the current directory; the
        // destructor restores the old one.
        folder_.AddDemoFile(L"Levels\\town.jpg");
        GetCurrentDirectoryW(MAX_PATH, previousFolder_);
        SetCurrentDirectoryW(folder_.Path().c_str());
        shellCalls.clear();
    }
    ~AboutFromMapWindow() override { SetCurrentDirectoryW(previousFolder_); }

    void RunKor(std::vector<DialogStep> script) {
        RunWithDialogSteps(RunMapWindow, kAboutCaption, std::move(script), EndEverything);
    }

    TempFolder folder_;
    wchar_t previousFolder_[MAX_PATH] = {};
    // Declared after folder_, so it is constructed with the folder's path already set.
    GameSimulator game_{folder_.Path()};
};

}  // namespace

TEST_F(AboutFromMapWindow, OpensOverTheMapWindowWhosePollGoesOnAndShowsTheWholeDocumentEachTime) {
    // Static because the step lambdas capture nothing and share their state through these
    // variables.
    static HWND map;
    static std::wstring firstText;
    auto openAbout = [](HWND about) {
        map = MapWindow();
        // Waits until the Map window exists and no About dialog is up, then posts the About button
        // click.
        if (!map || about) {
            return false;
        }
        PostMessageW(map, WM_COMMAND, MAKEWPARAM(kAboutButton, BN_CLICKED), 0);
        return true;
    };
    // Each opening shows the whole document from the executable's resource, with its picture.
    auto expectTheDocument = [](HWND about) {
        if (!about) {
            return false;
        }
        EXPECT_EQ(GetWindow(about, GW_OWNER), map);
        EXPECT_FALSE(IsWindowEnabled(map));
        HWND viewer = GetDlgItem(about, kViewerId);
        std::wstring text = ViewerText(viewer);
        // The first opening's text becomes the reference that every later opening must match.
        if (firstText.empty()) {
            firstText = text;
        }
        EXPECT_EQ(text, firstText);
        EXPECT_EQ(text.rfind(L"KOR, the Vorkal Map Viewer", 0), 0u);
        EXPECT_NE(text.find(L"Release history"), std::wstring::npos);
        EXPECT_EQ(ObjectCount(viewer), 1);
        return true;
    };
    auto closed = [](HWND about) {
        if (about) {
            return false;
        }
        // After the dialog closes, the Map window must be enabled again.
        EXPECT_TRUE(IsWindowEnabled(map));
        return true;
    };
    auto readOutShows = [](const char* text) {
        // Builds a step that waits until the Map window's X read-out shows `text`.
        return [text](HWND) { return GetControlText(map, kXReadout) == text; };
    };

    RunKor({
        openAbout,
        expectTheDocument,
        // The poll goes on behind the dialog.
        [&](HWND) { return game_.Send("set 0 10 20 1"); },
        readOutShows(" 10"),
        [&](HWND) { return game_.Send("set 0 11 20 1"); },
        readOutShows(" 11"),
        [](HWND about) {
            SendDlgItemMessageW(about, kWebButtonId, BM_CLICK, 0, 0);
            // The recorder fails the call, yet the dialog stays visible.
            EXPECT_EQ(shellCalls.size(), 1u);
            EXPECT_TRUE(IsWindowVisible(about));
            return Close(about);
        },
        closed,
        openAbout,
        expectTheDocument,
        [](HWND about) { return PostMessageW(GetDlgItem(about, kViewerId), WM_KEYDOWN, VK_ESCAPE, 0) != 0; },
        closed,
        openAbout,
        expectTheDocument,
        [](HWND about) { return PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0) != 0; },
        closed,
        [](HWND) { return PostMessageW(map, WM_COMMAND, MAKEWPARAM(kExitButton, BN_CLICKED), 0) != 0; },
    });
    // One call across three openings: only the first opening clicks the web button.
    ASSERT_EQ(shellCalls.size(), 1u);
    EXPECT_EQ(shellCalls[0].file, std::string("http://") + kMakerHost);
}
