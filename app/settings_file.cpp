#include "app/settings_file.h"

#include "common/whole_file.h"

namespace {

constexpr wchar_t kFileName[] = L"KOR.ini";
constexpr size_t kLargestFile = 65536;  // a settings file is a few lines; anything larger is not ours

}  // namespace

Settings ReadSettingsFile() {
    std::string text;
    if (ReadWholeFile(kFileName, text) != ERROR_SUCCESS || text.size() > kLargestFile) {
        return {};
    }
    return ParseSettings(text);
}

void WriteSettingsFile(const Settings& settings) {
    WriteWholeFile(kFileName, SettingsText(settings), true);
}
