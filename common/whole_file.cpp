/*
 * Reads a file whole into a string, and writes one whole by writing a flushed temporary beside it
 * and moving that onto the target. WriteWholeFile's result tells whether it failed before the move
 * or at it. In either case the temporary is deleted.
 */
#include "common/whole_file.h"

#include <climits>
#include <new>

#include "common/win_handles.h"

DWORD ReadWholeFile(const std::wstring& path, std::string& bytes) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.Get(), &size)) {
        return GetLastError();
    }
    // Larger files count as out of memory. This also keeps the first read's length within a DWORD.
    if (size.QuadPart > INT_MAX) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    try {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        for (;;) {
            if (done == bytes.size()) {  // the file may have grown since its size was read
                bytes.resize(done + 65536);
            }
            DWORD read = 0;
            if (!ReadFile(file.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr)) {
                return GetLastError();
            }
            // A zero-byte read means end of file. resize(done) then drops the unused tail of the
            // buffer, including any 64 KB it grew by.
            if (read == 0) {
                break;
            }
            done += read;
        }
        bytes.resize(done);
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    return ERROR_SUCCESS;
}

std::wstring TemporaryPathOf(const std::wstring& path) {
    return path + L".tmp";
}

WriteFailure WriteWholeFile(const std::wstring& path, std::string_view bytes, bool replace) {
    std::wstring temporary = TemporaryPathOf(path);
    // Clears a read-only attribute on a leftover temporary so that CREATE_ALWAYS can overwrite it.
    // The call simply fails when there is no such file.
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    FileHandle file(
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return {GetLastError(), false};
    }
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !FlushFileBuffers(file.Get())) {
        DWORD error = GetLastError();
        // The handle is closed first because the file was opened without sharing, and DeleteFileW
        // could not remove it while it stays open.
        file.Reset();
        DeleteFileW(temporary.c_str());
        return {error == ERROR_SUCCESS ? ERROR_DISK_FULL : error, false};  // a short write: no room left
    }
    file.Reset();
    DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(temporary.c_str(), path.c_str(), flags)) {
        DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return {error, true};
    }
    return {};
}
