// The Notes window. With KOR.exe as a player has it: Ctrl+F opens it, it lists every note, typing
// narrows the list, and Edit, Delete and the Annotation dialog change the file and the list alike.
// With the real Map window in this process: going to a note shows its level centred on its cell,
// a level without a picture says so, "Near the party" follows the party, and notes of every odd
// kind list and show.
#include "noteswindow/notes_window.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

#include "annotations/annotations.h"
#include "imagectrl/image_control_internal.h"
#include "imagectrl/view_geometry.h"
#include "mapbase/map_grid.h"
#include "mapview/map_view.h"
#include "mapview/map_window_fixture.h"

namespace {

constexpr char kHeader[] = "\"X-axis\",\"Y-axis\",\"Level\",\"Comments\"\r\n";

LRESULT ListedCount(HWND notes) {
    return SendMessageW(GetDlgItem(notes, kNotesList), LVM_GETITEMCOUNT, 0, 0);
}

// Typing into the search box, as far as the window can tell.
void Search(HWND notes, const wchar_t* text) {
    SendMessageW(GetDlgItem(notes, kNotesSearchBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Ctrl+F from the keyboard, with the Map window in front.
void PressCtrlF(KorSession& kor) {
    WaitUntil([&] {
        if (GetForegroundWindow() != kor.MapWindow()) {
            SetForegroundWindow(kor.MapWindow());
        }
        return GetForegroundWindow() == kor.MapWindow();
    });
    INPUT keys[4] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
    }
    keys[0].ki.wVk = keys[3].ki.wVk = VK_CONTROL;
    keys[1].ki.wVk = keys[2].ki.wVk = 'F';
    keys[2].ki.dwFlags = keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, keys, sizeof(INPUT));
}

class NotesWindowOfKor : public testing::Test {
protected:
    NotesWindowOfKor() {
        folder_.AddDemoFile(L"Levels\\town.jpg");
        folder_.WriteBytes(L"annotate.csv", std::string(kHeader) +
                                                "3,4,5,\"Secret door\r\nbehind the tapestry\"\r\n"
                                                "8,9,5,\"Lever\"\r\n"
                                                "1,2,0,\"Inn: the door to the cellar\"\r\n"
                                                "6,6,2,\"Pit\"\r\n");
    }
    TempFolder folder_;
};

}  // namespace

TEST_F(NotesWindowOfKor, ListsFiltersAndFollowsEveryChangeToTheNotes) {
    KorSession kor(folder_.Path());
    ASSERT_TRUE(kor.MapWindow());
    PressCtrlF(kor);
    HWND notes = WaitForWindow(kor.Process().Id(), L"Notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(ListedCount(notes), 4);
    EXPECT_EQ(ControlTextOf(GetDlgItem(notes, kNotesCount)), "4 of 4 notes");

    const struct {
        const wchar_t* search;
        LRESULT listed;
    } searches[] = {{L"door", 2}, {L"DOOR tapestry", 1}, {L"L5", 2}, {L"level 5 lever", 1}, {L"dragon", 0}, {L"", 4}};
    for (const auto& s : searches) {
        Search(notes, s.search);
        EXPECT_EQ(ListedCount(notes), s.listed) << s.search;
    }

    // A note saved in the Annotation dialog shows up in the open list.
    std::string line = kor.SaveNote("Fountain");
    ASSERT_FALSE(line.empty());
    EXPECT_TRUE(kor.WaitWhileRunning([&] { return ListedCount(notes) == 5; }));

    // Edit, on the one note the search leaves (it is selected), through the Annotation dialog.
    Search(notes, L"pit");
    PostMessageW(GetDlgItem(notes, kNotesEditButton), BM_CLICK, 0, 0);
    HWND dialog = WaitForWindow(kor.Process().Id(), L"Annotation");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ControlTextOf(GetDlgItem(dialog, kCellLevelReadout)), " 2") << "the note's own level";
    EXPECT_EQ(ControlTextOf(GetDlgItem(dialog, kCommentBox)), "Pit");
    SendMessageW(GetDlgItem(dialog, kCommentBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Pit, jump it"));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kSaveButton, BN_CLICKED), 0);
    EXPECT_TRUE(kor.WaitWhileRunning(
        [&] { return folder_.ReadBytes(L"annotate.csv").find("6,6,2,\"Pit, jump it\"\r\n") != std::string::npos; }));

    // Delete, after the question.
    Search(notes, L"lever");
    PostMessageW(GetDlgItem(notes, kNotesDeleteButton), BM_CLICK, 0, 0);
    HWND question = WaitForWindow(kor.Process().Id(), L"Delete note");
    ASSERT_TRUE(question);
    PostMessageW(question, WM_COMMAND, IDYES, 0);
    EXPECT_TRUE(kor.WaitWhileRunning([&] { return ListedCount(notes) == 0; }));
    std::string file = folder_.ReadBytes(L"annotate.csv");
    EXPECT_EQ(file.find("Lever"), std::string::npos);
    EXPECT_NE(file.find(line), std::string::npos);

    // Ctrl+F once more brings the open window to the front rather than a second one.
    PressCtrlF(kor);
    EXPECT_TRUE(kor.WaitWhileRunning([&] { return GetForegroundWindow() == notes; }));
    kor.Exit();
    EXPECT_EQ(kor.Process().WaitForExit(), 0u);
}

namespace {

std::wstring ItemText(HWND notes, int item, int column) {
    wchar_t text[512] = {};
    LVITEMW request{};
    request.iSubItem = column;
    request.pszText = text;
    request.cchTextMax = 512;
    SendMessageW(GetDlgItem(notes, kNotesList), LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&request));
    return text;
}

// The middle of cell (x, y) in the middle of the image control.
bool CellCentred(long double x, long double y) {
    ViewGeometry view = ImageView();
    double cellX = (CellLeft(x) + kCellSize / 2.0) * view.zoom - view.x.scroll + view.x.offset;
    double cellY = (CellTop(y) + kCellSize / 2.0) * view.zoom - view.y.scroll + view.y.offset;
    return std::abs(cellX - view.x.client / 2.0) <= 1 && std::abs(cellY - view.y.client / 2.0) <= 1;
}

}  // namespace

TEST_F(MapView, GoingToANoteShowsItsLevelCentredOnItsCellAndNotesOfEveryKindList) {
    std::string everyByte;
    for (int c = 0x20; c < 0x100; ++c) {
        everyByte += c == '"' ? "\"\"" : std::string(1, static_cast<char>(c));
    }
    folder_.WriteBytes(L"annotate.csv", std::string(kHeader) + "20,20,2,\"on two\"\r\n" + "30,10,1,\"far on one\"\r\n" +
                                            "12,12,1,\"near on one\"\r\n" + "5,5,7,\"no picture here\"\r\n" +
                                            "1,1,3,\"\"\r\n" + "2,2,3,\"\r\n\r\n\"\r\n" + "3,3,3,\"" +
                                            std::string(10000, 'w') + "\"\r\n" + "4,4,3,\"" + everyByte + "\"\r\n" +
                                            "2.5,&h10,1.0,\"hand-edited\"\r\n" + "6,6,1E30,\"far away\"\r\n");
    static HWND notes;
    static int blinks;
    Run({
        PartyAt(1, 10, 10),
        Do([] {
            MoveSlider(5000, TB_BOTTOM);
            OpenNotesWindow(mapWindow);
            notes = NotesWindow();
        }),
        [] {
            EXPECT_EQ(ListedCount(notes), 10);
            for (int item = 0; item < 10; ++item) {  // every row shows, whatever it holds
                for (int column = 0; column < 4; ++column) {
                    ItemText(notes, item, column);
                }
            }
            // By level, then row: on level 1 the hand-edited note's row 16 comes last.
            EXPECT_EQ(ItemText(notes, 2, 1), L"2.5");
            EXPECT_EQ(ItemText(notes, 2, 2), L"16");
            EXPECT_EQ(ItemText(notes, 9, 0), L"1E+30");
            Search(notes, L"\u00c9");  // the code page's letters fold as the system folds them
            EXPECT_EQ(ListedCount(notes), 1);
            Search(notes, L"L2");
            PostMessageW(notes, WM_COMMAND, IDOK, 0);  // Enter
            return true;
        },
        [] { return ShownLevel() == 2; },
        [] {
            EXPECT_EQ(Caption(), std::wstring(kMapCaption) + L" \u2014 viewing level 2");
            EXPECT_TRUE(CellCentred(20, 20));
            EXPECT_FALSE(FollowingParty()) << "the view stays on the note";
            return true;
        },
        [] {  // the marker blinks, and is shown again at the end
            static bool was = true;
            bool visible = Sprites().Find(MarkerSprite(1))->visible;
            blinks += visible != was;
            was = visible;
            return blinks >= 4 && visible;
        },
        Do([] {
            Search(notes, L"no picture");
            PostMessageW(notes, WM_COMMAND, IDOK, 0);
        }),
        [] { return ShownLevel() == 7; },
        [] {
            EXPECT_EQ(Caption(), std::wstring(kMapCaption) + L" \u2014 level 7 has no map picture");
            EXPECT_FALSE(ZI_GetDC(Image())) << "no picture of another level stays on show";
            Search(notes, L"");
            SendMessageW(GetDlgItem(notes, kNotesNearParty), BM_CLICK, 0, 0);
            EXPECT_EQ(ListedCount(notes), 3);  // the party's level, nearest first
            EXPECT_EQ(ItemText(notes, 0, 3), L"near on one");
            EXPECT_EQ(ItemText(notes, 1, 3), L"hand-edited");
            EXPECT_EQ(ItemText(notes, 2, 3), L"far on one");
            return true;
        },
        PartyAt(1, 29, 10),
        [] { return ItemText(notes, 0, 3) == L"far on one"; },  // and follows the party
        Do([] { PostMessageW(notes, WM_COMMAND, IDCANCEL, 0); }),
        [] { return !NotesWindow() && notesWindowPlacement.has_value(); },
        Do([] {  // closed during a blink, at its last and hidden step
            OpenNotesWindow(mapWindow);
            notes = NotesWindow();
            Search(notes, L"L2");
            PostMessageW(notes, WM_COMMAND, IDOK, 0);
        }),
        [] { return ShownLevel() == 2; },
        [] {
            static bool was = true;
            static int hides = 0;
            bool visible = Sprites().Find(MarkerSprite(1))->visible;
            hides += was && !visible;
            was = visible;
            if (hides < 3) {
                return false;
            }
            PostMessageW(notes, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [] { return !NotesWindow(); },
        [] {
            EXPECT_TRUE(Sprites().Find(MarkerSprite(1))->visible) << "the marker stays hidden";
            return true;
        },
    });
}
