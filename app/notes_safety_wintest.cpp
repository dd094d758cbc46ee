// KOR.exe with annotate.csv held by another program or read-only: no note is lost, and the player
// is asked at Exit only when notes would be lost otherwise.
#include <gtest/gtest.h>

#include <string>

#include "mapbase/map_state.h"
#include "tools/testkit/kor_session.h"

namespace {

const std::string kTwoNotes =
    "\"X-axis\",\"Y-axis\",\"Level\",\"Comments\"\r\n"
    "12,34,5,\"Lever on wall\r\nopens gate\"\r\n"
    "3,4,2,\"Key\"\r\n";
constexpr wchar_t kFile[] = L"annotate.csv";
constexpr wchar_t kUnsavedCaption[] = L"Notes not saved";
constexpr int kUnsavedMessage = 3001, kTryAgain = 3002, kSaveElsewhere = 3003;

std::string BoxMessage(HWND box) {
    char text[1024] = {};
    SendMessageA(GetDlgItem(box, kUnsavedMessage), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

void Click(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class NotesSafety : public testing::Test {
protected:
    NotesSafety() {
        folder_.AddDemoFile(L"Levels\\town.jpg");
        folder_.WriteBytes(kFile, kTwoNotes);
    }
    std::wstring Path(const std::wstring& name) const { return folder_.Path() + L"\\" + name; }
    std::string Notes(const std::wstring& name = kFile) const { return folder_.ReadBytes(name); }

    TempFolder folder_;
};

}  // namespace

// Held while KOR starts, so its notes could not be read; released, then a note is saved.
TEST_F(NotesSafety, AFileHeldAtStartKeepsItsNotesAndGainsTheNewOne) {
    HeldFile held(Path(kFile));
    ASSERT_TRUE(held.Held());
    KorSession kor(folder_.Path());
    ASSERT_TRUE(kor.MapWindow());
    ASSERT_TRUE(kor.WaitWhileRunning([&] { return kor.ControlText(kLevelReadout) == "Town"; }));  // polled
    Sleep(1000);  // a few poll ticks while held
    held.Release();
    std::string line = kor.SaveNote("new");
    ASSERT_FALSE(line.empty());
    EXPECT_TRUE(kor.WaitWhileRunning([&] { return Notes() == kTwoNotes + line; }, 5000)) << Notes();
    kor.Exit();
    EXPECT_EQ(kor.Process().WaitForExit(), 0u);
    EXPECT_EQ(Notes(), kTwoNotes + line);
}

// Held while a note is saved: the note is on disk within a few ticks of the release, and in any case
// after Exit, without a box.
TEST_F(NotesSafety, ANoteSavedWhileTheFileIsHeldIsWrittenOnceItIsReleased) {
    KorSession kor(folder_.Path());
    ASSERT_TRUE(kor.MapWindow());
    HeldFile held(Path(kFile));
    std::string line = kor.SaveNote("new");
    ASSERT_FALSE(line.empty());
    Sleep(1000);
    held.Release();
    EXPECT_TRUE(kor.WaitWhileRunning([&] { return Notes() == kTwoNotes + line; }, 5000)) << Notes();

    HeldFile heldAgain(Path(kFile));
    line = kor.SaveNote("newer");  // the same cell: the same note
    ASSERT_FALSE(line.empty());
    heldAgain.Release();
    kor.Exit();
    EXPECT_EQ(kor.Process().WaitForExit(), 0u);  // no box waits
    EXPECT_EQ(Notes(), kTwoNotes + line);
}

// Held through Exit: the box says why, and its Save As writes every note to the file it suggests.
TEST_F(NotesSafety, AFileHeldThroughExitLeadsToTheBoxWhoseSaveAsWritesEveryNote) {
    KorSession kor(folder_.Path());
    ASSERT_TRUE(kor.MapWindow());
    HeldFile held(Path(kFile));
    std::string line = kor.SaveNote("new");
    ASSERT_FALSE(line.empty());
    kor.Exit();
    HWND box = WaitForWindow(kor.Process().Id(), kUnsavedCaption);
    ASSERT_TRUE(box);
    EXPECT_EQ(
        BoxMessage(box).rfind("Your notes could not be saved to annotate.csv: the file is open in another program.", 0),
        0u)
        << BoxMessage(box);
    Click(box, kSaveElsewhere);
    HWND saveAs = WaitForWindow(kor.Process().Id(), L"Save the notes as");
    ASSERT_TRUE(saveAs);
    PostMessageW(saveAs, WM_COMMAND, IDOK, 0);  // the name it suggests
    EXPECT_EQ(kor.Process().WaitForExit(), 0u);
    EXPECT_EQ(Notes(L"annotate (2).csv"), kTwoNotes + line);
    held.Release();
    EXPECT_EQ(Notes(), kTwoNotes);
}

// A read-only annotate.csv is the player's to change: KOR does not write it, and at Exit says so.
TEST_F(NotesSafety, AReadOnlyFileIsLeftAsItIsAndTheBoxSaysWhy) {
    SetFileAttributesW(Path(kFile).c_str(), FILE_ATTRIBUTE_READONLY);
    KorSession kor(folder_.Path());
    ASSERT_TRUE(kor.MapWindow());
    std::string line = kor.SaveNote("new");
    ASSERT_FALSE(line.empty());
    kor.Exit();
    HWND box = WaitForWindow(kor.Process().Id(), kUnsavedCaption);
    ASSERT_TRUE(box);
    EXPECT_NE(BoxMessage(box).find("annotate.csv: the file is read-only."), std::string::npos) << BoxMessage(box);
    EXPECT_EQ(Notes(), kTwoNotes);
    SetFileAttributesW(Path(kFile).c_str(), FILE_ATTRIBUTE_NORMAL);
    Click(box, kTryAgain);
    EXPECT_EQ(kor.Process().WaitForExit(), 0u);
    EXPECT_EQ(Notes(), kTwoNotes + line);
}
