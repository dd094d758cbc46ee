/*
 * Converts between ANSI and UTF-16 through the code page with two calls each: one to measure, one
 * to fill a buffer of that size. It also reads window texts and the current directory.
 */
#include "common/win_text.h"

std::wstring WideFromAnsi(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string AnsiFromWide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    int length =
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(length, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), length, nullptr, nullptr);
    return ansi;
}

std::wstring WindowTextWide(HWND window) {
    // The +1 leaves room for the terminating null; the resize to the count actually copied drops
    // it.
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
    return text;
}

std::string WindowTextAnsi(HWND window) {
    return AnsiFromWide(WindowTextWide(window));
}

std::wstring CurrentDirectory() {
    // The first call gives the size including the null. The second returns the length without it,
    // so the resize trims it.
    std::wstring directory(GetCurrentDirectoryW(0, nullptr), L'\0');
    directory.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
    return directory;
}
