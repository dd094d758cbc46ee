// Files read and written whole. A write goes beside its file first, flushed, and then takes the
// file's place, so the file holds either the old bytes or the new ones, whatever happens meanwhile.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The whole file, opened without sharing, or the error that kept it from being read whole:
// ERROR_FILE_NOT_FOUND when there is none, ERROR_NOT_ENOUGH_MEMORY when it is too large.
DWORD ReadWholeFile(const std::wstring& path, std::string& bytes);

// Where a write failed and why; `error` is ERROR_SUCCESS when it did not.
struct WriteFailure {
    DWORD error = ERROR_SUCCESS;
    bool replacing = false;  // the bytes were written, but could not take the file's place
};

// Where WriteWholeFile writes before the file takes its place: `path` + ".tmp".
std::wstring TemporaryPathOf(const std::wstring& path);

// Writes `bytes` to TemporaryPathOf(`path`), flushed, then moves that onto `path`, replacing an existing
// file only when `replace`. A temporary file left from before, even a read-only one, is overwritten;
// one that could not be moved is removed.
WriteFailure WriteWholeFile(const std::wstring& path, std::string_view bytes, bool replace);
