// What the player is told when notes cannot be written at Exit, and what they can do about it.
#pragma once

#include <windows.h>

#include <string>

// The step of a load or save at which a file operation failed.
enum class NotesStep { kReading, kWritingTemporary, kReplacing };

enum class NotesProblemKind {
    kNone,
    kInUse,
    kDiskFull,
    kFolderReadOnly,
    kFileReadOnly,
    kNoReadAccess,
    kNoMemory,
    kOther
};

// Why notes could not be read from or written to a file.
struct NotesProblem {
    NotesProblemKind kind = NotesProblemKind::kNone;
    DWORD error = ERROR_SUCCESS;
    std::wstring path;
};

// The problem that `error` at `step` on `path` means to a player.
NotesProblem ProblemOf(DWORD error, NotesStep step, const std::wstring& path);

// The problem in a player's words, e.g. "the file is open in another program".
std::string ProblemText(const NotesProblem& problem);

enum class UnsavedNotesChoice { kTryAgain, kSaveElsewhere, kQuit };

// The one box that says the notes could not be saved, and why; it stays until the player chooses.
UnsavedNotesChoice AskAboutUnsavedNotes(const NotesProblem& problem);

// The standard Save As dialog on the current folder, suggesting a free name beside annotate.csv
// ("annotate (2).csv"); false when the player cancels.
bool ChooseOtherNotesFile(std::wstring& path);

// The two paths name the same file.
bool IsSameFile(const std::wstring& a, const std::wstring& b);
