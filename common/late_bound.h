// System functions looked up when first needed instead of imported. An import loads its DLL (and
// the DLLs that one needs) at every start, before the program's first line runs; a function that
// only some paths call (a file dialog, opening a web address) is not worth that.
#pragma once

#include <windows.h>

// The function `name` of `dll`, whose module stays loaded for the rest of the process; nullptr when
// either is missing. `Function` is its pointer type, e.g. decltype(&GetSaveFileNameW). Callers keep
// the result in a static, so each function is looked up once.
template <typename Function>
Function LateBoundFunction(const char* dll, const char* name) {
    HMODULE module = LoadLibraryA(dll);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
