#include "app/map_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <iterator>
#include <string>

#include "about/about_dialog.h"
#include "annotations/annotations.h"
#include "app/file_exists.h"
#include "app/settings_file.h"
#include "common/win_handles.h"
#include "common/win_resources.h"
#include "common/win_text.h"
#include "dialogs/dialog_layer.h"
#include "gamelink/player_poll.h"
#include "imagectrl/image_control.h"
#include "mapbase/map_state.h"
#include "mapview/map_paths.h"
#include "mapview/map_view.h"
#include "noteswindow/notes_window.h"

namespace {

constexpr char kVersionText[] = "12.24.16";
constexpr UINT kPollPeriod = 250;

// In creation order, which is the tab order; the image control comes last, with the town path.
constexpr ControlRow kMapControls[] = {
    {kHorizontalLabel, ControlKind::Label, "", "Horizontal", 5, 7, 35, 10, 0x50000000, WS_EX_RIGHT},
    {kXReadout, ControlKind::TextBox, "", "", 45, 5, 30, 13, 0x58010080, WS_EX_CLIENTEDGE},
    {kVerticalLabel, ControlKind::Label, "", "Vertical", 75, 7, 35, 10, 0x50000000, WS_EX_RIGHT},
    {kYReadout, ControlKind::TextBox, "", "", 115, 5, 30, 13, 0x58010080, WS_EX_CLIENTEDGE},
    {kLevelLabel, ControlKind::Label, "", "Level", 145, 7, 35, 10, 0x50000000, WS_EX_RIGHT},
    {kLevelReadout, ControlKind::TextBox, "", "", 185, 5, 30, 13, 0x58010080, WS_EX_CLIENTEDGE},
    {kAlternateSetBox, ControlKind::CheckBox, "", "YEL Version", 230, 7, 65, 10, 0, 0},
    {kAboutButton, ControlKind::Button, "", "&About", 315, 5, 50, 15, 0, 0},
    {kExitButton, ControlKind::Button, "", "E&xit", 375, 5, 50, 15, 0, 0},
    {kZoomSlider, ControlKind::Custom, "msctls_trackbar32", "msctls_trackbar32_1", 0, 25, 15, 390, 0x50010003, 0},
};

// The commands beyond the Map window's buttons, from its keys and its system menu. System-menu
// ids leave the low four bits to the system.
enum MapCommand {
    kFollowCommand = 0x0110,
    kCentreCommand = 0x0120,
    kZoomInCommand = 0x0130,
    kZoomOutCommand = 0x0140,
    kPanLeftCommand = 0x0150,
    kPanRightCommand = 0x0160,
    kPanUpCommand = 0x0170,
    kPanDownCommand = 0x0180,
    kPreviousLevelCommand = 0x0190,
    kNextLevelCommand = 0x01A0,
    kNotesCommand = 0x01B0,
};

// The Map window's keys, wherever the focus is in it (the dialog layer looks them up first).
constexpr ACCEL kMapKeys[] = {
    {FVIRTKEY, 'F', kFollowCommand},
    {FVIRTKEY, VK_HOME, kCentreCommand},
    {FVIRTKEY, VK_ADD, kZoomInCommand},
    {FVIRTKEY, VK_OEM_PLUS, kZoomInCommand},
    {FVIRTKEY | FSHIFT, VK_OEM_PLUS, kZoomInCommand},
    {FVIRTKEY, VK_SUBTRACT, kZoomOutCommand},
    {FVIRTKEY, VK_OEM_MINUS, kZoomOutCommand},
    {FVIRTKEY, VK_LEFT, kPanLeftCommand},
    {FVIRTKEY, VK_RIGHT, kPanRightCommand},
    {FVIRTKEY, VK_UP, kPanUpCommand},
    {FVIRTKEY, VK_DOWN, kPanDownCommand},
    {FVIRTKEY, VK_PRIOR, kPreviousLevelCommand},
    {FVIRTKEY, VK_NEXT, kNextLevelCommand},
    {FVIRTKEY | FCONTROL, 'F', kNotesCommand},
};

RememberedFocus rememberedFocus;
AcceleratorHandle mapKeys;
Settings settingsAtStart;

// A window placement from KOR.ini; none when no monitor shows that place now. A maximised window
// comes up maximised on the monitor of its normal place; any other is shown when it runs.
std::optional<WINDOWPLACEMENT> PlacementFrom(const std::optional<WindowPlace>& place) {
    if (!place) {
        return std::nullopt;
    }
    RECT normal{place->left, place->top, place->right, place->bottom};
    if (!MonitorFromRect(&normal, MONITOR_DEFAULTTONULL)) {
        return std::nullopt;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    placement.showCmd = place->maximized ? SW_SHOWMAXIMIZED : SW_HIDE;
    placement.rcNormalPosition = normal;
    return placement;
}

WindowPlace PlaceFrom(const WINDOWPLACEMENT& placement) {
    const RECT& r = placement.rcNormalPosition;
    bool maximized = placement.showCmd == SW_SHOWMAXIMIZED ||
                     (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED));
    return {r.left, r.top, r.right, r.bottom, maximized};
}

void RestoreSettings(HWND window) {
    settingsAtStart = ReadSettingsFile();
    SendDlgItemMessageW(window, kAlternateSetBox, BM_SETCHECK, settingsAtStart.alternateSet, 0);
    SetFollowSetting(settingsAtStart.followParty);
    if (settingsAtStart.zoom) {
        SetStartZoom(*settingsAtStart.zoom);
    }
    if (std::optional<WINDOWPLACEMENT> placement = PlacementFrom(settingsAtStart.mapWindow)) {
        SetWindowPlacement(window, &*placement);
    }
    notesWindowPlacement = PlacementFrom(settingsAtStart.notesWindow);
}

// What KOR.ini keeps of this run; the zoom only once a level has set the slider's range. The Notes
// window, owned by the Map window, has gone before it and left its place.
void SaveSettings(HWND window) {
    Settings settings = settingsAtStart;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(window, &placement)) {
        settings.mapWindow = PlaceFrom(placement);
    }
    if (notesWindowPlacement) {
        settings.notesWindow = PlaceFrom(*notesWindowPlacement);
    }
    if (std::optional<int> zoom = SliderZoomPosition(window)) {
        settings.zoom = zoom;
    }
    settings.alternateSet = GetCheckState(window, kAlternateSetBox) == 1;
    settings.followParty = FollowSetting();
    WriteSettingsFile(settings);
}

