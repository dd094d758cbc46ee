// notes-save-10000: SaveAnnotations of 10,000 notes against the same bytes written with one WriteFile
// and a flush.
// notes-load-10000: LoadAnnotations of that file, marker sprites included, against one ReadFile of it.
// notes-load-20000-vs-10000: loading twice as many notes against twice the time of 10,000: about 1
// when loading is linear.
#include <windows.h>

#include <string>
#include <vector>

#include "annotations/annotation_file.h"
#include "annotations/annotations.h"
#include "common/bench_report.h"
#include "common/dib.h"
#include "common/win_handles.h"
#include "imagectrl/image_control.h"
#include "mapbase/map_state.h"
#include "tools/testkit/temp_folder.h"

namespace {

constexpr int kRuns = 15;
constexpr wchar_t kFile[] = L"annotate.csv";
constexpr wchar_t kBaselineFile[] = L"baseline.csv";

// Notes of every length from one line to a few, on every level.
std::string NotesFile(int count) {
    AnnotationTable table;
    table.Create(0);
    for (int i = 0; i < count; ++i) {
        std::string text = "note " + std::to_string(i) + " about the lever by the door";
        if (i % 5 == 0) {
            text += "\r\nit opens the gate, \"twice\"";
        }
        table.AddNote({std::to_string(i % 60), std::to_string(i / 60 % 45), std::to_string(i % 13), text});
    }
    return FileFromTable(table);
}

void WriteWhole(const wchar_t* name, const std::string& bytes) {
    FileHandle file(CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    FlushFileBuffers(file.Get());
}

std::string ReadWhole(const wchar_t* name) {
    FileHandle file(CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes(GetFileSize(file.Get(), nullptr), '\0');
    DWORD read = 0;
    ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    return bytes;
}

// A fresh image control with the annotation template sprite, as the Map window has it at start.
void NewMap() {
    if (mapWindow) {
        DestroyWindow(mapWindow);
    }
    mapWindow = CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                                nullptr, nullptr);
    HWND image = CreateWindowExW(0, L"ZIMAGECTRL", L"", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, mapWindow,
                                 reinterpret_cast<HMENU>(kImageControl), nullptr, nullptr);
    BitmapHandle bitmap = CreateTopDownDib(13, 13);
    ZD_DrawBitmapToCtrl(image, kParkedPosition, kParkedPosition, bitmap.Get(), ZD_ColorARGB(255, 0),
                        kAnnotationTemplateSprite, 1);
}

// Medians of a load of `count` notes (each on a fresh map) and of one ReadFile of the same file.
std::pair<double, double> MeasureLoad(int count) {
    WriteWhole(kFile, NotesFile(count));
    std::vector<double> loads, reads;
    for (int i = 0; i < kRuns; ++i) {
        NewMap();
        loads.push_back(Milliseconds([] { LoadAnnotations(); }));
        reads.push_back(Milliseconds([] { ReadWhole(kFile); }));
    }
    return {Median(loads), Median(reads)};
}

}  // namespace

int main() {
    TempFolder folder;
    SetCurrentDirectoryW(folder.Path().c_str());
    RegisterImageControlClass();

    auto [load10000, read10000] = MeasureLoad(10000);
    auto [load20000, read20000] = MeasureLoad(20000);

    WriteWhole(kFile, NotesFile(10000));
    NewMap();
    LoadAnnotations();
    std::string bytes = FileFromTable(annotationTable);
    auto [save, write] = MediansInTurns(
        kRuns, [] { SaveAnnotations(); }, [&] { WriteWhole(kBaselineFile, bytes); });

    PrintBench("notes-save-10000", save, write, "ms");
    PrintBench("notes-load-10000", load10000, read10000, "ms");
    PrintBench("notes-load-20000-vs-10000", load20000, 2 * load10000, "ms");
    DestroyWindow(mapWindow);
    return 0;
}
