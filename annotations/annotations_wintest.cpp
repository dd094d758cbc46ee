/*
 * Windows tests run the annotation module end to end in a work folder. Each test gets a fresh Map
 * window with an image control that holds the template sprite, and the player, click and table
 * globals are cleared. It writes annotate.csv bytes, loads them, then saves, places markers or
 * drives the Annotation dialog through scripted steps. It then checks the file's bytes, the
 * table's rows and the marker sprites. Failures are made with a read-only attribute, a handle
 * opened with no sharing, or a directory where the temporary file goes.
 */
#include "annotations/annotations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/dib.h"
#include "common/win_handles.h"
#include "dialogs/dialog_layer.h"
#include "imagectrl/image_control.h"
#include "imagectrl/image_control_internal.h"  // where the markers are
#include "mapbase/map_state.h"
#include "mapbase/player_state.h"
#include "tools/testkit/dialog_checks.h"
#include "tools/testkit/ui_script.h"

namespace {

// Every written file begins with this header line, and an empty table is written as the header
// alone.
constexpr char kHeader[] = "\"X-axis\",\"Y-axis\",\"Level\",\"Comments\"\r\n";
// The comment spans two lines, so the file has three lines: the table's count is 3, and the note
// is in row 1 with row 2 empty.
const std::string kExample = std::string(kHeader) + "12,34,5,\"Lever on wall\r\nopens gate\"\r\n";
constexpr wchar_t kFile[] = L"annotate.csv";
constexpr wchar_t kTemporary[] = L"annotate.csv.tmp";

// The file is read in binary so that CR LF pairs reach the checks unchanged. A missing file gives
// an empty string.
std::string FileBytes() {
    std::ifstream file("annotate.csv", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Truncation makes the bytes given the whole file, whatever was there before.
void WriteFileBytes(const std::string& bytes) {
    std::ofstream("annotate.csv", std::ios::binary | std::ios::trunc) << bytes;
}

// Any attributes count, so a directory of that name exists too. A test checks this after removing
// the directory it made.
bool Exists(const wchar_t* name) {
    return GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES;
}

// The box at Exit when notes could not be saved.
constexpr wchar_t kUnsavedCaption[] = L"Notes not saved";
// The ids of the text and buttons of the box that SaveAnnotationsAtExit shows when changes could
// not be written.
constexpr int kUnsavedMessage = 3001, kTryAgain = 3002, kQuitWithoutSaving = 3004;

// Gives null when no sprite was cloned for the row. SetUp checks row 0 right after drawing the
// template sprite.
const SpriteObject* Marker(int row) {
    return Sprites().Find(MarkerSprite(row));
}

// Each byte is posted as WM_CHAR, so the edit box handles it in the dialog's own loop before the
// next step. The unsigned char cast keeps bytes above 0x7F from turning negative, and '\r' types
// Enter, which the comment box takes as a new line.
void Type(HWND dialog, int id, const std::string& text) {
    for (char c : text) {
        PostMessageW(GetDlgItem(dialog, id), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
}

// Posted rather than sent, so the step returns first and the click runs inside the dialog's loop.
void Click(HWND dialog, int id) {
    PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

class Annotations : public testing::Test {
protected:
    // Created once for the suite. Every test uses bare file names, so they all land in this
    // folder.
    static void SetUpTestSuite() {
        CreateDirectoryW(L"annotations_work", nullptr);
        SetCurrentDirectoryW(L"annotations_work");
        RegisterImageControlClass();
    }

    void SetUp() override {
        // The read-only attribute is cleared first because DeleteFileW refuses a read-only file,
        // and several tests leave one behind.
        for (const wchar_t* name : {kFile, kTemporary}) {
            SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(name);
        }
        mapWindow = CreateWindowExW(0, L"STATIC", L"Map", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 700, nullptr,
                                    nullptr, nullptr, nullptr);
        // The image control takes the id kImageControl, under which the module looks for it in the
        // Map window.
        image_ = CreateWindowExW(0, L"ZIMAGECTRL", L"", WS_CHILD | WS_VISIBLE, 20, 40, 700, 600, mapWindow,
                                 reinterpret_cast<HMENU>(kImageControl), nullptr, nullptr);
        ASSERT_TRUE(image_);
        // The annotation template sprite, as the Map window draws it.
        BitmapHandle bitmap = CreateTopDownDib(13, 13);
        // The template is drawn at 8000, 8000, and each clone made by a load starts at that same
        // parked place.
        ZD_DrawBitmapToCtrl(image_, 8000, 8000, bitmap.Get(), ZD_ColorARGB(255, 0), kAnnotationTemplateSprite, 1);
        ASSERT_TRUE(Marker(0));
        // These globals outlive a test, so each one starts from the town level, click cell 0, 0
        // and an empty table.
        playerState = {};
        clickX = clickY = 0;
        annotationTable = {};
    }

    void TearDown() override {
        // Destroying the window destroys its image control with every cloned marker, so the next
        // SetUp starts with none.
        DestroyWindow(mapWindow);  // and the image control with its sprites
    }

    // A fresh map and work folder, for a test that tries several cases.
    void Restart() {
        TearDown();
        SetUp();
    }

    void Load(const std::string& bytes) {
        WriteFileBytes(bytes);
        LoadAnnotations();
    }

    // Opens the dialog on a cell of a level, as a right-click on the map does, and runs the steps
    // one after another (tools/testkit/ui_script.h): the input a step posts is handled before the
    // next step runs. The last step ends the dialog.
    void RunDialog(float x, float y, int level, std::vector<std::function<void(HWND)>> script) {
        // The dialog reads the cell and level from these globals when it opens.
        clickX = x;
        clickY = y;
        playerState.level = level;
        std::vector<DialogStep> steps;
        for (auto& step : script) {
            // Each step runs only when given a dialog handle. Without one it runs nothing and
            // reports false.
            steps.push_back([step = std::move(step)](HWND dialog) {
                if (dialog) {
                    step(dialog);
                }
                return dialog != nullptr;
            });
        }
        // The last callback gets the dialog and sends it IDCANCEL.
        RunWithDialogSteps([this] { ShowAnnotationDialog(image_); }, L"Annotation", std::move(steps),
                           [](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    }

    HWND image_ = nullptr;
};

}  // namespace

TEST_F(Annotations, LoadsTheFileAndClonesAParkedMarkerPerRowRead) {
    Load(kExample);
    EXPECT_EQ(annotationTable.Count(), 3);
    EXPECT_EQ(annotationTable.RowLimit(), 1003);
    EXPECT_EQ(annotationTable.Row(1).comments, "Lever on wall\r\nopens gate");
    // Markers are cloned one per file line after the header: two here, none for row 3, though the
    // count is 3.
    for (int row : {1, 2}) {  // row 2 is empty, but a line of the file stands for it
        ASSERT_TRUE(Marker(row)) << row;
        EXPECT_EQ(Marker(row)->x, 8000);
        EXPECT_EQ(Marker(row)->y, 8000);
    }
    EXPECT_FALSE(Marker(3));
}

TEST_F(Annotations, LoadsNoNotesFromAMissingOrLockedFile) {
    // Restart comes first in each round, so markers from the last load cannot pass this check.
    for (bool locked : {false, true}) {
        Restart();  // forgets the markers of the last load
        FileHandle holder;
        if (locked) {
            WriteFileBytes(kExample);
            // Share mode 0 stops LoadAnnotations from opening the file while this handle lives.
            holder.Reset(CreateFileW(kFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(holder);
        }
        LoadAnnotations();
        EXPECT_EQ(annotationTable.Count(), 0) << locked;
        // 1000 rows is the size of a fresh table with a count of 0.
        EXPECT_EQ(annotationTable.RowLimit(), 1000) << locked;
        EXPECT_FALSE(Marker(1)) << locked;
    }
}

TEST_F(Annotations, SaveReplacesTheWholeFile) {
    // With no file, the save must create annotate.csv and write the readout-form numbers " 12" as
    // "12".
    LoadAnnotations();  // no file yet
    annotationTable.AddNote({" 12", " 34", " 5", "Lever on wall\r\nopens gate"});
    SaveAnnotations();
    EXPECT_EQ(FileBytes(), kExample);

    Load(kExample + "1,2,3,\"a long note that the next save drops\"\r\n");
    // Row 2 is the second record, the long note, even though row 2 of kExample is empty. Dropping
    // it makes the new file shorter than the old one.
    annotationTable.Row(2) = {};  // rows are numbered by record, not by line
    SaveAnnotations();
    EXPECT_EQ(FileBytes(), kExample);  // the file ends right after the last note
    EXPECT_FALSE(Exists(kTemporary));
}

TEST_F(Annotations, AFailedSaveLeavesTheFileAsItWas) {
    enum Obstacle { kReadOnly, kHeldOpen, kTemporaryBlocked };
    for (Obstacle obstacle : {kReadOnly, kHeldOpen, kTemporaryBlocked}) {
        Restart();
        Load(kExample);
        FileHandle holder;
        switch (obstacle) {
            // Setting the attribute makes the save fail on purpose, so the check below proves the
            // file is left as it was.
            case kReadOnly:  // the player's choice, kept even where the system would let it be replaced
                SetFileAttributesW(kFile, FILE_ATTRIBUTE_READONLY);
                break;
            case kHeldOpen:
                holder.Reset(CreateFileW(kFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
                ASSERT_TRUE(holder);
                break;
            case kTemporaryBlocked:
                // A directory under the temporary file's name stops the save from writing the
                // temporary file.
                ASSERT_TRUE(CreateDirectoryW(kTemporary, nullptr));
                break;
        }
        annotationTable.AddNote({" 1", " 2", " 3", "new"});
        SaveAnnotations();
        // The holder is closed before reading, since it was opened with no sharing.
        holder.Reset();
        EXPECT_EQ(FileBytes(), kExample) << obstacle;
        if (obstacle == kTemporaryBlocked) {
            // The directory is removed here so the check below looks only for a temporary file
            // left by the save.
            RemoveDirectoryW(kTemporary);
        }
        EXPECT_FALSE(Exists(kTemporary)) << obstacle;

        // The table kept the note; the next save that succeeds writes it.
        SetFileAttributesW(kFile, FILE_ATTRIBUTE_NORMAL);
        SaveAnnotations();
        // This second save writes the note the failed one kept, after kExample's note.
        EXPECT_EQ(FileBytes(), kExample + "1,2,3,\"new\"\r\n") << obstacle;
    }
}

TEST_F(Annotations, PlacesTheMarkersOfTheCurrentLevelOnly) {
    Load(std::string(kHeader) +
         "12,34,5,\"\"\r\n"
         "2.5,3.5,5,\"rounds to cell 2, 4\"\r\n"
         "1,1,6,\"\"\r\n"
         "0,0,0,\"deleted below\"\r\n");
    annotationTable.Row(4) = {};
    const struct {
        int level;
        std::vector<bool> visible;  // rows 1 to 4
    } cases[] = {{5, {true, true, false, false}}, {6, {false, false, true, false}}, {0, {false, false, false, false}}};
    for (const auto& c : cases) {
        playerState.level = c.level;
        PlaceMarkers();
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(Marker(row)->visible, c.visible[row - 1]) << c.level << " row " << row;
        }
    }
    // A hidden marker keeps the place it was last given.
    EXPECT_EQ(Marker(1)->x, 156);
    EXPECT_EQ(Marker(1)->y, 155);
    EXPECT_EQ(Marker(2)->x, 16);
    EXPECT_EQ(Marker(2)->y, 575);
    EXPECT_EQ(Marker(3)->x, 2);
    EXPECT_EQ(Marker(3)->y, 617);
}

TEST_F(Annotations, BuildsTheDialogOverTheMap) {
    RunDialog(12, 34, 5, {[this](HWND dialog) {
                  // WS_CLIPSIBLINGS is masked out, and the rest of the style must match exactly.
                  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)) & ~WS_CLIPSIBLINGS,
                            0x80C000D4u | WS_VISIBLE);
                  ExpectDialogPlacement(dialog, image_, {129, 158, 150, 155});
                  const ExpectedControl controls[] = {
                      {2000, L"Edit", "", {5, 30, 140, 100}, 0x50211084, 0x200},
                      {2001, L"Button", "&Save", {5, 135, 40, 15}, 0x50010000, 0},
                      {2002, L"Button", "&Delete", {55, 135, 40, 15}, 0x50010000, 0},
                      {2003, L"Button", "&Cancel", {105, 135, 40, 15}, 0x50010000, 0},
                      {2004, L"Static", "Horizontal", {5, 5, 35, 10}, 0x50000000, 0},
                      {2005, L"Edit", " 12", {5, 15, 35, 13}, 0x58010080, 0x200},
                      {2006, L"Static", "Vertical", {55, 5, 35, 10}, 0x50000000, 0},
                      {2007, L"Edit", " 34", {55, 15, 35, 13}, 0x58010080, 0x200},
                      {2008, L"Static", "Level", {105, 5, 35, 10}, 0x50000000, 0},
                      {2009, L"Edit", " 5", {105, 15, 35, 13}, 0x58010080, 0x200},
                  };
                  // Walking the children in order checks both the creation order and each control.
                  // The null check after the loop rules out any extra child.
                  HWND control = GetWindow(dialog, GW_CHILD);  // children in creation order
                  for (const ExpectedControl& c : controls) {
                      ExpectControl(dialog, control, c);
                      if (!control) {
                          break;
                      }
                      control = GetWindow(control, GW_HWNDNEXT);
                  }
                  EXPECT_FALSE(control);
                  EndDialogWindow(dialog, 0);
              }});
}

// Each way types first, so a change left in the comment box must still not reach the table or the
// file.
TEST_F(Annotations, CancelAndEscChangeNothing) {
    Load(kExample);
    enum Way { kEscInCommentBox, kEscOnButton, kCancelClick };
    for (Way way : {kEscInCommentBox, kEscOnButton, kCancelClick}) {
        RunDialog(12, 34, 5, {[way](HWND dialog) {
                      Type(dialog, kCommentBox, "changed");
                      switch (way) {
                          case kEscInCommentBox:
                              PostMessageW(GetDlgItem(dialog, kCommentBox), WM_KEYDOWN, VK_ESCAPE, 1);
                              break;
                          case kEscOnButton:
                              PostMessageW(GetDlgItem(dialog, kSaveButton), WM_KEYDOWN, VK_ESCAPE, 1);
                              break;
                          case kCancelClick:
                              Click(dialog, kCancelButton);
                              break;
                      }
                  }});
        // The failure check is repeated on every pass, so a failure in one way is named by its
        // value.
        EXPECT_FALSE(HasFailure()) << way;
        EXPECT_EQ(annotationTable.Count(), 3) << way;
        EXPECT_EQ(annotationTable.Row(1).comments, "Lever on wall\r\nopens gate") << way;
        EXPECT_EQ(FileBytes(), kExample) << way;
    }
}

TEST_F(Annotations, SaveChangesTheLastNoteOfTheCellInItsRow) {
    Load(std::string(kHeader) +
         "12,34,5,\"first\"\r\n"
         "12,34,5,\"Lever on wall\r\nopens gate\"\r\n"
         "12,34,6,\"other level\"\r\n");
    // Two notes lie on 12, 34, 5. The dialog shows the later one, in row 2, and a save must write
    // into that row.
    RunDialog(12, 34, 5,
              {[](HWND dialog) {
                   EXPECT_EQ(GetControlText(dialog, kCommentBox), "Lever on wall\r\nopens gate");
                   SetControlText(dialog, kCommentBox, "");
                   Type(dialog, kCommentBox, "Lever\ropens \"the\" gate");  // Enter is a new line
               },
               [](HWND dialog) { Click(dialog, kSaveButton); }});
    // The count stays 5: header, one line, two lines, one line, and the new text again takes two
    // lines.
    EXPECT_EQ(annotationTable.Count(), 5);  // the note's two lines count
    const AnnotationRow& row = annotationTable.Row(2);
    // The saved row takes the numbers in the readouts' form, with a blank before each non-negative
    // number.
    EXPECT_EQ(row.x, " 12");
    EXPECT_EQ(row.y, " 34");
    EXPECT_EQ(row.level, " 5");
    EXPECT_EQ(row.comments, "Lever\r\nopens \"the\" gate");
    // Saving into an existing row leaves its parked marker unplaced and clones no new marker.
    EXPECT_EQ(Marker(2)->x, 8000);  // its marker is not touched
    EXPECT_FALSE(Marker(6));
    EXPECT_EQ(FileBytes(), std::string(kHeader) +
                               "12,34,5,\"first\"\r\n"
                               "12,34,5,\"Lever\r\nopens \"\"the\"\" gate\"\r\n"
                               "12,34,6,\"other level\"\r\n");
}

TEST_F(Annotations, SaveOnACellWithoutANoteAddsOneWithItsMarker) {
    Load(kExample);
    // Opening and cancelling on an existing note leaves the count at 3, so the new note below
    // still goes to row 4.
    RunDialog(12, 34, 5, {[](HWND dialog) { Click(dialog, kCancelButton); }});  // the note found stays as it is
    RunDialog(-1, 7, 5,
              {[](HWND dialog) {
                   EXPECT_EQ(GetControlText(dialog, kCellXReadout), "-1");
                   EXPECT_EQ(GetControlText(dialog, kCommentBox), "");
                   Type(dialog, kCommentBox, "Trap");
               },
               [](HWND dialog) { Click(dialog, kSaveButton); }});
    EXPECT_EQ(annotationTable.Count(), 4);
    EXPECT_EQ(annotationTable.Row(4).x, "-1");
    EXPECT_EQ(annotationTable.Row(4).y, " 7");
    EXPECT_EQ(annotationTable.Row(4).comments, "Trap");
    ASSERT_TRUE(Marker(4));
    EXPECT_TRUE(Marker(4)->visible);
    // Cell -1, 7 gives 14 × −1 − 12 = −26 and 631 − 98 = 533.
    EXPECT_EQ(Marker(4)->x, -26);
    EXPECT_EQ(Marker(4)->y, 533);
    EXPECT_EQ(Marker(1)->x, 156);  // all markers were placed
    EXPECT_FALSE(Marker(2)->visible);

    // In the town, on cell 0, 0, with an empty comment: still a new note, not the empty row 2.
    RunDialog(0, 0, 0, {[](HWND dialog) {
                  EXPECT_EQ(GetControlText(dialog, kCellLevelReadout), " 0");
                  Click(dialog, kSaveButton);
              }});
    EXPECT_EQ(annotationTable.Count(), 5);
    EXPECT_TRUE(Marker(5)->visible);
    EXPECT_EQ(FileBytes(), kExample + "-1,7,5,\"Trap\"\r\n0,0,0,\"\"\r\n");
}

TEST_F(Annotations, DeleteEmptiesTheRowAndRewritesTheFileEvenWithoutANote) {
    // A hand-edited file: LF line ends and numbers in other forms.
    Load(std::string(kHeader) + "007,34,5,\"first\"\n2,3,5.0,\"second\"\n");
    RunDialog(9, 9, 5, {[](HWND dialog) { Click(dialog, kDeleteButton); }});
    EXPECT_EQ(FileBytes(), std::string(kHeader) + "7,34,5,\"first\"\r\n2,3,5,\"second\"\r\n");
    EXPECT_TRUE(Marker(1)->visible);  // the markers were placed

    // Cell 7 matches "007" by value, so the dialog finds row 1.
    RunDialog(7, 34, 5, {[](HWND dialog) {
                  EXPECT_EQ(GetControlText(dialog, kCommentBox), "first");
                  Click(dialog, kDeleteButton);
              }});
    EXPECT_FALSE(annotationTable.Row(1).InUse());
    EXPECT_FALSE(Marker(1)->visible);
    EXPECT_EQ(FileBytes(), std::string(kHeader) + "2,3,5,\"second\"\r\n");
}

TEST_F(Annotations, TheCommentBoxOpensWithTheCaretAtTheEndOfTheNote) {
    Load(kExample);
    RunDialog(12, 34, 5,
              {[](HWND dialog) {
                   HWND box = GetDlgItem(dialog, kCommentBox);
                   DWORD start = 0, end = 0;
                   SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                   EXPECT_EQ(GetFocus(), box);
                   // 25 bytes: 13 for "Lever on wall", 2 for CR LF, 10 for "opens gate".
                   EXPECT_EQ(start, 25u);  // "Lever on wall\r\nopens gate"
                   EXPECT_EQ(end, 25u);
                   Type(dialog, kCommentBox, "!");
               },
               [](HWND dialog) { Click(dialog, kSaveButton); }});
    EXPECT_EQ(annotationTable.Row(1).comments, "Lever on wall\r\nopens gate!");  // added to, not replaced
}

// annotate.csv held by another program at start: no notes for now, and the file is not replaced
// until it has been read; then its notes come first, the run's follow, and each marker is on its note.
TEST_F(Annotations, AFileThatCouldNotBeReadIsNeverReplacedAndItsNotesComeFirst) {
    WriteFileBytes(kExample);
    // The handle is opened with no sharing, so the load cannot read the file. Then neither retries
    // nor saves may replace the file until it has been read.
    FileHandle holder(CreateFileW(kFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    LoadAnnotations();
    EXPECT_EQ(annotationTable.Count(), 0);
    RunDialog(
        -1, 7, 5,
        {[](HWND dialog) { Type(dialog, kCommentBox, "Trap"); }, [](HWND dialog) { Click(dialog, kSaveButton); }});
    // Twenty ticks cover several retry attempts, yet none of them may read or replace the held
    // file.
    for (int tick = 0; tick < 20; ++tick) {
        RetryAnnotationSave();
    }
    EXPECT_EQ(annotationTable.Row(1).comments, "Trap");
    EXPECT_TRUE(Marker(1)->visible);
    holder.Reset();
    // The note saved during the run reached only the table, because the file was never replaced.
    EXPECT_EQ(FileBytes(), kExample);

    // Readable now, but a dialog is open that may save into the row it found: the read waits.
    RunDialog(12, 34, 5, {[](HWND dialog) {
                  // The file is readable now, but the read waits because it would renumber the
                  // rows while the dialog may save into the row it found.
                  for (int tick = 0; tick < 20; ++tick) {
                      RetryAnnotationSave();
                  }
                  EXPECT_EQ(annotationTable.Count(), 1);
                  Click(dialog, kCancelButton);
              }});
    // Retries come every 8 ticks at most, so at most 10 ticks pass before the table changes.
    for (int tick = 0; tick < 10 && annotationTable.Count() == 1; ++tick) {
        RetryAnnotationSave();
    }
    EXPECT_EQ(FileBytes(), kExample + "-1,7,5,\"Trap\"\r\n");
    // The file's note takes row 1, where a load puts it. The run's note moves to row 4, after the
    // count of 3.
    EXPECT_EQ(annotationTable.Row(1).comments, "Lever on wall\r\nopens gate");
    EXPECT_EQ(annotationTable.Row(4).comments, "Trap");
    // Marker 1 moved from the run's note to the file's note at 12, 34.
    EXPECT_EQ(Marker(1)->x, 156);  // the file's note, where the run's note was shown before
    EXPECT_EQ(Marker(1)->y, 155);
    EXPECT_FALSE(Marker(2)->visible);
    // The file has two lines after the header, so no marker was cloned for row 3.
    EXPECT_FALSE(Marker(3));
    EXPECT_TRUE(Marker(4)->visible);
    EXPECT_EQ(Marker(4)->x, -26);
    EXPECT_EQ(Marker(4)->y, 533);
}

// annotate.csv.tmp is what a save writes before it replaces annotate.csv. Left behind by a crash or
// made read-only, it never blocks a save; its notes are taken only when annotate.csv is missing and
// it is whole.
TEST_F(Annotations, ATemporaryFileNeverBlocksASaveAndStandsInOnlyWholeForAMissingFile) {
    const std::string whole = std::string(kHeader) + "7,7,7,\"from the temporary file\"\r\n";
    // Cutting off the last 8 bytes ends the temporary file inside its note, so it is not whole.
    const std::string cut = whole.substr(0, whole.size() - 8);
    const struct {
        bool file;
        std::string temporary;
        std::string loaded;  // what the notes are then
    } cases[] = {
        {true, whole, kExample},
        {true, cut, kExample},
        {false, whole, whole},
        {false, cut, kHeader},
    };
    for (const auto& c : cases) {
        Restart();
        if (c.file) {
            WriteFileBytes(kExample);
        }
        std::ofstream("annotate.csv.tmp", std::ios::binary) << c.temporary;
        // The read-only attribute checks that a save replaces or removes the temporary file all
        // the same.
        SetFileAttributesW(kTemporary, FILE_ATTRIBUTE_READONLY);
        LoadAnnotations();
        annotationTable.AddNote({" 1", " 2", " 3", "new"});
        SaveAnnotations();
        EXPECT_EQ(FileBytes(), c.loaded + "1,2,3,\"new\"\r\n") << c.file << " " << c.temporary.size();
        EXPECT_FALSE(Exists(kTemporary));
        // The read-only attribute of the temporary file must not carry over to the file that
        // replaces annotate.csv.
        EXPECT_FALSE(GetFileAttributesW(kFile) & FILE_ATTRIBUTE_READONLY);
    }
}

TEST_F(Annotations, AtExitAChangeThatCannotBeSavedIsNeverDroppedUnasked) {
    Load(kExample);
    FileHandle holder(CreateFileW(kFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    // The last callback clicks Quit without saving on a box still open, so a failing script cannot
    // leave the exit hanging.
    auto exit = [](std::vector<DialogStep> steps) {
        RunWithDialogSteps(SaveAnnotationsAtExit, kUnsavedCaption, std::move(steps),
                           [](HWND box) { Click(box, kQuitWithoutSaving); });
    };
    // No change is waiting, so no box may show, even though the file is held.
    exit({});  // nothing changed: no box, though the file is held

    annotationTable.AddNote({" 1", " 2", " 3", "new"});
    // This save fails because of the holder, which leaves the change waiting for the exit.
    SaveAnnotations();
    HWND first = nullptr;
    exit({[&](HWND box) {
              if (!box) {
                  return false;
              }
              EXPECT_EQ(
                  GetControlText(box, kUnsavedMessage)
                      .rfind("Your notes could not be saved to annotate.csv: the file is open in another program.", 0),
                  0u)
                  << GetControlText(box, kUnsavedMessage);
              // Esc comes as IDCANCEL and must leave the box open. The next step, after a pause,
              // finds the same box.
              PostMessageW(box, WM_COMMAND, IDCANCEL, 0);  // Esc does not leave
              first = box;
              return true;
          },
          [pause = Pause(200)](HWND) { return pause(); },
          [&](HWND box) {
              EXPECT_EQ(box, first);
              // Try Again fails while the holder lives, so this box ends and a new one must take
              // its place.
              Click(box, kTryAgain);  // still held: asked again
              return true;
          },
          [&](HWND box) {
              // The step waits until a box other than the first one is shown.
              if (!box || box == first) {
                  return false;
              }
              // Releasing the holder before Try Again lets the retry write the file.
              holder.Reset();
              Click(box, kTryAgain);
              return true;
          }});
    EXPECT_EQ(FileBytes(), kExample + "1,2,3,\"new\"\r\n");

    annotationTable.AddNote({" 4", " 5", " 6", "dropped"});
    // Held again, the file refuses the save just below, so the change to "dropped" waits for the
    // exit.
    holder.Reset(CreateFileW(kFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    SaveAnnotations();
    exit({[](HWND box) {
        if (box) {
            Click(box, kQuitWithoutSaving);
        }
        return box != nullptr;
    }});
    holder.Reset();
    // Quit without saving drops the change, and the file keeps the notes of the earlier successful
    // save.
    EXPECT_EQ(FileBytes(), kExample + "1,2,3,\"new\"\r\n");
}