void AddSystemMenuItems(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kFollowCommand, L"Follow the party");
    AppendMenuW(menu, MF_STRING, kCentreCommand, L"Centre on the party");
    AppendMenuW(menu, MF_STRING, kNotesCommand, L"Notes\u2026");
}

// The system menu shows whether the map follows the party as it opens.
void OnInitMenuPopup(HWND window, bool systemMenu) {
    if (systemMenu) {
        CheckMenuItem(GetSystemMenu(window, FALSE), kFollowCommand,
                      MF_BYCOMMAND | (FollowingParty() ? MF_CHECKED : MF_UNCHECKED));
    }
}

void RunMapCommand(HWND window, int command) {
    switch (command) {
        case kFollowCommand:
            SetFollowSetting(!FollowingParty());
            FollowParty(window);
            break;
        case kCentreCommand:
            CentreOnParty(window);
            break;
        case kZoomInCommand:
            ZoomBySteps(window, 1, nullptr);
            break;
        case kZoomOutCommand:
            ZoomBySteps(window, -1, nullptr);
            break;
        case kPanLeftCommand:
            PanView(window, -1, 0);
            break;
        case kPanRightCommand:
            PanView(window, 1, 0);
            break;
        case kPanUpCommand:
            PanView(window, 0, -1);
            break;
        case kPanDownCommand:
            PanView(window, 0, 1);
            break;
        case kPreviousLevelCommand:
            ShowNextLevelWithPicture(window, -1);
            break;
        case kNextLevelCommand:
            ShowNextLevelWithPicture(window, 1);
            break;
        case kNotesCommand:
            OpenNotesWindow(window);
            break;
        default:
            break;
    }
}

