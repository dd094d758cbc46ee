// The table's life: loaded from annotate.csv once, saved whole after every change, and shown as
// marker sprites in the Map window's image control.
//
// A player's notes are never lost. A file that exists but could not be read whole is never
// replaced: it is read again before each save and now and then, and once it reads, its notes come
// first and the notes of this run follow. A save that fails is tried again while changes wait, and
// once more at Exit, where the player is asked rather than the notes dropped.
#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "annotations/annotation_file.h"
#include "annotations/annotations.h"
#include "annotations/unsaved_notes.h"
#include "common/whole_file.h"
#include "imagectrl/image_control.h"
#include "mapbase/map_state.h"

AnnotationTable annotationTable;

namespace {

constexpr wchar_t kFileName[] = L"annotate.csv";
// After a failed try the next waits 1 poll tick, then 2, 4 and at most 8 (two seconds).
constexpr int kLongestRetryWait = 8;

// What the run knows of annotate.csv.
enum class FileState {
    kAbsent,  // not there when last looked for: a save creates it, but replaces no file
    kRead,    // its notes are in the table, or it was written from the table
    kUnread,  // there, but not read whole: its notes are not in the table, so it is never replaced
};

FileState fileState = FileState::kAbsent;
bool unsaved = false;         // the table holds changes that are not on disk
NotesProblem lastProblem;     // why the last try failed
int ticksToRetry = 0;         // poll ticks until the next try
int retryWait = 1;            // ticks to wait after the next failure
unsigned version = 0;         // NotesVersion
std::vector<char> fileBytes;  // where saves build the file; kept, so that a save takes no new memory

// `bytes` at `path`, whole or not at all (WriteWholeFile); a read-only `path` is left alone.
NotesProblem WriteNotesFile(const std::wstring& path, std::string_view bytes, bool replace) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return {NotesProblemKind::kFileReadOnly, ERROR_ACCESS_DENIED, path};
    }
    WriteFailure failure = WriteWholeFile(path, bytes, replace);
    if (failure.error == ERROR_SUCCESS) {
        return {};
    }
    return ProblemOf(failure.error, failure.replacing ? NotesStep::kReplacing : NotesStep::kWritingTemporary, path);
}

void CloneMarkers(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        ZD_CloneObject(kAnnotationTemplateSprite, MarkerSprite(row), kParkedPosition, kParkedPosition);
    }
}

// annotate.csv missing beside a whole temporary file: a crash came between a save's write and its
// replace (on a file system that cannot replace at once). The temporary file becomes the notes file,
// so its notes are loaded rather than none; should it refuse to move, its notes are loaded from it
// and saved to annotate.csv at the first try. A temporary file cut short is never taken.
DWORD RecoverFromTemporaryFile(std::string& bytes) {
    const std::wstring temporary = TemporaryPathOf(kFileName);
    if (ReadWholeFile(temporary, bytes) != ERROR_SUCCESS || !IsWholeNotesFile(bytes)) {
        return ERROR_FILE_NOT_FOUND;
    }
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);  // a read-only one would refuse every save
    if (MoveFileExW(temporary.c_str(), kFileName, MOVEFILE_WRITE_THROUGH)) {
        return ReadWholeFile(kFileName, bytes);
    }
    unsaved = true;
    return ERROR_SUCCESS;
}

// The file's notes first, then the run's; its rows get their markers anew and every marker is placed
// again, since the run's notes have moved to later rows.
bool ReadAndMerge() {
    std::string bytes;
    DWORD error = ReadWholeFile(kFileName, bytes);
    if (error == ERROR_FILE_NOT_FOUND) {  // gone meanwhile: nothing to keep
        fileState = FileState::kAbsent;
        return true;
    }
    if (error != ERROR_SUCCESS) {
        lastProblem = ProblemOf(error, NotesStep::kReading, kFileName);
        return false;
    }
    AnnotationTable file = TableFromFile(bytes);
    int fileLines = file.Count();
    bool runHasNotes = annotationTable.HasNotes();
    annotationTable = MergeNotes(std::move(file), annotationTable);
    ++version;
    unsaved = runHasNotes;
    fileState = FileState::kRead;
    CloneMarkers(1, fileLines - 1);
    CloneMarkers(fileLines + 1, annotationTable.Count());
    PlaceMarkers();
    return true;
}

