#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "annotations/annotation_file.h"
#include "annotations/annotation_table.h"

// Allocations can be made to fail, as they do when memory runs out.
namespace {
bool failAllocations = false;
}  // namespace

void* operator new(std::size_t size) {
    void* block = failAllocations ? nullptr : std::malloc(size ? size : 1);
    if (!block) {
        throw std::bad_alloc();
    }
    return block;
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

constexpr char kHeader[] = "\"X-axis\",\"Y-axis\",\"Level\",\"Comments\"\r\n";

// The note of the file's own example: two comment lines make it cover two lines of the file.
const std::string kExample = std::string(kHeader) + "12,34,5,\"Lever on wall\r\nopens gate\"\r\n";

std::vector<std::string> Fields(std::string_view bytes, int count) {
    FieldReader reader(bytes);
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i) {
        fields.push_back(reader.Next());
    }
    return fields;
}

AnnotationRow Note(std::string x, std::string y, std::string level, std::string comments = "") {
    return {std::move(x), std::move(y), std::move(level), std::move(comments)};
}

}  // namespace

TEST(AnnotationFile, CountsEveryLineEnd) {
    const struct {
        const char* bytes;
        int lines;
    } cases[] = {
        {"", 0},
        {"a", 1},
        {"a\r\n", 1},
        {"a\r\nb", 2},
        {"\r\r\n\r\n", 3},        // empty lines count
        {"a\rb\r", 2},            // a CR alone ends a line
        {"a\nb\n", 2},            // so does an LF alone, as in a hand-edited file
        {"a\n\rb", 3},            // an LF before a CR is a line end of its own
        {"a\x1A\r\nb\x1A", 2},    // 0x1A is a byte like any other
        {"\"a\r\nb\",\"c\"", 2},  // a line break inside a quoted text counts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountLines(c.bytes), c.lines) << c.bytes;
    }
}

TEST(AnnotationFile, ReadsFieldsByTheFilesRules) {
    const struct {
        const char* bytes;
        std::vector<std::string> fields;
    } cases[] = {
        {"12,34\r\n5", {"12", "34", "5", ""}},
        // Blanks before the opening quote are skipped; inside, commas, blanks and line breaks stay.
        {"  \" a, b \r\nc \",x", {" a, b \r\nc ", "x", "", ""}},
        // After the closing quote blanks, tabs and LFs are skipped, then a comma or CR LF ends it.
        {"\"a\" \t\n\r\n\"b\"\n,c", {"a", "b", "c", ""}},
        // Any other byte after the closing quote begins the next field.
        {"\"a\"b,c", {"a", "b", "c", ""}},
        {"\"\",\"\"\r\n", {"", "", "", ""}},
        {"\"say \"\"hi\"\"\",\"\"\"\"", {"say \"hi\"", "\"", "", ""}},
        {"\"open to the end\r\n", {"open to the end\r\n", "", "", ""}},
        // A plain field loses its tabs and keeps its blanks and quotes; a line end ends it.
        {"a\tb c \"d\" ,e", {"ab c \"d\" ", "e", "", ""}},
        {"x\ry", {"x", "y", "", ""}},
        {"x\ny\r\n\nz", {"x", "y", "", "z"}},  // an LF alone too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fields(c.bytes, 4), c.fields) << c.bytes;
    }
}

