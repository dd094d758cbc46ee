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

constexpr int kRuns = 21;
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

// Milliseconds of a load of the notes in `folder` on a fresh map, and of one ReadFile of the file.
std::pair<double, double> TimeLoad(const std::wstring& folder) {
    SetCurrentDirectoryW(folder.c_str());
    NewMap();
    double load = Milliseconds([] { LoadAnnotations(); });
    return {load, Milliseconds([] { ReadWhole(kFile); })};
}

}  // namespace

int main() {
    TempFolder folder;
    RegisterImageControlClass();
    // 10,000 and 20,000 notes in folders of their own, loaded in turns so that changes in the
    // machine's load fall on both.
    std::wstring ten = folder.Path() + L"\\10000", twenty = folder.Path() + L"\\20000";
    CreateDirectoryW(ten.c_str(), nullptr);
    CreateDirectoryW(twenty.c_str(), nullptr);
    folder.WriteBytes(L"10000\\annotate.csv", NotesFile(10000));
    folder.WriteBytes(L"20000\\annotate.csv", NotesFile(20000));
    std::vector<double> load10000, read10000, load20000;
    for (int i = 0; i < kRuns; ++i) {
        auto [load, read] = TimeLoad(ten);
        load10000.push_back(load);
        read10000.push_back(read);
        load20000.push_back(TimeLoad(twenty).first);
    }

    SetCurrentDirectoryW(ten.c_str());
    NewMap();
    LoadAnnotations();
    std::string bytes = FileFromTable(annotationTable);
    auto [save, write] = MediansInTurns(
        kRuns, [] { SaveAnnotations(); }, [&] { WriteWhole(kBaselineFile, bytes); });

    PrintBench("notes-save-10000", save, write, "ms");
    double load = Median(load10000);
    PrintBench("notes-load-10000", load, Median(read10000), "ms");
    PrintBench("notes-load-20000-vs-10000", Median(load20000), 2 * load, "ms");
    DestroyWindow(mapWindow);
    SetCurrentDirectoryW(folder.Path().c_str());
    return 0;
}
