// What a process holds, counted the same way on Windows and under Wine, where GetGuiResources and
// GetProcessHandleCount report 0 and GetProcessMemoryInfo reports no private bytes.
#pragma once

#include <windows.h>

#include <cstdint>

struct ResourceCounts {
    int gdiObjects = -1;   // -1: this system gives no way to count them
    int userObjects = -1;  // under Wine: the process's windows
    int kernelHandles = -1;
    int64_t committedBytes = -1;  // committed memory outside executable images
};

// The counts of this process.
ResourceCounts CountResources();

// Committed memory outside executable images: what the heaps, DIB sections and mappings take.
int64_t CommittedBytes();
