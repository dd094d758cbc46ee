#include "tools/testkit/temp_folder.h"

#include <shellapi.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

TempFolder::TempFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"kor-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount());
    CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
    std::wstring from = path_ + L'\0';  // double-terminated list of one
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NO_UI;
    SHFileOperationW(&operation);
}

std::wstring TempFolder::CopyIn(const std::wstring& source, const std::wstring& relative) const {
    std::wstring target = path_ + L"\\" + relative;
    for (size_t slash = target.find(L'\\', path_.size() + 1); slash != std::wstring::npos;
         slash = target.find(L'\\', slash + 1)) {
        CreateDirectoryW(target.substr(0, slash).c_str(), nullptr);
    }
    CopyFileW(source.c_str(), target.c_str(), FALSE);
    return target;
}

void TempFolder::AddDemoFile(const std::wstring& relative) const {
    CopyIn(std::wstring(KOR_DEMO_DIR) + L"\\" + relative, relative);
}

void TempFolder::WriteBytes(const std::wstring& relative, const std::string& bytes) const {
    std::ofstream(std::filesystem::path(path_ + L"\\" + relative), std::ios::binary | std::ios::trunc) << bytes;
}

std::string TempFolder::ReadBytes(const std::wstring& relative) const {
    std::ifstream file(std::filesystem::path(path_ + L"\\" + relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void TempFolder::AddWholeDemo() const {
    std::wstring from = std::wstring(KOR_DEMO_DIR) + L"\\*";
    std::replace(from.begin(), from.end(), L'/', L'\\');
    from += L'\0';  // double-terminated lists of one
    std::wstring to = path_ + L'\0';
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_COPY;
    operation.pFrom = from.c_str();
    operation.pTo = to.c_str();
    operation.fFlags = FOF_NO_UI;
    SHFileOperationW(&operation);
}
