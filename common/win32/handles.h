// Owners of the Win32 handles the parts create. None can be copied; each frees its handle with the call
// that matches the one that made it, once, when it goes or is given another handle.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <ole2.h>

#include <utility>

namespace lauvik {

// One handle and how it is freed: Traits::invalid() is the value that owns nothing, Traits::free(h) frees h.
template <typename Handle, typename Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle get() const { return handle_; }
    bool valid() const { return handle_ != Traits::invalid(); }
    explicit operator bool() const { return valid(); }
    Handle release() { return std::exchange(handle_, Traits::invalid()); }
    void reset(Handle handle = Traits::invalid()) {
        if (valid()) Traits::free(handle_);
        handle_ = handle;
    }
    // For the calls that hand a new handle back through a pointer: frees the one held first.
    Handle* receive() {
        reset();
        return &handle_;
    }

private:
    Handle handle_ = Traits::invalid();
};

namespace handle_traits {
template <typename H>
struct Gdi {
    static H invalid() { return nullptr; }
    static void free(H h) { DeleteObject(h); }
};
struct Kernel {
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void free(HANDLE h) { CloseHandle(h); }
};
struct Find {
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void free(HANDLE h) { FindClose(h); }
};
struct Registry {
    static HKEY invalid() { return nullptr; }
    static void free(HKEY h) { RegCloseKey(h); }
};
struct Icon {
    static HICON invalid() { return nullptr; }
    static void free(HICON h) { DestroyIcon(h); }
};
struct Dc {
    static HDC invalid() { return nullptr; }
    static void free(HDC h) { DeleteDC(h); }
};
struct Module {
    static HMODULE invalid() { return nullptr; }
    static void free(HMODULE h) { FreeLibrary(h); }
};
struct Menu {
    static HMENU invalid() { return nullptr; }
    static void free(HMENU h) {
        if (IsMenu(h)) DestroyMenu(h);
    }
};
} // namespace handle_traits

// Fonts, brushes and bitmaps (DeleteObject).
template <typename Handle>
using GdiObject = UniqueHandle<Handle, handle_traits::Gdi<Handle>>;
using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Bitmap = GdiObject<HBITMAP>;
// A file opened with CreateFile (CloseHandle).
using FileHandle = UniqueHandle<HANDLE, handle_traits::Kernel>;
// A directory search from FindFirstFile (FindClose).
using FindHandle = UniqueHandle<HANDLE, handle_traits::Find>;
// An open registry key (RegCloseKey).
using RegistryKey = UniqueHandle<HKEY, handle_traits::Registry>;
// An icon the shell handed over (DestroyIcon).
using IconHandle = UniqueHandle<HICON, handle_traits::Icon>;
// A memory device context from CreateCompatibleDC (DeleteDC).
using MemoryDc = UniqueHandle<HDC, handle_traits::Dc>;
// A library loaded with LoadLibrary (FreeLibrary).
using LoadedModule = UniqueHandle<HMODULE, handle_traits::Module>;
// A menu with its submenus (DestroyMenu), when it still exists.
using MenuHandle = UniqueHandle<HMENU, handle_traits::Menu>;

// The device context of a window (or of the screen, for no window), released with its owner.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context for a scope; the one it replaced is selected back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc ? SelectObject(dc, object) : nullptr) {}
    ~SelectedObject() {
        if (dc_ && previous_) SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Painting of a window between BeginPaint and EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_ = {};
    HDC dc_;
};

// COM on this thread for a scope, as the shell's calls need it. Balanced: only a call that succeeded
// (S_OK, or S_FALSE when the host had set COM up already) is undone; a thread in another apartment
// (RPC_E_CHANGED_MODE) keeps what it has and is left alone.
class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT result_;
};

// OLE on this thread for a scope (the new-style folder browser needs it), balanced the same way.
class OleApartment {
public:
    OleApartment() : result_(OleInitialize(nullptr)) {}
    ~OleApartment() {
        if (SUCCEEDED(result_)) OleUninitialize();
    }
    OleApartment(const OleApartment&) = delete;
    OleApartment& operator=(const OleApartment&) = delete;

private:
    HRESULT result_;
};

} // namespace lauvik