TEST(AnnotationFile, LoadsRowsForEveryLineAfterTheHeader) {
    AnnotationTable table = TableFromFile(kExample);
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.RowLimit(), 1003);
    EXPECT_EQ(table.Row(1).x, "12");
    EXPECT_EQ(table.Row(1).y, "34");
    EXPECT_EQ(table.Row(1).level, "5");
    EXPECT_EQ(table.Row(1).comments, "Lever on wall\r\nopens gate");
    EXPECT_FALSE(table.Row(2).InUse());

    const struct {
        std::string bytes;
        int count;
    } empty[] = {{"", 0}, {kHeader, 1}};
    for (const auto& c : empty) {
        table = TableFromFile(c.bytes);
        EXPECT_EQ(table.Count(), c.count);
        EXPECT_EQ(table.RowLimit(), c.count + 1000);
        EXPECT_FALSE(table.Row(1).InUse());
    }

    // Lines ended by LF alone, and a comment holding 0x1A: every note is read.
    table = TableFromFile("\"X-axis\",\"Y-axis\",\"Level\",\"Comments\"\n1,2,3,\"a\x1A\"\n4,5,6,\"b\"\n");
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Row(1).comments, "a\x1A");
    EXPECT_EQ(table.Row(2).x, "4");
    EXPECT_EQ(table.Row(2).comments, "b");
}

// A file edited by hand reads as it looks, whatever its line ends.
TEST(AnnotationFile, ReadsLfLineEndsAsCrLf) {
    const std::string header = "\"X-axis\",\"Y-axis\",\"Level\",\"Comments\"";
    const struct {
        std::string bytes;
        std::vector<std::string> notes;  // each note in use as "x,y,level,comments"
    } cases[] = {
        {header + "\n1,2,3,note\n4,5,6,\"b\"\n", {"1,2,3,note", "4,5,6,b"}},
        {header + "\r\n1,2,3,note\n4,5,6,plain\r\n7,8,9,\"c\"\n", {"1,2,3,note", "4,5,6,plain", "7,8,9,c"}},
        // A quoted text keeps the LF inside it; a plain field after it still ends at the LF.
        {header + "\n1,2,3,\"two\nlines\"\n4,5,6,last\n", {"1,2,3,two\nlines", "4,5,6,last"}},
        {header + "\n1,2,3,no line end", {"1,2,3,no line end"}},
    };
    for (const auto& c : cases) {
        AnnotationTable table = TableFromFile(c.bytes);
        std::vector<std::string> notes;
        for (int i = 1; i <= table.RowLimit(); ++i) {
            const AnnotationRow& row = table.Row(i);
            if (row.InUse()) {
                notes.push_back(row.x + "," + row.y + "," + row.level + "," + row.comments);
            }
        }
        EXPECT_EQ(notes, c.notes) << c.bytes;
    }
}

TEST(AnnotationFile, WritesTheRowsInUseInOrderWithoutGaps) {
    AnnotationTable table;
    table.Create(0);
    table.AddNote(Note(" 12", " 34", " 5", "Lever on wall\r\nopens gate"));
    table.AddNote(Note("-1", " 0", " 0"));
    table.AddNote(Note("2.50", "007", "3", " a, \"b\" "));
    table.Row(2) = {};  // deleted
    table.AddNote(Note("-1", "-2", "1", "\""));
    // Numbers in every other form go through their value.
    table.AddNote(Note("-0", "+5", " \t3", "x"));
    table.AddNote(Note("123456789012345", "1234567890123456", "12abc", "y"));
    table.AddNote(Note("0", "00", "-007", "z"));

    EXPECT_EQ(FileFromTable(table), std::string(kHeader) +
                                        "12,34,5,\"Lever on wall\r\nopens gate\"\r\n"
                                        "2.5,7,3,\" a, \"\"b\"\" \"\r\n"
                                        "-1,-2,1,\"\"\"\"\r\n"
                                        "0,5,3,\"x\"\r\n"
                                        "123456789012345,1.23456789012346E+15,12,\"y\"\r\n"
                                        "0,0,-7,\"z\"\r\n");
}

TEST(AnnotationFile, WrittenFilesReadBackUnchanged) {
    const std::string files[] = {
        kHeader,
        kExample,
        std::string(kHeader) + "1,2,3,\"\"\r\n-4,5,6,\"  commas, \"\"quotes\"\" and\r\n\r\nlines  \"\r\n",
    };
    for (const std::string& file : files) {
        EXPECT_EQ(FileFromTable(TableFromFile(file)), file);
    }
}