// Ctrl + wheel over the map zooms around the point under the pointer.
void OnMouseWheel(HWND window, WPARAM wParam, LPARAM lParam) {
    if (window != GetDlgItem(mapWindow, kImageControl) || !(GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL)) {
        return;
    }
    int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    int steps = delta / WHEEL_DELTA != 0 ? delta / WHEEL_DELTA : (delta > 0) - (delta < 0);
    POINT pointer{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window, &pointer);
    ZoomBySteps(mapWindow, steps, &pointer);
}

// A sprite of the image control from a PNG resource, parked until it is placed. The control keeps
// its own copy of the pixels.
void CreateSprite(HWND image, const char* resource, LONG id, LONG angle) {
    BitmapHandle bitmap(ZI_LoadBitmap(resource));
    ZD_DrawBitmapToCtrl(image, kParkedPosition, kParkedPosition, bitmap.Get(), ZD_ColorARGB(255, 0), id, 1);
    ZD_UsePngOpacity(id, 1);
    ZD_SetObjectAngle(id, angle, 1);
    ZD_SetObjectScroll(id, 1);
    ZD_SetObjectLocked(id, 1);
    ZD_SetObjectQuality(id, 0, 0);
}

void OnInitDialog(HWND window) {
    ZI_SetAnchorMode(GetDlgItem(window, kExitButton), 2);
    ZI_SetAnchorMode(GetDlgItem(window, kAboutButton), 2);
    ZI_SetAnchorMode(GetDlgItem(window, kZoomSlider), 4);
    HWND image = GetDlgItem(window, kImageControl);
    ZI_SetProperty(image, 11, 1);
    ZI_SetAnchorMode(image, 5);
    CreateSprite(image, "BMP_ARROW", kArrowSprite, 180);
    CreateSprite(image, "BMP_ANNOTATE", kAnnotationTemplateSprite, 0);
    LoadAnnotations();
    SetTimer(window, kPollTimer, kPollPeriod, nullptr);
    // The first poll runs as soon as the window is up rather than a period later.
    PostMessageW(window, WM_TIMER, kPollTimer, 0);
    RestoreSettings(window);
    AddSystemMenuItems(window);
    mapKeys.Reset(CreateAcceleratorTableW(const_cast<ACCEL*>(kMapKeys), std::size(kMapKeys)));
    SetDialogAccelerators(window, mapKeys.Get());
}

void OnTimer(HWND window, UINT_PTR timer) {
    if (timer == kPollTimer) {
        PollPlayerState(window);
        FollowParty(window);
        RetryAnnotationSave();
        RefreshNotesWindow();
    }
}

// The window's own paint (its background), then at once the map's, before the other controls': the
// map is what the player looks for first. (The default processing that follows finds nothing left
// to paint.)
void OnPaint(HWND window) {
    { PaintDc paint(window); }
    UpdateWindow(GetDlgItem(window, kImageControl));
}

// The window cannot be made smaller than it opens: 444 x 419 dialog units are 666 x 681 pixels
// with the dialog font at 96 dots per inch.
void SetMinimumTrackSize(MINMAXINFO* info) {
    RECT frame;
    SetRect(&frame, 0, 0, 666, 681);
    AdjustWindowRectEx(&frame, 0x00CF0000, FALSE, 0x00040100);
    info->ptMinTrackSize.x = frame.right - frame.left;
    info->ptMinTrackSize.y = frame.bottom - frame.top;
}

