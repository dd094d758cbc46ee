// The Notes window: every note in one list, narrowed as the player types, one keystroke from its
// place on the map. Modeless, beside the Map window, while the poll and the map go on.
#pragma once

#include <windows.h>

#include <optional>

// Control ids of the Notes window. Enter goes to the selected note (IDOK), Esc closes (IDCANCEL).
enum NotesControl {
    kNotesSearchLabel = 3000,
    kNotesSearchBox = 3001,
    kNotesNearParty = 3002,
    kNotesCount = 3003,
    kNotesList = 3004,
    kNotesPreview = 3005,
    kNotesEditButton = 3006,
    kNotesDeleteButton = 3007,
};

// Opens the Notes window beside the Map window, or brings the open one to the front.
void OpenNotesWindow(HWND mapWindow);

// The open Notes window, or nullptr.
HWND NotesWindow();

// After every poll tick: the list follows changes to the notes made anywhere, and, while it shows
// the notes near the party, the party's moves.
void RefreshNotesWindow();

// Where the Notes window opens: where it was when it last closed (KOR.ini keeps it between runs);
// none for its first place, over the right of the Map window.
extern std::optional<WINDOWPLACEMENT> notesWindowPlacement;