// One try to bring annotate.csv up to date with the table; false when it must wait.
bool TryToSave() {
    try {
        for (int round = 0; round < 2; ++round) {
            if (fileState == FileState::kUnread && !ReadAndMerge()) {
                return false;
            }
            if (!unsaved) {
                return true;
            }
            lastProblem =
                WriteNotesFile(kFileName, FileFromTable(annotationTable, fileBytes), fileState == FileState::kRead);
            if (lastProblem.kind == NotesProblemKind::kNone) {
                unsaved = false;
                fileState = FileState::kRead;
                return true;
            }
            if (lastProblem.error != ERROR_ALREADY_EXISTS && lastProblem.error != ERROR_FILE_EXISTS) {
                return false;
            }
            fileState = FileState::kUnread;  // another program made one meanwhile: read it first
        }
    } catch (const std::bad_alloc&) {
        lastProblem = ProblemOf(ERROR_NOT_ENOUGH_MEMORY, NotesStep::kWritingTemporary, kFileName);
    }
    return false;
}

// Something of this run would be lost if the program ended now.
bool NotesAtRisk() {
    return unsaved && (fileState != FileState::kUnread || annotationTable.HasNotes());
}

void ScheduleRetry(bool saved) {
    ticksToRetry = saved ? 0 : retryWait;
    retryWait = saved ? 1 : std::min(retryWait * 2, kLongestRetryWait);
}

// The notes at a place the player chooses; annotate.csv itself only through a save of its own, which
// never replaces it unread.
bool SaveNotesElsewhere() {
    std::wstring path;
    if (!ChooseOtherNotesFile(path)) {
        return false;
    }
    if (IsSameFile(path, kFileName)) {
        return TryToSave();
    }
    try {
        lastProblem = WriteNotesFile(path, FileFromTable(annotationTable, fileBytes), true);
    } catch (const std::bad_alloc&) {
        lastProblem = ProblemOf(ERROR_NOT_ENOUGH_MEMORY, NotesStep::kWritingTemporary, path);
    }
    return lastProblem.kind == NotesProblemKind::kNone;
}

}  // namespace

unsigned NotesVersion() {
    return version;
}

void LoadAnnotations() {
    ++version;
    unsaved = false;
    std::string bytes;
    DWORD error = ReadWholeFile(kFileName, bytes);
    if (error == ERROR_FILE_NOT_FOUND) {
        error = RecoverFromTemporaryFile(bytes);
    }
    try {
        annotationTable = TableFromFile(error == ERROR_SUCCESS ? bytes : std::string());
    } catch (const std::bad_alloc&) {  // too large for memory: kept, as a file that cannot be read is
        error = ERROR_NOT_ENOUGH_MEMORY;
        unsaved = false;
        annotationTable = TableFromFile("");
    }
    if (error == ERROR_SUCCESS) {
        // Unsaved: taken from a temporary file that would not move, so annotate.csv is yet to be made.
        fileState = unsaved ? FileState::kAbsent : FileState::kRead;
    } else if (error == ERROR_FILE_NOT_FOUND) {  // a first run
        fileState = FileState::kAbsent;
    } else {
        fileState = FileState::kUnread;
        lastProblem = ProblemOf(error, NotesStep::kReading, kFileName);
    }
    ScheduleRetry(true);
    CloneMarkers(1, annotationTable.Count() - 1);
}

void SaveAnnotations() {
    ++version;
    unsaved = true;
    ScheduleRetry(TryToSave());
}

void RetryAnnotationSave() {
    bool waiting = unsaved || fileState == FileState::kUnread;
    // A read of the file renumbers the rows, so it waits while the Annotation dialog edits one.
    if (!waiting || (AnnotationDialogIsOpen() && fileState != FileState::kRead) || --ticksToRetry > 0) {
        return;
    }
    ScheduleRetry(TryToSave());
}

void SaveAnnotationsAtExit() {
    while (NotesAtRisk() && !TryToSave()) {
        switch (AskAboutUnsavedNotes(lastProblem)) {
            case UnsavedNotesChoice::kTryAgain:
                break;
            case UnsavedNotesChoice::kSaveElsewhere:
                if (SaveNotesElsewhere()) {
                    return;
                }
                break;
            case UnsavedNotesChoice::kQuit:
                return;
        }
    }
}

void PlaceMarkers() {
    for (int row = 1; row <= annotationTable.RowLimit(); ++row) {
        LONG marker = MarkerSprite(row);
        MarkerPlace place = MarkerPlaceFor(annotationTable.Row(row), ShownLevel());
        ZD_SetObjectVisibility(marker, place.visible ? 1 : 0);
        if (place.visible) {
            ZD_SetObjectXY(marker, place.x, place.y, 0);
        }
    }
    ZI_UpdateWindow(GetDlgItem(mapWindow, kImageControl), 0);
}
