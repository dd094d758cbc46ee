/*
 * Moves bytes between files and strings with the Win32 file API and manages a per-test folder
 * under the temp folder. TempFolder creates the folder in its constructor, and its copy, read and
 * write helpers resolve paths below it. Its destructor deletes the folder and everything in it
 * through the shell. Folder copies and deletes go through ShellFileOperation, which builds the
 * double-null-terminated lists that SHFileOperationW expects.
 */
#include "tools/testkit/temp_folder.h"

#include <shellapi.h>

#include <algorithm>

// Both share the file for reading and writing, as the C library's streams do.
std::string ReadFileBytes(const std::wstring& path) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr));
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    // A file that fails to open gives an empty string. Reading 4096-byte chunks until a zero-byte
    // read, not up to the reported size, also takes in files whose size reads as 0.
    while (file && ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr) && read > 0) {
        bytes.append(chunk, read);
    }
    return bytes;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                0, nullptr));
    DWORD written = 0;
    // CREATE_ALWAYS empties an existing file first; failures to open or write go unreported.
    WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

namespace {

// A shell file operation on one path (`from` may end in a wildcard), without any window.
void ShellFileOperation(UINT operation, std::wstring from, std::wstring to = {}) {
    // The string's own terminator after the added one ends the list: L"a" becomes a, NUL, NUL.
    from += L'\0';  // double-terminated lists of one
    to += L'\0';
    SHFILEOPSTRUCTW request{};
    request.wFunc = operation;
    request.pFrom = from.c_str();
    request.pTo = to.c_str();  // not read by FO_DELETE
    request.fFlags = FOF_NO_UI;
    SHFileOperationW(&request);
}

}  // namespace

TempFolder::TempFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id and the tick count keep the folders of concurrent test processes apart.
    path_ = std::wstring(temp) + L"kor-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount());
    CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
    ShellFileOperation(FO_DELETE, path_);
}

std::wstring TempFolder::CopyIn(const std::wstring& source, const std::wstring& relative) const {
    std::wstring target = path_ + L"\\" + relative;
    // The search starts after the folder's own path, so only folders below it are created, one
    // level at a time. A folder that already exists makes CreateDirectoryW fail, which is ignored.
    for (size_t slash = target.find(L'\\', path_.size() + 1); slash != std::wstring::npos;
         slash = target.find(L'\\', slash + 1)) {
        CreateDirectoryW(target.substr(0, slash).c_str(), nullptr);
    }
    // FALSE lets the copy overwrite an existing file.
    CopyFileW(source.c_str(), target.c_str(), FALSE);
    return target;
}

void TempFolder::AddDemoFile(const std::wstring& relative) const {
    CopyIn(std::wstring(KOR_DEMO_DIR) + L"\\" + relative, relative);
}

void TempFolder::WriteBytes(const std::wstring& relative, const std::string& bytes) const {
    WriteFileBytes(path_ + L"\\" + relative, bytes);
}

std::string TempFolder::ReadBytes(const std::wstring& relative) const {
    return ReadFileBytes(path_ + L"\\" + relative);
}

void TempFolder::AddWholeDemo() const {
    std::wstring from = std::wstring(KOR_DEMO_DIR) + L"\\*";
    // Forward slashes in KOR_DEMO_DIR are turned into backslashes before the shell copy.
    std::replace(from.begin(), from.end(), L'/', L'\\');
    ShellFileOperation(FO_COPY, from, path_);
}
