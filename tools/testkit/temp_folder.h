// Folders and files for tests: folders made fresh under the temp folder and removed with all they
// hold, and files written and read whole.
#pragma once

#include <windows.h>

#include <string>

#include "common/win_handles.h"

// The file at `path`, read to its end (so also the files of /proc, whose size reads as 0; empty
// when it cannot be read), or made to hold `bytes`.
std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);

// A fresh folder under the temp folder, removed with everything in it when this goes.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    const std::wstring& Path() const { return path_; }

    // Copies the file `source` to `relative` below the folder, making folders on the way; returns
    // the copy's path.
    std::wstring CopyIn(const std::wstring& source, const std::wstring& relative) const;
    // Copies files of the demo (a path relative to demo/, e.g. L"Levels\\town.jpg") into it.
    void AddDemoFile(const std::wstring& relative) const;
    // The file `relative` below the folder: made to hold `bytes`, or read whole (empty when it
    // cannot be read).
    void WriteBytes(const std::wstring& relative, const std::string& bytes) const;
    std::string ReadBytes(const std::wstring& relative) const;
    // Copies all of demo/ into it: both map sets and the sample annotate.csv.
    void AddWholeDemo() const;

private:
    std::wstring path_;
};

// A file held open without sharing, as a spreadsheet, a backup tool or a virus scanner may hold
// one, until Release.
class HeldFile {
public:
    explicit HeldFile(const std::wstring& path)
        : file_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    bool Held() const { return static_cast<bool>(file_); }
    void Release() { file_.Reset(); }

private:
    FileHandle file_;
};
