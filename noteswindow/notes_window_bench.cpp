// notes-filter-10000: one keystroke in the Notes window's search box with 10,000 notes, the list
// narrowed and repainted, against a bare case-insensitive substring scan of the same 10,000 notes
// for the same text. The keystrokes type a phrase letter by letter and take it back again.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "annotations/annotations.h"
#include "common/bench_report.h"
#include "imagectrl/image_control.h"
#include "mapbase/map_state.h"
#include "noteswindow/notes_window.h"

namespace {

constexpr int kRuns = 5;
constexpr int kNotes = 10000;

// Notes on every level, a few of them of several lines.
void FillTable() {
    annotationTable.Create(0);
    for (int i = 0; i < kNotes; ++i) {
        std::string text = "note " + std::to_string(i) + " about the lever by the door";
        if (i % 7 == 0) {
            text += "\r\nbehind it a Secret passage";
        }
        annotationTable.AddNote({std::to_string(i % 60), std::to_string(i / 60 % 45), std::to_string(i % 13), text});
    }
}

// The plainest search: every note compared letter by letter, case ignored.
size_t BareScan(const std::string& word) {
    size_t found = 0;
    for (int row = 1; row <= annotationTable.Count(); ++row) {
        const std::string& text = annotationTable.Row(row).comments;
        found += std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
                     return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                 }) != text.end();
    }
    return found;
}

}  // namespace

int main() {
    RegisterImageControlClass();
    mapWindow = CreateWindowExW(0, L"STATIC", L"map", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                nullptr);
    FillTable();
    OpenNotesWindow(mapWindow);
    HWND search = GetDlgItem(NotesWindow(), kNotesSearchBox), list = GetDlgItem(NotesWindow(), kNotesList);
    const std::string phrase = "secret passage";
    std::vector<std::string> typed;
    for (size_t length = 1; length <= phrase.size(); ++length) {
        typed.push_back(phrase.substr(0, length));
    }
    for (size_t length = phrase.size() - 1; length > 0; --length) {
        typed.push_back(phrase.substr(0, length));
    }
    volatile size_t found = 0;
    std::vector<double> keystrokes, scans;
    for (int run = 0; run < kRuns; ++run) {
        for (const std::string& text : typed) {
            std::wstring wide(text.begin(), text.end());
            keystrokes.push_back(Milliseconds([&] {
                SendMessageW(search, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
                UpdateWindow(list);
            }));
            scans.push_back(Milliseconds([&] { found = BareScan(text); }));
        }
    }
    double keystroke = Median(keystrokes), scan = Median(scans);
    PrintBench("notes-filter-10000", keystroke, scan, "ms");
    DestroyWindow(mapWindow);
    return 0;
}
