// The annotations: the user's notes on map cells, their file annotate.csv in the current
// directory, the Annotation dialog that edits them and their markers on the map.
#pragma once

#include <windows.h>

#include "annotations/annotation_table.h"

// The notes of the run. Empty until LoadAnnotations creates it; never reloaded.
extern AnnotationTable annotationTable;

// Control ids of the Annotation dialog.
enum AnnotationControl {
    kCommentBox = 2000,
    kSaveButton = 2001,
    kDeleteButton = 2002,
    kCancelButton = 2003,
    kHorizontalCaption = 2004,
    kCellXReadout = 2005,
    kVerticalCaption = 2006,
    kCellYReadout = 2007,
    kLevelCaption = 2008,
    kCellLevelReadout = 2009,
};

// Reads annotate.csv into a new table and clones a parked marker sprite for each row read. Call
// once, after the annotation template sprite exists. A missing file gives no notes, unless a whole
// annotate.csv.tmp is left by a save that a crash cut short: that becomes the notes file. A file
// that cannot be read whole gives no notes for now and is never replaced: RetryAnnotationSave and
// every save read it again.
void LoadAnnotations();

// The table has changed: rewrites annotate.csv from it. The new file replaces the old one whole, so
// a save that fails at any point leaves the old file as it was; the change waits for the next try.
// When the file could not be read so far, it is read first: its notes come first, then this run's.
void SaveAnnotations();

// Called on every poll tick: now and then (after 1, 2, 4, then every 8 ticks) tries again what
// waits, a save that failed or a file that could not be read. A read that renumbers the rows
// waits while the Annotation dialog is open.
void RetryAnnotationSave();

// Called at Exit, after the Map window has gone: one more try to save the changes that wait. If
// they still cannot be written, a box says why and offers to try again, to save the notes to another
// file, or to quit without them. Shows nothing when no change would be lost.
void SaveAnnotationsAtExit();

// Shows the markers of the level on show on their cells, hides all others, and repaints the Map
// window's image control.
void PlaceMarkers();

// Runs the Annotation dialog for the click cell on the level on show, or, given a row, for that
// row's note wherever it lies; returns when it has ended.
void ShowAnnotationDialog(HWND owner, int row = 0);

// Empties the row (none for 0), saves and places the markers: the Annotation dialog's Delete.
void DeleteNote(int row);

// Goes up by one with every change of the table: each save and each late read of the file.
unsigned NotesVersion();

// The Annotation dialog is open, and may save into the row it found.
bool AnnotationDialogIsOpen();
