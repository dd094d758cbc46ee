/*
 * Turns the annotation table into list entries with numeric level, X and Y and a case-folded copy
 * of the note, then sorts, filters and ranks them. NoteEntries comes first; SortNotes reorders
 * those entries in place; FilterNotes returns indexes into the sorted entries, which NearestNotes
 * narrows to one level and reorders by distance. ParseNoteQuery folds its leftover words with the
 * same table the entries were folded with, so substring matches line up. The text helpers give the
 * list's cell strings.
 */
#include "noteswindow/note_list.h"

#include <algorithm>
#include <tuple>

#include "mapbase/number_text.h"

// Only bytes 'A' to 'Z' change; every other byte, including those above 127, maps to itself.
CaseFold AsciiCaseFold() {
    CaseFold fold;
    for (int c = 0; c < 256; ++c) {
        fold[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return fold;
}

std::string FoldCase(std::string_view text, const CaseFold& fold) {
    std::string folded(text);
    for (char& c : folded) {
        // The char is cast to unsigned char first, because a plain char above 127 may be negative
        // and would index outside the table.
        c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
    }
    return folded;
}

std::vector<NoteEntry> NoteEntries(const AnnotationTable& table, const CaseFold& fold) {
    std::vector<NoteEntry> entries;
    // Rows run from 1 through RowLimit inclusive, and rows not in use are skipped, so entries keep
    // row order but row numbers may have gaps.
    for (int row = 1; row <= table.RowLimit(); ++row) {
        const AnnotationRow& note = table.Row(row);
        if (note.InUse()) {
            entries.push_back({row, NumberFromText(note.level), NumberFromText(note.x), NumberFromText(note.y),
                               FoldCase(note.comments, fold)});
        }
    }
    return entries;
}

namespace {

// Below zero, zero or above zero as `a` comes before, with or after `b` in `column`. Numbers from
// NumberFromText are never NaN, so the order is total.
int CompareColumn(const NoteEntry& a, const NoteEntry& b, NoteColumn column) {
    auto compare = [](long double p, long double q) { return p < q ? -1 : q < p ? 1 : 0; };
    switch (column) {
        case NoteColumn::Level:
            return compare(a.level, b.level);
        case NoteColumn::X:
            return compare(a.x, b.x);
        case NoteColumn::Y:
            return compare(a.y, b.y);
        case NoteColumn::Note:
            return a.folded.compare(b.folded);
    }
    return 0;
}

}  // namespace

void SortNotes(std::vector<NoteEntry>& entries, NoteColumn column, bool descending) {
    std::stable_sort(entries.begin(), entries.end(), [&](const NoteEntry& a, const NoteEntry& b) {
        // A tie in the chosen column falls back to level, Y, X, then row, always ascending even
        // when descending is set, so equal keys still get one fixed order; e.g. two level 5 notes
        // at Y 7, X 3 order as row 2 before row 5.
        if (int order = CompareColumn(a, b, column)) {
            return descending ? order > 0 : order < 0;
        }
        return std::tie(a.level, a.y, a.x, a.row) < std::tie(b.level, b.y, b.x, b.row);
    });
}

namespace {

// "5" as a level; false for anything that is not all digits.
bool LevelNumber(std::string_view text, long double& level) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    level = NumberFromText(text);
    return true;
}

}  // namespace

NoteQuery ParseNoteQuery(std::string_view search, const CaseFold& fold) {
    // This ASCII fold only serves to spot level words; the remaining words are folded again below
    // with the caller's table.
    std::string folded = FoldCase(search, AsciiCaseFold());  // the level words are plain ASCII
    std::vector<std::string> words;
    for (size_t pos = 0; pos < folded.size();) {
        size_t end = folded.find(' ', pos);
        end = end == std::string::npos ? folded.size() : end;
        if (end > pos) {
            words.push_back(folded.substr(pos, end - pos));
        }
        pos = end + 1;
    }
    NoteQuery query;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        // "l5" and "level5" lose their prefix; "lev" and "l5x" fail the digit test and stay search
        // words. A bare "level" consumes the next word only if it is all digits. When several
        // level words appear, the last one wins.
        if (word.size() > 1 && word[0] == 'l' &&
            LevelNumber(word.substr(word.starts_with("level") ? 5 : 1), query.level)) {
            query.hasLevel = true;
        } else if (word == "level" && i + 1 < words.size() && LevelNumber(words[i + 1], query.level)) {
            query.hasLevel = true;
            ++i;
        } else {
            query.words.push_back(FoldCase(word, fold));
        }
    }
    return query;
}

std::vector<int> FilterNotes(const std::vector<NoteEntry>& entries, const NoteQuery& query) {
    std::vector<int> shown;
    shown.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const NoteEntry& e = entries[i];
        // Levels are compared exactly, so a hand-edited 2.5 matches no level word.
        if (query.hasLevel && e.level != query.level) {
            continue;
        }
        // With no words, all_of over the empty range lets every entry through.
        if (std::all_of(query.words.begin(), query.words.end(),
                        [&](const std::string& word) { return e.folded.find(word) != std::string::npos; })) {
            shown.push_back(static_cast<int>(i));
        }
    }
    return shown;
}

std::vector<int> NearestNotes(const std::vector<NoteEntry>& entries,
                              const std::vector<int>& shown,
                              long double level,
                              long double x,
                              long double y) {
    std::vector<int> near;
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(near),
                 [&](int i) { return entries[i].level == level; });
    auto distance = [&](int i) {
        long double dx = entries[i].x - x, dy = entries[i].y - y;
        return dx * dx + dy * dy;
    };
    // Squared distance gives the same order without a square root. stable_sort keeps the incoming
    // order for equal distances: with the party at (3, 8), the two notes at (3, 7) keep their
    // order in `shown`.
    std::stable_sort(near.begin(), near.end(), [&](int a, int b) { return distance(a) < distance(b); });
    return near;
}

std::string LevelText(long double level) {
    return level == 0 ? "Town" : CellText(level);
}

std::string CellText(long double value) {
    return PlainTextFromNumber(value, kNumberDigits);
}

std::string FirstLine(std::string_view comments) {
    // With no line break, find_first_of gives npos and substr takes the whole text; a text that
    // begins with a line break gives an empty line.
    return std::string(comments.substr(0, comments.find_first_of("\r\n")));
}
