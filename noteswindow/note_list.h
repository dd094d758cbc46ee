// The Notes window's list: every note of the table as a row of level, X, Y and first line, sorted
// by a column, narrowed by a search text and, on request, to the party's level nearest first.
// Plain values only; the window shows what these give.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "annotations/annotation_table.h"

// How the search ignores case: each byte's lower-case form. The window builds it from the system's
// ANSI code page; AsciiCaseFold covers A-Z only.
using CaseFold = std::array<unsigned char, 256>;
CaseFold AsciiCaseFold();
std::string FoldCase(std::string_view text, const CaseFold& fold);

// One note as the list shows and searches it.
struct NoteEntry {
    int row;                  // the note's annotation row
    long double level, x, y;  // as numbers; a hand-edited file may hold fractions
    std::string folded;       // the whole note, case folded, for the search
};

// The notes of the table in use, in row order.
std::vector<NoteEntry> NoteEntries(const AnnotationTable& table, const CaseFold& fold);

enum class NoteColumn { Level, X, Y, Note };

// Sorts by `column` (ascending unless `descending`), ties by level, then row (Y), then column (X),
// then the order of the table. The Note column compares the folded texts.
void SortNotes(std::vector<NoteEntry>& entries, NoteColumn column, bool descending);

// What a search text asks for: a level ("L5" or "level 5", any case) and words that must all
// appear in the note, case folded.
struct NoteQuery {
    bool hasLevel = false;
    long double level = 0;
    std::vector<std::string> words;
};
NoteQuery ParseNoteQuery(std::string_view search, const CaseFold& fold);

// The indexes of the entries that match, in the entries' order.
std::vector<int> FilterNotes(const std::vector<NoteEntry>& entries, const NoteQuery& query);

// Of `shown`, the notes on the party's level, nearest to the party's cell first (ties keep their
// order).
std::vector<int> NearestNotes(const std::vector<NoteEntry>& entries,
                              const std::vector<int>& shown,
                              long double level,
                              long double x,
                              long double y);

// The list's texts: "Town" for level 0, else the number; a number as PlainTextFromNumber writes it;
// a note's first line.
std::string LevelText(long double level);
std::string CellText(long double value);
std::string FirstLine(std::string_view comments);