void OnCommand(HWND window, int id, int code) {
    if (id == kImageControl && code == ZIN_USERSCROLL) {
        PauseFollowing();
        return;
    }
    if (!IsClickOrAccelerator(code)) {
        return;
    }
    switch (id) {
        case kAlternateSetBox:
            ReloadMapForCheckbox(window);
            break;
        case kAboutButton:
            ShowAboutDialog(window);
            break;
        case kExitButton:
        case IDCANCEL:
            EndDialogWindow(window, 0);
            break;
        default:
            RunMapCommand(window, id);
            break;
    }
}

void ShowMissingTownError() {
    MessageBoxW(nullptr,
                L"KOR needs to have the original\r\n"
                L"directory structure retained\r\n"
                L"while unarchiving.\r\n"
                L"\r\n"
                L"Read the KOR.txt for more\r\n"
                L"information.",
                L"WEX", MB_OK | MB_ICONERROR);
}

}  // namespace

HWND BuildMapWindow() {
    HWND window = CreateDialogWindow(nullptr, std::string("Vorkal Map Viewer v") + kVersionText, 43, 58, 444, 419,
                                     0x94CF00D4, WS_EX_CONTROLPARENT);
    AddControls(window, kMapControls);
    AddControl(window, ControlKind::Custom, kImageControl, "ZIMAGECTRL", townPath, 15, 25, 423, 391, 0x50000000, 0);
    if (HICON icon = LoadIconA(GetModuleHandleA(nullptr), "CHEST")) {
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
    return window;
}

INT_PTR CALLBACK MapWindowCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(window);
            break;
        case WM_GETMINMAXINFO:
            SetMinimumTrackSize(reinterpret_cast<MINMAXINFO*>(lParam));
            break;
        case WM_PAINT:
            OnPaint(window);
            break;
        case WM_TIMER:
            OnTimer(window, wParam);
            break;
        case WM_VSCROLL:
            if (LOWORD(wParam) <= TB_ENDTRACK) {  // every trackbar code, dragging included
                ApplySliderZoom(window);
            }
            break;
        case WM_RBUTTONDOWN:  // forwarded by the image control, which comes as `window`
            CellFromClick(window, lParam);
            break;
        case WM_LBUTTONDOWN:  // forwarded by the image control; nothing to do
            break;
        case WM_MOUSEWHEEL:  // forwarded by the image control, which comes as `window`
            OnMouseWheel(window, wParam, lParam);
            break;
        case WM_SYSCOMMAND:
            RunMapCommand(window, static_cast<int>(wParam & 0xFFF0));
            break;
        case WM_INITMENUPOPUP:
            OnInitMenuPopup(window, HIWORD(lParam) != 0);
            break;
        case WM_DESTROY:
            SaveSettings(window);
            break;
        case WM_PALETTECHANGED:
            if (reinterpret_cast<HWND>(wParam) != window) {
                RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            }
            break;
        case WM_NCACTIVATE:
            rememberedFocus.OnNcActivate(wParam != 0);
            break;
        case WM_COMMAND:
            OnCommand(window, LOWORD(wParam), HIWORD(wParam));
            break;
        default:
            break;
    }
    return 0;
}

void RunMapWindow() {
    townPath = TownPicturePath(CurrentDirectory());
    if (!FileExists(townPath)) {
        ShowMissingTownError();
        return;
    }
    townPath += L"<fit>";
    HWND window = BuildMapWindow();
    mapWindow = window;
    ModuleHandle richEdit(LoadLibraryA("RICHED32.DLL"));
    if (richEdit) {
        SetAboutText(std::string(ResourceBytes("RTFABOUT")));  // byte for byte; empty if missing
    }
    ZI_EventMessage(MapWindowCallback, WM_LBUTTONDOWN, 1);
    ZI_EventMessage(MapWindowCallback, WM_RBUTTONDOWN, 1);
    ZI_EventMessage(MapWindowCallback, WM_MOUSEWHEEL, 1);
    ShowModal(window, MapWindowCallback);
    mapWindow = nullptr;
    SaveAnnotationsAtExit();
}
