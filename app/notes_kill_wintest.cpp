// KOR killed at random moments while it saves one note over and over beside 10,000 others: after
// every kill annotate.csv is whole, the file before the save or the file after it, and no note is
// lost. The kill times come from a seed (printed; KOR_SEED repeats it). A few kills by default,
// 200 with KOR_FULL=1.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "annotations/annotation_file.h"
#include "tools/testkit/kor_session.h"
#include "tools/testkit/long_runs.h"

namespace {

constexpr wchar_t kFile[] = L"annotate.csv";
constexpr int kNotes = 10000;
// Kills fall anywhere in this many milliseconds after the Map window shows: several saves.
constexpr int kLongestLife = 1500;

// Notes on every level but the town, some of two lines, so the note saved in the town is the only
// one there.
std::string TenThousandNotes() {
    AnnotationTable table;
    table.Create(0);
    for (int i = 0; i < kNotes; ++i) {
        std::string text = "note " + std::to_string(i) + (i % 7 == 0 ? "\r\nsecond line, \"quoted\"" : "");
        table.AddNote({std::to_string(i % 40), std::to_string(i / 40 % 45), std::to_string(1 + i % 12), text});
    }
    return FileFromTable(table);
}

}  // namespace

TEST(NotesUnderKill, EveryKillLeavesTheOldFileOrTheNewOneWhole) {
    const uint32_t seed = TestSeed();
    std::mt19937 random(seed);
    const int kills = RunCount(3, 200);
    std::printf("%d kills\n", kills);

    TempFolder folder;
    folder.AddDemoFile(L"Levels\\town.jpg");
    const std::string notes = TenThousandNotes();
    folder.WriteBytes(kFile, notes);

    // A first save without a kill gives the line of the note that each later save rewrites.
    std::string saved, noteStart;
    {
        KorSession kor(folder.Path());
        ASSERT_TRUE(kor.MapWindow());
        std::string line = kor.SaveNote("first");
        ASSERT_FALSE(line.empty());
        kor.Exit();
        ASSERT_EQ(kor.Process().WaitForExit(), 0u);
        saved = notes + line;
        ASSERT_EQ(folder.ReadBytes(kFile), saved);
        noteStart = line.substr(0, line.find('"'));
    }

    int insideWrite = 0;  // kills that left the save's temporary file: they fell between write and replace
    for (int kill = 0; kill < kills; ++kill) {
        int life = std::uniform_int_distribution<int>(0, kLongestLife)(random);
        KorSession kor(folder.Path());
        ASSERT_TRUE(kor.MapWindow()) << "kill " << kill;
        HANDLE process = kor.Process().Handle();
        std::thread killer([process, life] {
            Sleep(life);
            TerminateProcess(process, 1);
        });
        std::string pending;
        for (int save = 0;; ++save) {
            pending = "kill " + std::to_string(kill) + ", save " + std::to_string(save);
            std::string line = kor.SaveNote(pending);
            if (line.empty()) {
                break;
            }
            ASSERT_EQ(line, noteStart + "\"" + pending + "\"\r\n");
            saved = notes + line;
        }
        killer.join();
        kor.Process().WaitForExit();
        std::string after = folder.ReadBytes(kFile);
        const std::string pendingFile = notes + noteStart + "\"" + pending + "\"\r\n";
        ASSERT_TRUE(after == saved || after == pendingFile)
            << "kill " << kill << " after " << life << " ms (seed " << seed << "): " << after.size()
            << " bytes, not the " << saved.size() << " before the save nor the " << pendingFile.size() << " after";
        saved = after;
        insideWrite += GetFileAttributesW((folder.Path() + L"\\annotate.csv.tmp").c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    std::printf("%d of %d kills fell between a save's write and its replace\n", insideWrite, kills);
}
