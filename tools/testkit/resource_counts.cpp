#include "tools/testkit/resource_counts.h"

namespace {

// A 32-bit value of this thread's block (the FS segment on i386).
uint32_t ThreadBlockValue(uint32_t offset) {
    uint32_t value;
    asm("movl %%fs:(%1), %0" : "=r"(value) : "r"(offset));
    return value;
}

// Wine keeps the process's GDI objects in a table of 65536 entries of 24 bytes, found through the
// process block; an entry in use has a nonzero type.
struct WineGdiEntry {
    uint64_t object;
    uint32_t owner;
    uint16_t unique;
    uint8_t type;
    uint8_t flags;
    uint64_t user;
};
static_assert(sizeof(WineGdiEntry) == 24);
constexpr int kWineGdiEntries = 0x10000;

const WineGdiEntry* WineGdiTable() {
    uint64_t table = 0;
    // A 32-bit process under Wine's 64-bit side finds the 64-bit thread block where Windows keeps
    // its GDI batch count; the table's address is in the 64-bit process block. Otherwise it is in
    // the 32-bit process block.
    if (uint32_t teb64 = ThreadBlockValue(0xF70)) {
        uint64_t peb64 = *reinterpret_cast<const uint64_t*>(static_cast<uintptr_t>(teb64) + 0x60);
        table = *reinterpret_cast<const uint64_t*>(static_cast<uintptr_t>(peb64) + 0xF8);
    } else {
        table = *reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(ThreadBlockValue(0x30)) + 0x94);
    }
    return reinterpret_cast<const WineGdiEntry*>(static_cast<uintptr_t>(table));
}

int CountGdiObjects() {
    if (DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) {
        return static_cast<int>(count);
    }
    const WineGdiEntry* table = WineGdiTable();
    if (!table) {
        return -1;
    }
    int count = 0;
    for (int i = 0; i < kWineGdiEntries; ++i) {
        count += table[i].type != 0;
    }
    return count;
}

BOOL CALLBACK CountOwnWindow(HWND window, LPARAM count) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == GetCurrentProcessId()) {
        ++*reinterpret_cast<int*>(count);
    }
    return TRUE;
}

BOOL CALLBACK CountWindowAndChildren(HWND window, LPARAM count) {
    CountOwnWindow(window, count);
    EnumChildWindows(window, CountOwnWindow, count);  // all descendants
    return TRUE;
}

int CountUserObjects() {
    if (DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) {
        return static_cast<int>(count);
    }
    int windows = 0;
    EnumWindows(CountWindowAndChildren, reinterpret_cast<LPARAM>(&windows));
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) {
        CountWindowAndChildren(window, reinterpret_cast<LPARAM>(&windows));
    }
    return windows;
}

int CountKernelHandles() {
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count) {
        return static_cast<int>(count);
    }
    // Wine gives out the lowest free handle value, a multiple of 4, so the values in use lie close
    // together: look until a long run of free ones.
    int handles = 0;
    constexpr uintptr_t kFreeRun = 4 * 4096;
    DWORD flags;
    for (uintptr_t value = 4, lastUsed = 0; value < lastUsed + kFreeRun; value += 4) {
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++handles;
            lastUsed = value;
        }
    }
    return handles;
}

}  // namespace

ResourceCounts CountResources() {
    return {CountGdiObjects(), CountUserObjects(), CountKernelHandles(), CommittedBytes()};
}

int64_t CommittedBytes() {
    int64_t total = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (auto* address = static_cast<BYTE*>(nullptr); VirtualQuery(address, &region, sizeof(region)) == sizeof(region);
         address = static_cast<BYTE*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type != MEM_IMAGE) {
            total += region.RegionSize;
        }
        if (static_cast<BYTE*>(region.BaseAddress) + region.RegionSize < address) {
            break;  // wrapped around the top of the address space
        }
    }
    return total;
}
