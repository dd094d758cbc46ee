// The system's texts are 8-bit ANSI; the wide Win32 calls take UTF-16. These convert between the
// two through the ANSI code page.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::wstring WideFromAnsi(std::string_view text);
std::string AnsiFromWide(std::wstring_view text);

// The window's text, read with GetWindowTextW; and as 8-bit ANSI.
std::wstring WindowTextWide(HWND window);
std::string WindowTextAnsi(HWND window);

// The current directory exactly as GetCurrentDirectoryW reports it. Paths stay UTF-16, so a folder
// whose name the ANSI code page cannot hold works as well as any.
std::wstring CurrentDirectory();
