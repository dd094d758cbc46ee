#include "noteswindow/notes_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "annotations/annotations.h"
#include "common/rounding.h"
#include "common/win_handles.h"
#include "common/win_text.h"
#include "dialogs/dialog_layer.h"
#include "imagectrl/image_control.h"
#include "mapbase/map_state.h"
#include "mapbase/player_state.h"
#include "mapview/map_view.h"
#include "noteswindow/note_list.h"

std::optional<WINDOWPLACEMENT> notesWindowPlacement;

namespace {

// A pop-up with a caption, a system menu and a sizing frame.
constexpr DWORD kNotesStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr DWORD kPreviewStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY;

// In creation order, which is the tab order; dialog units of a window 235 x 253.
constexpr ControlRow kControls[] = {
    {kNotesSearchLabel, ControlKind::Label, "", "&Search:", 5, 7, 30, 10, 0, 0},
    {kNotesSearchBox, ControlKind::TextBox, "", "", 37, 5, 118, 13, 0, 0},
    {kNotesNearParty, ControlKind::CheckBox, "", "&Near the party", 162, 6, 68, 10, 0, 0},
    {kNotesCount, ControlKind::Label, "", "", 5, 22, 225, 10, 0, 0},
    {kNotesList, ControlKind::Custom, "SysListView32", "", 5, 34, 225, 140, kListStyle, WS_EX_CLIENTEDGE},
    {kNotesPreview, ControlKind::TextBox, "", "", 5, 178, 225, 50, kPreviewStyle, WS_EX_CLIENTEDGE},
    {IDOK, ControlKind::Button, "", "&Go to", 5, 233, 50, 15, WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {kNotesEditButton, ControlKind::Button, "", "&Edit", 60, 233, 50, 15, 0, 0},
    {kNotesDeleteButton, ControlKind::Button, "", "&Delete", 115, 233, 50, 15, 0, 0},
    {IDCANCEL, ControlKind::Button, "", "Close", 180, 233, 50, 15, 0, 0},
};

// The list's columns, in NoteColumn's order, with their widths in dialog units.
constexpr struct {
    const wchar_t* title;
    int width;
} kColumns[] = {{L"Level", 30}, {L"X", 22}, {L"Y", 22}, {L"Note", 140}};

// F2 edits the selected note; Ctrl+F goes to the search box.
constexpr ACCEL kNotesKeys[] = {
    {FVIRTKEY, VK_F2, kNotesEditButton},
    {FVIRTKEY | FCONTROL, 'F', kNotesSearchBox},
};

constexpr UINT_PTR kBlinkTimer = 1;
constexpr UINT kBlinkPeriod = 150;
constexpr int kBlinks = 6;  // off and on three times

struct NotesState {
    HWND window = nullptr;
    HWND mapWindow = nullptr;
    CaseFold fold{};
    std::vector<NoteEntry> entries;  // every note, sorted
    std::vector<int> shown;          // indexes into `entries`, in the list's order
    unsigned version = 0;            // the NotesVersion that `entries` were made from
    NoteColumn sortColumn = NoteColumn::Level;
    bool descending = false;
    int selectedRow = 0;     // the annotation row of the selected note, kept across changes of the list
    int selectedIndex = -1;  // where the list shows it selected
    std::string preview;     // the text the preview shows
    PlayerState party;       // where the party was when the nearest notes were last sorted
    int blinkRow = 0;
    int blinksLeft = -1;  // none while no marker blinks
    SIZE smallest{};
};

NotesState notes;
AcceleratorHandle notesKeys;

HWND Control(int id) {
    return GetDlgItem(notes.window, id);
}

// The system's ANSI upper and lower case, byte for byte.
CaseFold SystemCaseFold() {
    CaseFold fold;
    for (int c = 0; c < 256; ++c) {
        char byte = static_cast<char>(c);
        CharLowerBuffA(&byte, 1);
        fold[c] = static_cast<unsigned char>(byte);
    }
    return fold;
}

int ListIndexOfRow(int row) {
    for (size_t i = 0; i < notes.shown.size(); ++i) {
        if (notes.entries[notes.shown[i]].row == row) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const NoteEntry* SelectedEntry() {
    int index = ListIndexOfRow(notes.selectedRow);
    return index >= 0 ? &notes.entries[notes.shown[index]] : nullptr;
}

// The selected note whole, below the list. An edit control lays out its whole text on every change,
// so an unchanged note is not set again.
void ShowPreview() {
    const NoteEntry* entry = SelectedEntry();
    std::string text = entry ? annotationTable.Row(entry->row).comments : "";
    if (text != notes.preview) {
        SetControlText(notes.window, kNotesPreview, text);
        notes.preview = std::move(text);
    }
}

// The list takes the new rows. Only what changed in view is drawn again: the list view's own
// bookkeeping of a new count, and every row it draws, are what a keystroke costs most.
void ShowRows(const std::vector<int>& before) {
    HWND list = Control(kNotesList);
    if (before.size() != notes.shown.size()) {
        SendMessageW(list, LVM_SETITEMCOUNT, notes.shown.size(), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    }
    auto first = static_cast<int>(
        std::mismatch(before.begin(), before.end(), notes.shown.begin(), notes.shown.end()).first - before.begin());
    auto top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    int last = std::min(top + static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)),
                        static_cast<int>(std::max(before.size(), notes.shown.size())) - 1);
    if (std::max(first, top) <= last) {
        SendMessageW(list, LVM_REDRAWITEMS, std::max(first, top), last);
    }
}

// The selected note stays selected while it is listed; else the first one is, so that Enter has a
// note to go to.
void ShowSelection() {
    int selected = ListIndexOfRow(notes.selectedRow);
    if (selected < 0 && !notes.shown.empty()) {
        selected = 0;
        notes.selectedRow = notes.entries[notes.shown.front()].row;
    }
    if (selected == notes.selectedIndex) {
        return;
    }
    notes.selectedIndex = selected;
    HWND list = Control(kNotesList);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = selected >= 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    SendMessageW(list, LVM_SETITEMSTATE, selected >= 0 ? selected : -1, reinterpret_cast<LPARAM>(&state));
    if (selected >= 0) {
        SendMessageW(list, LVM_ENSUREVISIBLE, selected, FALSE);
    }
}

// The list shows the notes that the search and "Near the party" let through, keeping the selection.
void Refilter() {
    NoteQuery query = ParseNoteQuery(GetControlText(notes.window, kNotesSearchBox), notes.fold);
    std::vector<int> before = std::exchange(notes.shown, FilterNotes(notes.entries, query));
    if (GetCheckState(notes.window, kNotesNearParty)) {
        notes.party = playerState;
        notes.shown = NearestNotes(notes.entries, notes.shown, playerState.level, playerState.x, playerState.y);
    }
    ShowRows(before);
    ShowSelection();
    SetControlText(notes.window, kNotesCount,
                   std::to_string(notes.shown.size()) + " of " + std::to_string(notes.entries.size()) + " notes");
    ShowPreview();
}

// The notes anew from the table, after a change anywhere.
void Rebuild() {
    notes.version = NotesVersion();
    notes.entries = NoteEntries(annotationTable, notes.fold);
    SortNotes(notes.entries, notes.sortColumn, notes.descending);
    Refilter();
}

std::string CellTextOf(const NoteEntry& entry, int column) {
    switch (static_cast<NoteColumn>(column)) {
        case NoteColumn::Level:
            return LevelText(entry.level);
        case NoteColumn::X:
            return CellText(entry.x);
        case NoteColumn::Y:
            return CellText(entry.y);
        case NoteColumn::Note:
            return FirstLine(annotationTable.Row(entry.row).comments);
    }
    return {};
}

void OnGetDisplayInfo(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if (!(item.mask & LVIF_TEXT) || item.cchTextMax <= 0 || item.iItem < 0 ||
        item.iItem >= static_cast<int>(notes.shown.size())) {
        return;
    }
    std::wstring text = WideFromAnsi(CellTextOf(notes.entries[notes.shown[item.iItem]], item.iSubItem));
    size_t length = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
    std::copy_n(text.begin(), length, item.pszText);
    item.pszText[length] = L'\0';
}

void OnItemChanged(const NMLISTVIEW& change) {
    if ((change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) && change.iItem >= 0 &&
        change.iItem < static_cast<int>(notes.shown.size())) {
        notes.selectedIndex = change.iItem;
        notes.selectedRow = notes.entries[notes.shown[change.iItem]].row;
        ShowPreview();
    }
}

void OnColumnClick(int column) {
    auto clicked = static_cast<NoteColumn>(column);
    notes.descending = clicked == notes.sortColumn && !notes.descending;
    notes.sortColumn = clicked;
    SortNotes(notes.entries, notes.sortColumn, notes.descending);
    Refilter();
}

// The note's marker goes off and on a few times, so the eye finds it.
void StartBlink(int row) {
    notes.blinkRow = row;
    notes.blinksLeft = kBlinks;
    SetTimer(notes.window, kBlinkTimer, kBlinkPeriod, nullptr);
}

void StopBlink() {
    KillTimer(notes.window, kBlinkTimer);
    notes.blinksLeft = -1;
    PlaceMarkers();  // every marker as the level on show has it
}

void OnBlink() {
    if (--notes.blinksLeft < 0) {
        StopBlink();
        return;
    }
    ZD_SetObjectVisibility(MarkerSprite(notes.blinkRow), notes.blinksLeft % 2);
}

// The selected note: its level on the map, centred on its cell.
void GoToNote() {
    const NoteEntry* entry = SelectedEntry();
    if (!entry) {
        return;
    }
    auto level = static_cast<int32_t>(std::clamp(RoundHalfEven(entry->level), static_cast<long double>(INT32_MIN),
                                                 static_cast<long double>(INT32_MAX)));
    ShowCell(notes.mapWindow, level, entry->x, entry->y);
    StartBlink(entry->row);
}

void EditNote() {
    if (const NoteEntry* entry = SelectedEntry()) {
        ShowAnnotationDialog(notes.window, entry->row);
        RefreshNotesWindow();  // at once, not at the next tick
    }
}

void DeleteSelectedNote() {
    const NoteEntry* entry = SelectedEntry();
    if (!entry) {
        return;
    }
    std::string question = "Delete this note on " +
                           (entry->level == 0 ? std::string("the town") : "level " + CellText(entry->level)) +
                           ", cell " + CellText(entry->x) + ", " + CellText(entry->y) + "?";
    std::string firstLine = FirstLine(annotationTable.Row(entry->row).comments);
    if (!firstLine.empty()) {
        question += "\r\n\r\n" + firstLine;
    }
    int row = entry->row;
    if (MessageBoxW(notes.window, WideFromAnsi(question).c_str(), L"Delete note",
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        DeleteNote(row);
        RefreshNotesWindow();
    }
}

// Dialog units as pixels of this window, across or down.
int Across(int units) {
    RECT r{units, 0, 0, 0};
    MapDialogRect(notes.window, &r);
    return r.left;
}
int Down(int units) {
    RECT r{0, units, 0, 0};
    MapDialogRect(notes.window, &r);
    return r.top;
}

// The list and the preview take the window's room; the buttons stay at its bottom, the search box
// and the checkbox at its top, Close and the checkbox at its right.
void LayOut(int width, int height) {
    int margin = Across(5), gap = Down(4), buttonTop = height - Down(5 + 15), previewTop = buttonTop - Down(5 + 50);
    int right = width - margin, boxLeft = right - Across(68), listTop = Down(34);
    struct Place {
        int id, left, top, right, bottom;
    } places[] = {
        {kNotesSearchBox, Across(37), Down(5), boxLeft - Across(7), Down(18)},
        {kNotesNearParty, boxLeft, Down(6), right, Down(16)},
        {kNotesCount, margin, Down(22), right, Down(32)},
        {kNotesList, margin, listTop, right, std::max(previewTop - gap, listTop)},
        {kNotesPreview, margin, previewTop, right, buttonTop - Down(5)},
        {IDOK, margin, buttonTop, margin + Across(50), buttonTop + Down(15)},
        {kNotesEditButton, Across(60), buttonTop, Across(110), buttonTop + Down(15)},
        {kNotesDeleteButton, Across(115), buttonTop, Across(165), buttonTop + Down(15)},
        {IDCANCEL, right - Across(50), buttonTop, right, buttonTop + Down(15)},
    };
    for (const Place& p : places) {
        SetWindowPos(Control(p.id), nullptr, p.left, p.top, p.right - p.left, p.bottom - p.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageW(Control(kNotesList), LVM_SETCOLUMNWIDTH, std::size(kColumns) - 1, LVSCW_AUTOSIZE_USEHEADER);
}

void OnInitDialog(HWND window) {
    notes.window = window;
    notes.fold = SystemCaseFold();
    HWND list = Control(kNotesList);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(kColumns[i].title);
        column.cx = Across(kColumns[i].width);
        column.iSubItem = i;
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    notesKeys.Reset(CreateAcceleratorTableW(const_cast<ACCEL*>(kNotesKeys), std::size(kNotesKeys)));
    SetDialogAccelerators(window, notesKeys.Get());
    RECT frame{};
    GetWindowRect(window, &frame);
    notes.smallest = {frame.right - frame.left, frame.bottom - frame.top};
    Rebuild();
}

void OnNotify(const NMHDR& header) {
    if (header.idFrom != kNotesList) {
        return;
    }
    switch (header.code) {
        case LVN_GETDISPINFOW:
            OnGetDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
            break;
        case LVN_ITEMCHANGED:
            OnItemChanged(reinterpret_cast<const NMLISTVIEW&>(header));
            break;
        case LVN_COLUMNCLICK:
            OnColumnClick(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
            break;
        case LVN_KEYDOWN:
            if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE) {
                DeleteSelectedNote();
            }
            break;
        case NM_DBLCLK:
            GoToNote();
            break;
        default:
            break;
    }
}

void OnSearchBox(int code) {
    if (code == EN_CHANGE) {
        Refilter();
    } else if (code == 1) {  // Ctrl+F
        SetFocus(Control(kNotesSearchBox));
        SendMessageW(Control(kNotesSearchBox), EM_SETSEL, 0, -1);
    }
}

void OnCommand(int id, int code) {
    if (id == kNotesSearchBox) {
        OnSearchBox(code);
        return;
    }
    if (!IsClickOrAccelerator(code)) {
        return;
    }
    switch (id) {
        case kNotesNearParty:
            Refilter();
            break;
        case IDOK:
            GoToNote();
            break;
        case kNotesEditButton:
            EditNote();
            break;
        case kNotesDeleteButton:
            DeleteSelectedNote();
            break;
        case IDCANCEL:
            EndDialogWindow(notes.window, 0);
            break;
        default:
            break;
    }
}

void OnDestroy() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(notes.window, &placement)) {
        notesWindowPlacement = placement;
    }
    if (notes.blinksLeft >= 0) {  // a blink cut short: its marker may be hidden
        StopBlink();
    }
    notes = {};
}

INT_PTR CALLBACK NotesWindowCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(window);
            break;
        case WM_SIZE:
            LayOut(LOWORD(lParam), HIWORD(lParam));
            break;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {notes.smallest.cx, notes.smallest.cy};
            break;
        case WM_NOTIFY:
            OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            break;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            break;
        case WM_TIMER:
            if (wParam == kBlinkTimer) {
                OnBlink();
            }
            break;
        case WM_DESTROY:
            OnDestroy();
            break;
        default:
            break;
    }
    return 0;
}

// First opened, the window goes beside the Map window where the screen has room, else over the
// right of the map, where the dialog template puts it.
void PlaceBesideMap(HWND window, HWND mapWindow) {
    RECT map{}, own{};
    GetWindowRect(mapWindow, &map);
    GetWindowRect(window, &own);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(mapWindow, MONITOR_DEFAULTTONEAREST), &monitor);
    if (map.right + (own.right - own.left) <= monitor.rcWork.right) {
        SetWindowPos(window, nullptr, map.right, map.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace

HWND NotesWindow() {
    return notes.window;
}

void OpenNotesWindow(HWND mapWindow) {
    if (notes.window) {
        if (IsIconic(notes.window)) {
            ShowWindow(notes.window, SW_RESTORE);
        }
        SetForegroundWindow(notes.window);
        return;
    }
    HWND window = CreateDialogWindow(mapWindow, "Notes", 200, 30, 235, 253, kNotesStyle, 0);
    if (!window) {
        return;
    }
    notes.mapWindow = mapWindow;
    AddControls(window, kControls);
    if (notesWindowPlacement) {
        WINDOWPLACEMENT placement = *notesWindowPlacement;
        placement.showCmd = placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_HIDE;
        SetWindowPlacement(window, &placement);
    } else {
        PlaceBesideMap(window, mapWindow);
    }
    ShowModeless(window, NotesWindowCallback);
}

void RefreshNotesWindow() {
    if (!notes.window) {
        return;
    }
    if (notes.version != NotesVersion()) {
        Rebuild();
    } else if (GetCheckState(notes.window, kNotesNearParty) &&
               (notes.party.level != playerState.level || notes.party.x != playerState.x ||
                notes.party.y != playerState.y)) {
        Refilter();
    }
}
