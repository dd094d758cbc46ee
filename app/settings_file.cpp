#include "app/settings_file.h"

#include <windows.h>

#include "common/win_handles.h"

namespace {

constexpr wchar_t kFileName[] = L"KOR.ini";
constexpr wchar_t kTemporaryName[] = L"KOR.ini.tmp";
constexpr DWORD kLargestFile = 65536;  // a settings file is a few lines; anything larger is not ours

}  // namespace

Settings ReadSettingsFile() {
    FileHandle file(
        CreateFileW(kFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string text(kLargestFile, '\0');
    DWORD read = 0;
    if (!file || !ReadFile(file.Get(), text.data(), kLargestFile, &read, nullptr) || read == kLargestFile) {
        return {};
    }
    text.resize(read);
    return ParseSettings(text);
}

void WriteSettingsFile(const Settings& settings) {
    std::string text = SettingsText(settings);
    bool written = false;
    {
        FileHandle file(
            CreateFileW(kTemporaryName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD count = 0;
        written = file && WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &count, nullptr) &&
                  count == text.size() && FlushFileBuffers(file.Get());
    }
    if (!written || !MoveFileExW(kTemporaryName, kFileName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(kTemporaryName);
    }
}
