// annotate.csv through the table and back. Any bytes read as a file and written again give a file
// that writes itself unchanged (the second write equals the first) and holds the same notes; and
// any notes a player can make, written and read back, are the same notes. All in time linear in
// the length.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "annotations/annotation_file.h"
#include "annotations/annotation_table.h"
#include "common/fuzz_check.h"
#include "mapbase/number_text.h"

namespace {

// A note as the file keeps it: its numbers as the file writes them, its comment as it is.
struct Note {
    std::string x, y, level, comments;
    bool operator==(const Note&) const = default;
};

std::string Written(const std::string& number) {
    return TextFromNumber(NumberFromText(number), kNumberDigits);
}

std::vector<Note> NotesOf(const AnnotationTable& table) {
    std::vector<Note> notes;
    for (int row = 1; row <= table.RowLimit(); ++row) {
        const AnnotationRow& r = table.Row(row);
        if (r.InUse()) {
            notes.push_back({Written(r.x), Written(r.y), Written(r.level), r.comments});
        }
    }
    return notes;
}

// Any bytes as annotate.csv.
void CheckFileRoundTrip(const std::string& bytes) {
    std::string first, second;
    AnnotationTable read, reread;
    CheckLinearTime(bytes.size(), [&] {
        read = TableFromFile(bytes);
        first = FileFromTable(read);
        reread = TableFromFile(first);
        second = FileFromTable(reread);
    });
    FUZZ_CHECK(second == first);
    FUZZ_CHECK(NotesOf(reread) == NotesOf(read));
}

// Notes as the Annotation dialog makes them: the read-outs' numbers (or any text a hand-edited
// file gave) and any comment; some deleted again.
void CheckNotesRoundTrip(FuzzedDataProvider& input) {
    AnnotationTable table;
    table.Create(input.ConsumeIntegralInRange(0, 50));
    while (input.remaining_bytes() > 0) {
        if (input.ConsumeBool() && table.Count() > 0) {
            table.Row(input.ConsumeIntegralInRange(1, table.Count())) = {};
            continue;
        }
        AnnotationRow row;
        row.x = input.ConsumeRandomLengthString(24);
        row.y = input.ConsumeRandomLengthString(24);
        row.level = input.ConsumeRandomLengthString(24);
        row.comments = input.ConsumeRandomLengthString(4096);
        table.AddNote(row);
    }
    const std::string file = FileFromTable(table);
    FUZZ_CHECK(NotesOf(TableFromFile(file)) == NotesOf(table));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckFileRoundTrip(Repeated(data, size));
    FuzzedDataProvider input(data, size);
    CheckNotesRoundTrip(input);
    return 0;
}
