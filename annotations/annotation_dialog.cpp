// The Annotation dialog: the note of the clicked cell on the current level, to save, delete or
// leave as it is.
#include <string>

#include "annotations/annotations.h"
#include "dialogs/dialog_layer.h"
#include "imagectrl/image_control.h"
#include "mapbase/map_state.h"
#include "mapbase/number_text.h"

namespace {

constexpr LONG kNewMarkerPosition = 2000;

// In creation order, which is the tab order. The comment box takes Enter as a new line and does
// not wrap; the read-outs are disabled so the cell cannot be changed.
constexpr ControlRow kControls[] = {
    {kCommentBox, ControlKind::TextBox, "", "", 5, 30, 140, 100, 0x50211084, WS_EX_CLIENTEDGE},
    {kSaveButton, ControlKind::Button, "", "&Save", 5, 135, 40, 15, 0, 0},
    {kDeleteButton, ControlKind::Button, "", "&Delete", 55, 135, 40, 15, 0, 0},
    {kCancelButton, ControlKind::Button, "", "&Cancel", 105, 135, 40, 15, 0, 0},
    {kHorizontalCaption, ControlKind::Label, "", "Horizontal", 5, 5, 35, 10, 0, 0},
    {kCellXReadout, ControlKind::TextBox, "", "", 5, 15, 35, 13, 0x58010080, WS_EX_CLIENTEDGE},
    {kVerticalCaption, ControlKind::Label, "", "Vertical", 55, 5, 35, 10, 0, 0},
    {kCellYReadout, ControlKind::TextBox, "", "", 55, 15, 35, 13, 0x58010080, WS_EX_CLIENTEDGE},
    {kLevelCaption, ControlKind::Label, "", "Level", 105, 5, 35, 10, 0, 0},
    {kCellLevelReadout, ControlKind::TextBox, "", "", 105, 15, 35, 13, 0x58010080, WS_EX_CLIENTEDGE},
};

// The row the open dialog edits; 0 while Save would make a new note.
int editedRow = 0;
int askedRow = 0;  // the row the dialog was opened for, or 0 for the click cell
RememberedFocus dialogFocus;
bool dialogOpen = false;

// A note named by its row: its own cell and level, whatever the click cell and the level on show.
void ShowRow(HWND dialog, int row) {
    const AnnotationRow& note = annotationTable.Row(row);
    SetControlText(dialog, kCellXReadout, TextFromNumber(NumberFromText(note.x), kNumberDigits));
    SetControlText(dialog, kCellYReadout, TextFromNumber(NumberFromText(note.y), kNumberDigits));
    SetControlText(dialog, kCellLevelReadout, TextFromNumber(NumberFromText(note.level), kNumberDigits));
    SetControlText(dialog, kCommentBox, note.comments);
    editedRow = row;
}

void OnInitDialog(HWND dialog) {
    editedRow = 0;
    dialogFocus = {};  // nothing kept from a dialog that closed while inactive
    if (askedRow != 0) {
        ShowRow(dialog, askedRow);
    } else {
        SetControlText(dialog, kCellXReadout, TextFromNumber(clickX, kSingleDigits));
        SetControlText(dialog, kCellYReadout, TextFromNumber(clickY, kSingleDigits));
        int32_t level = ShownLevel();  // the party's, unless the player looks at another level
        SetControlText(dialog, kCellLevelReadout, TextFromNumber(level, kNumberDigits));
        if (int row = annotationTable.FindNote(clickX, clickY, level)) {
            SetControlText(dialog, kCommentBox, annotationTable.Row(row).comments);
            editedRow = row;
        }
    }
    // The dialog manager selects the whole note when it gives the box the focus, and one keystroke
    // would then replace it. Posted, this comes after that: the caret goes to the end of the note.
    HWND commentBox = GetDlgItem(dialog, kCommentBox);
    int end = GetWindowTextLengthW(commentBox);
    PostMessageW(commentBox, EM_SETSEL, end, end);
    PostMessageW(commentBox, EM_SCROLLCARET, 0, 0);
}

void OnSave(HWND dialog) {
    AnnotationRow note{GetControlText(dialog, kCellXReadout), GetControlText(dialog, kCellYReadout),
                       GetControlText(dialog, kCellLevelReadout), GetControlText(dialog, kCommentBox)};
    if (editedRow == 0) {
        int row = annotationTable.AddNote(std::move(note));
        ZD_CloneObject(kAnnotationTemplateSprite, MarkerSprite(row), kNewMarkerPosition, kNewMarkerPosition);
        PlaceMarkers();
    } else {
        annotationTable.Row(editedRow) = std::move(note);  // its marker stays where it is
    }
    SaveAnnotations();
    EndDialogWindow(dialog, 0);
}

// Rewrites the file and places the markers even when the cell had no note.
void OnDelete(HWND dialog) {
    DeleteNote(editedRow);
    EndDialogWindow(dialog, 0);
}

void OnCommand(HWND dialog, int id, int code) {
    bool clicked = IsClickOrAccelerator(code);
    switch (id) {
        case kSaveButton:
            if (clicked) {
                OnSave(dialog);
            }
            break;
        case kDeleteButton:  // whatever the notification
            OnDelete(dialog);
            break;
        case kCancelButton:
        case IDCANCEL:
            if (clicked) {
                EndDialogWindow(dialog, 0);
            }
            break;
        default:
            break;
    }
}

// Returns 0 on every path, so the dialog manager's default processing always follows. An exception
// (out of memory) ends in the dialog layer and leaves the dialog as it is: nothing is saved, and
// Save can be clicked again.
INT_PTR CALLBACK AnnotationDialogCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog);
            break;
        case WM_NCACTIVATE:
            dialogFocus.OnNcActivate(wParam != 0);
            break;
        case WM_COMMAND:
            OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace

void ShowAnnotationDialog(HWND owner, int row) {
    HWND dialog = CreateDialogWindow(owner, "Annotation", 129, 158, 150, 155, 0, 0);
    if (!dialog) {
        return;
    }
    AddControls(dialog, kControls);
    askedRow = row;
    dialogOpen = true;
    ShowModal(dialog, AnnotationDialogCallback);
    dialogOpen = false;
}

void DeleteNote(int row) {
    if (row != 0) {
        annotationTable.Row(row) = {};
    }
    SaveAnnotations();
    PlaceMarkers();
}

bool AnnotationDialogIsOpen() {
    return dialogOpen;
}
