#include "annotations/annotation_table.h"

#include <algorithm>
#include <climits>

#include "common/rounding.h"
#include "mapbase/map_grid.h"
#include "mapbase/number_text.h"

namespace {

constexpr int kSpareRows = 1000;

// A marker coordinate from a hand-edited number of any size: clamped to what a sprite call takes.
int PixelFromReal(long double value) {
    return static_cast<int>(std::clamp(value, static_cast<long double>(INT_MIN), static_cast<long double>(INT_MAX)));
}

}  // namespace

void AnnotationTable::Create(int lineCount) {
    rows_.assign(static_cast<size_t>(lineCount) + kSpareRows + 1, AnnotationRow{});
    count_ = lineCount;
}

// The count moves on only once the row exists: a table that could not grow keeps its count within
// its rows.
int AnnotationTable::AddNote(AnnotationRow note) {
    int row = count_ + 1;
    GrowTo(row);
    rows_[row] = std::move(note);
    count_ = row;
    return row;
}

void AnnotationTable::GrowTo(int rowLimit) {
    if (rowLimit > RowLimit()) {
        rows_.resize(static_cast<size_t>(rowLimit) + 1);
    }
}

bool AnnotationTable::HasNotes() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const AnnotationRow& row) { return row.InUse(); });
}

int AnnotationTable::FindNote(long double x, long double y, long double level) const {
    int found = 0;
    for (int i = 1; i <= count_; ++i) {  // AddNote keeps the count within the rows
        const AnnotationRow& row = rows_[i];
        // An empty row is no note: matching it would put a new note into a row that may have no
        // marker.
        if (row.InUse() && NumberFromText(row.x) == x && NumberFromText(row.y) == y &&
            NumberFromText(row.level) == level) {
            found = i;
        }
    }
    return found;
}

AnnotationTable MergeNotes(AnnotationTable file, const AnnotationTable& run) {
    for (int i = 1; i <= run.RowLimit(); ++i) {
        if (run.Row(i).InUse()) {
            file.AddNote(run.Row(i));
        }
    }
    file.GrowTo(run.RowLimit());
    return file;
}

MarkerPlace MarkerPlaceFor(const AnnotationRow& row, int level) {
    if (!row.InUse() || RoundHalfEven(NumberFromText(row.level)) != level) {
        return {false, 0, 0};
    }
    long double x = RoundHalfEven(NumberFromText(row.x));
    long double y = RoundHalfEven(NumberFromText(row.y));
    return {true, PixelFromReal(CellLeft(x)), PixelFromReal(MarkerTop(y))};
}