// Texts are copied in runs of sixteen bytes: a quote is doubled wherever it lies in a run, and the
// buffer that a save keeps gives the same bytes when the next file is smaller or larger.
TEST(AnnotationFile, DoublesEveryQuoteWhereverItLiesInTheText) {
    AnnotationTable table;
    table.Create(0);
    std::string expected = kHeader;
    for (int length = 0; length <= 40; ++length) {
        for (int quote = -1; quote < length; ++quote) {
            std::string text(static_cast<size_t>(length), 'a');
            if (quote >= 0) {
                text[quote] = '"';
            }
            for (std::string kind : {text, std::string(static_cast<size_t>(length), '"')}) {
                table.AddNote(Note("1", "2", "3", kind));
                std::string doubled;
                for (char c : kind) {
                    doubled += c == '"' ? "\"\"" : std::string(1, c);
                }
                expected += "1,2,3,\"" + doubled + "\"\r\n";
            }
        }
    }
    EXPECT_EQ(FileFromTable(table), expected);
    AnnotationTable small;
    small.Create(0);
    small.AddNote(Note("4", "5", "6", "a \"b\""));
    std::vector<char> buffer;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(FileFromTable(table, buffer), expected);
        EXPECT_EQ(FileFromTable(small, buffer), std::string(kHeader) + "4,5,6,\"a \"\"b\"\"\"\r\n");
    }
}

// A save's temporary file is taken for notes only when it is whole: every cut of it is refused
// but those that end right after a line of the file's own, which hold whole notes.
TEST(AnnotationFile, TellsAWholeFileFromOneCutShort) {
    const std::string file = kExample + "1,2,3,\"a \"\"b\"\"\"\r\n";
    const size_t wholeCuts[] = {std::string(kHeader).size(), kExample.size(), file.size()};
    for (size_t length = 0; length <= file.size(); ++length) {
        bool whole = std::find(std::begin(wholeCuts), std::end(wholeCuts), length) != std::end(wholeCuts);
        EXPECT_EQ(IsWholeNotesFile(file.substr(0, length)), whole) << length;
    }
    EXPECT_FALSE(IsWholeNotesFile(file + std::string(512, '\0')));               // a crash left its size, not its bytes
    EXPECT_FALSE(IsWholeNotesFile(std::string(kHeader) + "12,34,5,Lever\r\n"));  // not our own writing
}

TEST(AnnotationTable, AMergeKeepsTheFilesNotesFirstAndEveryNoteOfTheRun) {
    AnnotationTable run;
    run.Create(0);
    run.AddNote(Note(" 1", " 1", " 1", "a"));
    run.AddNote(Note(" 2", " 2", " 2", "deleted"));
    run.AddNote(Note(" 3", " 3", " 3", "c"));
    run.Row(2) = {};
    for (int i = 0; i < 1500; ++i) {  // rows beyond those of a fresh table, all deleted but the last
        run.Row(run.AddNote(Note(" 4", " 4", " 4", std::to_string(i)))) = {};
    }
    run.Row(1503) = Note(" 4", " 4", " 4", "d");

    AnnotationTable merged = MergeNotes(TableFromFile(kExample), run);
    EXPECT_EQ(merged.Row(1).comments, "Lever on wall\r\nopens gate");  // where a load puts it
    EXPECT_FALSE(merged.Row(2).InUse());
    EXPECT_EQ(merged.Row(4).comments, "a");  // after the count, as a new note goes
    EXPECT_EQ(merged.Row(5).comments, "c");
    EXPECT_EQ(merged.Row(6).comments, "d");
    EXPECT_EQ(merged.Count(), 6);
    EXPECT_EQ(merged.RowLimit(), 1503);  // the run's markers up there still have rows
    EXPECT_EQ(FileFromTable(merged), kExample + "1,1,1,\"a\"\r\n3,3,3,\"c\"\r\n4,4,4,\"d\"\r\n");
}

