// Owners for Win32 handles. Each is move-only: a handle has exactly one owner and is released
// once, on every path. Raw handles passed as parameters never own.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <utility>

// One owning wrapper; the traits give the handle's empty value and how it is released.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    // Takes the other's handle and leaves the other empty, so exactly one destructor closes it.
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        // Release empties the other before Reset sees the old value, so a self-move keeps the
        // handle. Any other handle held here is closed.
        Reset(other.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(); }

    Handle Get() const { return handle_; }
    // Compares against the traits' empty value rather than null, so each kind tests against the
    // value its creating call returns on failure.
    explicit operator bool() const { return handle_ != Traits::Empty(); }

    // Gives up ownership without closing; the caller then has to release the returned handle.
    Handle Release() { return std::exchange(handle_, Traits::Empty()); }
    // Stores the new handle before closing the old one, and only closes a non-empty one, so
    // Reset() on an empty owner calls nothing.
    void Reset(Handle handle = Traits::Empty()) {
        Handle old = std::exchange(handle_, handle);
        if (old != Traits::Empty()) {
            Traits::Close(old);
        }
    }

private:
    // Starts empty, so a default-constructed owner closes nothing.
    Handle handle_ = Traits::Empty();
};

struct KernelHandleTraits {  // processes, threads, events: null when empty
    using Handle = HANDLE;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { CloseHandle(h); }
};
struct FileHandleTraits {  // CreateFile: INVALID_HANDLE_VALUE when empty
    using Handle = HANDLE;
    static Handle Empty() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { CloseHandle(h); }
};
// FindFirstFile handles are INVALID_HANDLE_VALUE when empty and must be released with FindClose,
// not CloseHandle.
struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle Empty() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { FindClose(h); }
};
// LoadLibrary modules; FreeLibrary drops the one reference that LoadLibrary added.
struct ModuleTraits {
    using Handle = HMODULE;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { FreeLibrary(h); }
};
// One trait serves every GDI object type released with DeleteObject, while each alias keeps its
// own typed handle.
template <typename T>
struct GdiObjectTraits {
    using Handle = T;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { DeleteObject(h); }
};
struct AcceleratorTraits {  // CreateAcceleratorTable
    using Handle = HACCEL;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { DestroyAcceleratorTable(h); }
};
struct CursorTraits {  // CreateCursor
    using Handle = HCURSOR;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { DestroyCursor(h); }
};
// Memory DCs are deleted with DeleteDC, whereas window DCs are released through WindowDc.
struct MemoryDcTraits {  // CreateCompatibleDC
    using Handle = HDC;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { DeleteDC(h); }
};

using KernelHandle = UniqueHandle<KernelHandleTraits>;
using FileHandle = UniqueHandle<FileHandleTraits>;
using FindHandle = UniqueHandle<FindHandleTraits>;
using ModuleHandle = UniqueHandle<ModuleTraits>;
using BitmapHandle = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using BrushHandle = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using PenHandle = UniqueHandle<GdiObjectTraits<HPEN>>;
using FontHandle = UniqueHandle<GdiObjectTraits<HFONT>>;
using RegionHandle = UniqueHandle<GdiObjectTraits<HRGN>>;
using PaletteHandle = UniqueHandle<GdiObjectTraits<HPALETTE>>;
using MemoryDc = UniqueHandle<MemoryDcTraits>;
using AcceleratorHandle = UniqueHandle<AcceleratorTraits>;
using CursorHandle = UniqueHandle<CursorTraits>;

// GetDC / ReleaseDC: the DC remembers the window it belongs to.
class WindowDc {
public:
    // ReleaseDC needs the window that was passed to GetDC, which is why it is kept. When GetDC
    // returns null, the destructor releases nothing.
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) {
            ReleaseDC(window_, dc_);
        }
    }
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint / EndPaint.
class PaintDc {
public:
    // BeginPaint fills paint_, which Dirty reads later. EndPaint runs in the destructor with the
    // same structure.
    explicit PaintDc(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    ~PaintDc() { EndPaint(window_, &paint_); }
    HDC Get() const { return dc_; }
    const RECT& Dirty() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Selects an object into a DC and selects the previous one back when it goes out of scope.
class SelectionGuard {
public:
    // With a null object nothing is selected and old_ stays null, so the destructor restores
    // nothing. The same happens when SelectObject fails.
    SelectionGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;
    // Locals are destroyed in reverse order, so a guard declared after the owner of the selected
    // object puts the previous object back before that object is deleted.
    ~SelectionGuard() {
        if (old_) {
            SelectObject(dc_, old_);
        }
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A COM interface pointer that owns one reference.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    // Moves hand over the pointer without AddRef, so the single reference goes with it.
    ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        Reset(std::exchange(other.ptr_, nullptr));
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { Reset(); }

    T* Get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    // Releases any held reference before handing out the slot, so a creating call that writes
    // through the T** never overwrites an owned pointer.
    T** Put() {
        Reset();
        return &ptr_;
    }
    // Passes the reference to the caller without calling Release.
    T* Detach() { return std::exchange(ptr_, nullptr); }
    // Stores the new pointer before releasing the old one, and calls Release only on a non-null
    // pointer.
    void Reset(T* ptr = nullptr) {
        if (T* old = std::exchange(ptr_, ptr)) {
            old->Release();
        }
    }

private:
    T* ptr_ = nullptr;
};

// Runs a callable when the scope ends.
template <typename F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    // Runs on every exit from the scope, including one by an exception; there is no way to dismiss
    // it.
    ~ScopeExit() { f_(); }

private:
    F f_;
};
