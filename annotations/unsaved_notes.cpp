// The box at Exit when the notes cannot be written, and the Save As dialog it leads to.
#include "annotations/unsaved_notes.h"

#include <commdlg.h>

#include <string>

#include "common/late_bound.h"
#include "common/win_text.h"
#include "dialogs/dialog_layer.h"

namespace {

enum UnsavedNotesControl {
    kWarningIcon = 3000,
    kMessageText = 3001,
    kTryAgainButton = 3002,
    kSaveElsewhereButton = 3003,
    kQuitButton = 3004,
};

// Try again comes first, so it has the focus and Enter: the one choice that cannot lose a note.
constexpr ControlRow kControls[] = {
    {kWarningIcon, ControlKind::Custom, "STATIC", "", 10, 10, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON, 0},
    {kMessageText, ControlKind::Label, "", "", 40, 10, 210, 64, 0, 0},
    {kTryAgainButton, ControlKind::Button, "", "&Try again", 40, 80, 60, 15, 0, 0},
    {kSaveElsewhereButton, ControlKind::Button, "", "&Save as...", 110, 80, 60, 15, 0, 0},
    {kQuitButton, ControlKind::Button, "", "&Quit without saving", 180, 80, 70, 15, 0, 0},
};

std::string FileName(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return AnsiFromWide(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

std::string MessageFor(const NotesProblem& problem) {
    return "Your notes could not be saved to " + FileName(problem.path) + ": " + ProblemText(problem) +
           ".\r\n\r\n"
           "Choose Try again once that is put right, or Save as to keep the notes in another file. If you "
           "quit without saving, the changes made to the notes since they were last saved are lost.";
}

// Esc does nothing here: leaving must be a choice, so that no note goes by accident.
void OnCommand(HWND dialog, int id, int code) {
    if (IsClickOrAccelerator(code) && (id == kTryAgainButton || id == kSaveElsewhereButton || id == kQuitButton)) {
        EndDialogWindow(dialog, id);
    }
}

// Returns 0 on every path, so the dialog manager's default processing always follows.
INT_PTR CALLBACK UnsavedNotesCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM) noexcept {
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

NotesProblem ProblemOf(DWORD error, NotesStep step, const std::wstring& path) {
    NotesProblemKind kind = NotesProblemKind::kOther;
    switch (error) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            kind = NotesProblemKind::kInUse;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            kind = NotesProblemKind::kDiskFull;
            break;
        case ERROR_WRITE_PROTECT:
            kind = NotesProblemKind::kFolderReadOnly;
            break;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            kind = NotesProblemKind::kNoMemory;
            break;
        case ERROR_ACCESS_DENIED:  // the file's own read-only flag is looked at before a save
            kind = step == NotesStep::kReading            ? NotesProblemKind::kNoReadAccess
                   : step == NotesStep::kWritingTemporary ? NotesProblemKind::kFolderReadOnly
                                                          : NotesProblemKind::kInUse;
            break;
        default:
            break;
    }
    return {kind, error, path};
}

std::string ProblemText(const NotesProblem& problem) {
    switch (problem.kind) {
        case NotesProblemKind::kNone:
            return "nothing went wrong";
        case NotesProblemKind::kInUse:
            return "the file is open in another program";
        case NotesProblemKind::kDiskFull:
            return "the disk is full";
        case NotesProblemKind::kFolderReadOnly:
            return "the folder is read-only";
        case NotesProblemKind::kFileReadOnly:
            return "the file is read-only";
        case NotesProblemKind::kNoReadAccess:
            return "KOR is not allowed to read the file";
        case NotesProblemKind::kNoMemory:
            return "there is not enough memory";
        case NotesProblemKind::kOther:
            break;
    }
    return "Windows reported error " + std::to_string(problem.error);
}

UnsavedNotesChoice AskAboutUnsavedNotes(const NotesProblem& problem) {
    // No owner: the Map window is gone by now. DS_CENTER puts the box in the middle of the screen.
    HWND dialog = CreateDialogWindow(nullptr, "Notes not saved", 0, 0, 260, 103, 0x80C000D4 | DS_CENTER, 0);
    if (!dialog) {
        return UnsavedNotesChoice::kQuit;  // nothing can be asked
    }
    AddControls(dialog, kControls);
    SetControlText(dialog, kMessageText, MessageFor(problem));
    SendDlgItemMessageW(dialog, kWarningIcon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_WARNING)),
                        0);
    int choice = 0;
    ShowModal(dialog, UnsavedNotesCallback, &choice);
    switch (choice) {
        case kSaveElsewhereButton:
            return UnsavedNotesChoice::kSaveElsewhere;
        case kQuitButton:
            return UnsavedNotesChoice::kQuit;
        default:
            break;
    }
    // A WM_QUIT ends every modal loop at once, so no box could be answered any more.
    MSG quit;
    return PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) ? UnsavedNotesChoice::kQuit
                                                                       : UnsavedNotesChoice::kTryAgain;
}

bool ChooseOtherNotesFile(std::wstring& path) {
    wchar_t file[MAX_PATH] = L"";
    for (int n = 2; n < 1000; ++n) {
        swprintf(file, MAX_PATH, L"annotate (%d).csv", n);
        if (GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) {
            break;
        }
    }
    std::wstring folder = CurrentDirectory();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = L"Notes (*.csv)\0*.csv\0All files (*.*)\0*.*\0";
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = L"Save the notes as";
    dialog.lpstrDefExt = L"csv";
    // The current folder locates the maps and the notes, so the dialog must leave it as it is.
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    static const auto getSaveFileName =
        LateBoundFunction<decltype(&GetSaveFileNameW)>("COMDLG32.DLL", "GetSaveFileNameW");  // only ever needed here
    if (!getSaveFileName || !getSaveFileName(&dialog)) {
        return false;
    }
    path = file;
    return true;
}

bool IsSameFile(const std::wstring& a, const std::wstring& b) {
    wchar_t fullA[MAX_PATH], fullB[MAX_PATH];
    return GetFullPathNameW(a.c_str(), MAX_PATH, fullA, nullptr) &&
           GetFullPathNameW(b.c_str(), MAX_PATH, fullB, nullptr) && lstrcmpiW(fullA, fullB) == 0;
}