TEST(AnnotationTable, NewNotesTakeTheRowAfterTheCountAndTheTableGrows) {
    AnnotationTable table = TableFromFile(kExample);
    EXPECT_EQ(table.AddNote(Note(" 1", " 1", " 1")), 4);  // row 2 stays empty: the count is 3
    EXPECT_EQ(table.Count(), 4);

    table.Create(0);
    for (int i = 1; i <= 1001; ++i) {
        ASSERT_EQ(table.AddNote(Note(std::to_string(i), "0", "0")), i);
    }
    EXPECT_EQ(table.RowLimit(), 1001);
    EXPECT_EQ(table.Row(1001).x, "1001");
    EXPECT_EQ(table.Row(1000).x, "1000");

    // A full table that cannot grow for want of memory keeps its count within its rows.
    AnnotationTable full;
    full.Create(0);
    for (int i = 1; i <= 1000; ++i) {
        full.AddNote(Note("0", "0", "0"));
    }
    bool threw = false;
    failAllocations = true;
    try {
        full.AddNote(Note("1", "2", "3"));
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    failAllocations = false;
    EXPECT_TRUE(threw);
    EXPECT_EQ(full.Count(), 1000);
    EXPECT_EQ(full.FindNote(1, 2, 3), 0);
}

TEST(AnnotationTable, FindsTheLastNoteOnTheCellOfTheLevel) {
    AnnotationTable table;
    table.Create(0);
    table.AddNote(Note("12", "34", "5", "first"));
    table.AddNote(Note(" 12", " 34", " 5", "second"));  // the read-outs' form means the same numbers
    table.AddNote(Note("12", "34", "6"));
    table.AddNote(Note("12.5", "34", "5"));
    table.AddNote(Note("-1", "-2", "0"));
    table.AddNote(Note("", "", ""));  // deleted

    EXPECT_EQ(table.FindNote(12, 34, 5), 2);
    EXPECT_EQ(table.FindNote(12, 34, 6), 3);
    EXPECT_EQ(table.FindNote(34, 12, 5), 0);
    EXPECT_EQ(table.FindNote(13, 34, 5), 0);  // a fractional cell never matches a click
    EXPECT_EQ(table.FindNote(-1, -2, 0), 5);
    EXPECT_EQ(table.FindNote(0, 0, 0), 0);  // an empty row is no note
}

TEST(AnnotationTable, PlacesMarkersOfTheLevelOnTheirCells) {
    const struct {
        AnnotationRow row;
        int level;
        MarkerPlace place;
    } cases[] = {
        {Note("12", "34", "5"), 5, {true, 156, 155}},
        {Note(" 1", " 1", " 5"), 5, {true, 2, 617}},  // one row below the arrow's 616
        {Note("12", "34", "5"), 6, {false, 0, 0}},
        {Note("0", "0", "0"), 0, {true, -12, 631}},
        {Note("-1", "46", "0"), 0, {true, -26, -13}},
        {Note("2.5", "3.5", "4.5"), 4, {true, 16, 575}},  // halves round to the even neighbour
        {Note("1.5", "0.49", "5.5"), 6, {true, 16, 631}},
        {Note("1E300", "-1E300", "1"), 1, {true, INT_MAX, INT_MAX}},
        {Note("", "", ""), 0, {false, 0, 0}},  // a deleted note has no marker, even in the town
    };
    for (const auto& c : cases) {
        MarkerPlace place = MarkerPlaceFor(c.row, c.level);
        EXPECT_EQ(place.visible, c.place.visible) << c.row.x << "," << c.row.y << "," << c.row.level;
        if (c.place.visible) {
            EXPECT_EQ(place.x, c.place.x) << c.row.x;
            EXPECT_EQ(place.y, c.place.y) << c.row.y;
        }
    }
}
