#include "noteswindow/note_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A table holding the notes in rows 1, 2, ... (and one empty row that lists nothing).
AnnotationTable Table(const std::vector<AnnotationRow>& notes) {
    AnnotationTable table;
    table.Create(0);
    for (const AnnotationRow& note : notes) {
        table.AddNote(note);
    }
    table.AddNote({});
    return table;
}

std::vector<int> Rows(const std::vector<NoteEntry>& entries, const std::vector<int>& shown) {
    std::vector<int> rows;
    for (int i : shown) {
        rows.push_back(entries[i].row);
    }
    return rows;
}

std::vector<int> Rows(const std::vector<NoteEntry>& entries) {
    std::vector<int> rows;
    for (const NoteEntry& e : entries) {
        rows.push_back(e.row);
    }
    return rows;
}

const AnnotationTable kNotes = Table({
    {"12", "34", "5", "Lever on wall\r\nopens gate"},   // 1
    {" 3", " 7", " 5", "Secret DOOR"},                  // 2
    {"3", "2", "0", "Inn: buy rope"},                   // 3
    {"40", "7", "12", "secret door behind the lever"},  // 4
    {"3", "7", "5", ""},                                // 5: empty comment
    {"2.5", "&h10", "5", "\r\n\r\n"},                   // 6: hand-edited numbers, only line breaks
});

}  // namespace

TEST(NoteList, SortsByLevelRowColumnAndByAnyHeader) {
    const struct {
        NoteColumn column;
        bool descending;
        std::vector<int> rows;
    } cases[] = {
        // Level, then Y, then X: the town first; level 5 by row 7 (X 3 twice, table order), 16, 34.
        {NoteColumn::Level, false, {3, 2, 5, 6, 1, 4}},
        {NoteColumn::Level, true, {4, 2, 5, 6, 1, 3}},
        {NoteColumn::X, false, {6, 3, 2, 5, 1, 4}},
        {NoteColumn::Y, true, {1, 6, 2, 5, 4, 3}},
        // Folded texts: "" < "\r\n\r\n" < "inn" < "lever" < "secret door" < "secret door behind".
        {NoteColumn::Note, false, {5, 6, 3, 1, 2, 4}},
    };
    for (const auto& c : cases) {
        std::vector<NoteEntry> entries = NoteEntries(kNotes, AsciiCaseFold());
        SortNotes(entries, c.column, c.descending);
        EXPECT_EQ(Rows(entries), c.rows) << static_cast<int>(c.column) << " " << c.descending;
    }
}

TEST(NoteList, FiltersOnEveryWordAndALevel) {
    std::vector<NoteEntry> entries = NoteEntries(kNotes, AsciiCaseFold());
    const struct {
        const char* search;
        std::vector<int> rows;
    } cases[] = {
        {"", {1, 2, 3, 4, 5, 6}},
        {"secret", {2, 4}},
        {"SECRET door", {2, 4}},
        {"door lever", {4}},
        {"opens gate", {1}},  // a word on the second line
        {"L5", {1, 2, 5, 6}},
        {"l5 secret", {2}},
        {"level 12", {4}},
        {"Level5", {1, 2, 5, 6}},
        {"L0", {3}},
        {"  lever   L12 ", {4}},
        {"lev", {1, 4}},  // a word beginning with l is still a word
        {"level", {}},    // without a number, a word that no note holds
        {"L5x", {}},      // not a level, and no note holds it
        {"dragon", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rows(entries, FilterNotes(entries, ParseNoteQuery(c.search, AsciiCaseFold()))), c.rows)
            << '"' << c.search << '"';
    }
}

TEST(NoteList, FoldsCaseWithTheCodePagesTable) {
    CaseFold fold = AsciiCaseFold();
    fold[0xC9] = 0xE9;  // É -> é, as the system's table for Western European gives it
    AnnotationTable table = Table({{"1", "1", "1", "Caf\xC9"}, {"2", "2", "1", "caf\xE9"}, {"3", "3", "1", "cafe"}});
    std::vector<NoteEntry> entries = NoteEntries(table, fold);
    EXPECT_EQ(Rows(entries, FilterNotes(entries, ParseNoteQuery("CAF\xC9", fold))), (std::vector<int>{1, 2}));
}

TEST(NoteList, NearThePartyKeepsItsLevelNearestFirst) {
    std::vector<NoteEntry> entries = NoteEntries(kNotes, AsciiCaseFold());
    std::vector<int> all = FilterNotes(entries, {});
    // The party on level 5 at (3, 8): (3, 7) twice at distance 1, (2.5, 16), then (12, 34).
    EXPECT_EQ(Rows(entries, NearestNotes(entries, all, 5, 3, 8)), (std::vector<int>{2, 5, 6, 1}));
    EXPECT_EQ(Rows(entries, NearestNotes(entries, all, 9, 3, 8)), (std::vector<int>{}));
}

TEST(NoteList, TextsOfARow) {
    EXPECT_EQ(LevelText(0), "Town");
    EXPECT_EQ(LevelText(5), "5");
    EXPECT_EQ(CellText(-1), "-1");
    EXPECT_EQ(CellText(2.5L), "2.5");
    EXPECT_EQ(FirstLine("Lever on wall\r\nopens gate"), "Lever on wall");
    EXPECT_EQ(FirstLine("\r\n\r\n"), "");
    EXPECT_EQ(FirstLine(std::string(10000, 'x')).size(), 10000u);
}

TEST(NoteList, EveryByteOfTheCodePageSearchesAndSorts) {
    std::string all;
    for (int c = 1; c < 256; ++c) {
        all += static_cast<char>(c);
    }
    AnnotationTable table = Table({{"1", "1", "1", all}, {"1", "1", "1", std::string(10000, 'z')}});
    std::vector<NoteEntry> entries = NoteEntries(table, AsciiCaseFold());
    SortNotes(entries, NoteColumn::Note, false);
    EXPECT_EQ(Rows(entries), (std::vector<int>{1, 2}));
    EXPECT_EQ(Rows(entries, FilterNotes(entries, ParseNoteQuery("\x7F\x80\xFF", AsciiCaseFold()))),
              (std::vector<int>{}));  // not consecutive in the note
    EXPECT_EQ(Rows(entries, FilterNotes(entries, ParseNoteQuery("\xFD\xFE\xFF", AsciiCaseFold()))),
              (std::vector<int>{1}));
}
