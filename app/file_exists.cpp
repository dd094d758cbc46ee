#include "app/file_exists.h"

#include "common/bstr_argument.h"
#include "common/no_throw.h"
#include "common/win_handles.h"
#include "common/win_text.h"

LONG FileExists(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    FindHandle search(FindFirstFileW(path.c_str(), &entry));
    if (!search) {
        return 0;
    }
    constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    do {
        if (!(entry.dwFileAttributes & kNotAFile)) {
            return 1;
        }
    } while (FindNextFileW(search.Get(), &entry));
    return 0;
}

// No exception leaves the export: a path that cannot be looked at for want of memory names no file.
extern "C" LONG WINAPI FileExistsExport(BSTR path) {
    BstrArgument argument(path);
    return NoThrow(0L, [&] { return FileExists(WideFromAnsi(argument.Text())); });
}
