// Shell icons turned into 32-bit premultiplied bitmaps for the popup menu's entries (hbmpItem), cached
// per build by target and set on a menu's entries when that menu is about to open.
#include "menu/icons_win32.h"

#include "common/text.h"
#include "menu/icons.h"
#include "menu/launch_platform_win32.h"
#include "menu/variables_win32.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lauvik {

// The form of the item record that carries hbmpItem (MIIM_BITMAP): 48 bytes.
static_assert(sizeof(MENUITEMINFOA) == 48, "MENUITEMINFOA without hbmpItem");

namespace {

// GDI handles of the drawing, released on every path.
struct MemoryDc {
    HDC dc = CreateCompatibleDC(nullptr);
    ~MemoryDc() {
        if (dc) DeleteDC(dc);
    }
};

struct ShellIcon {
    HICON icon = nullptr;
    ~ShellIcon() {
        if (icon) DestroyIcon(icon);
    }
};

// A file or folder that exists, with its attributes.
struct Found {
    std::string path;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    bool exists() const { return attributes != INVALID_FILE_ATTRIBUTES; }
};

Found lookUp(const std::string& path) { return Found{path, GetFileAttributesA(path.c_str())}; }

// The default value (a text) of a registry key; empty when there is none.
std::string defaultValue(HKEY root, const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return std::string();
    char value[MAX_PATH] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    const LONG result = RegQueryValueExA(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(handle);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::string();
    return std::string(value);
}

bool classesKeyExists(const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

// Whether files of a type (an upper-cased extension with its dot) each show an icon of their own:
// programs, shortcuts and icon files always; any other type whose registration names the file itself as
// its icon ("%1") or has an icon handler. Every other file shows its type's icon.
bool typeWithIconPerFile(const std::string& extension) {
    static const char* const ownIcons[] = {".EXE", ".LNK", ".ICO", ".CUR", ".ANI", ".SCR", ".CPL", ".PIF", ".URL"};
    for (const char* own : ownIcons)
        if (extension == own) return true;
    const std::string progId = defaultValue(HKEY_CLASSES_ROOT, extension);
    for (const std::string& key : {extension, progId}) {
        if (key.empty()) continue;
        if (defaultValue(HKEY_CLASSES_ROOT, key + "\\DefaultIcon").find("%1") != std::string::npos) return true;
        if (classesKeyExists(key + "\\shellex\\IconHandler")) return true;
    }
    return false;
}

std::string folderOfThisProcess() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::string();
    const std::string s(path, length);
    const size_t slash = s.find_last_of('\\');
    return slash == std::string::npos ? std::string() : s.substr(0, slash);
}

std::string folderFrom(UINT (WINAPI* get)(LPSTR, UINT)) {
    char path[MAX_PATH] = {};
    const UINT length = get(path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

std::string currentFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, path);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

// The path registered for a program name under App Paths, where the shell looks last; empty when none.
std::string registeredAppPath(const std::string& name) {
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + name;
    return trimmed(defaultValue(HKEY_LOCAL_MACHINE, key), "\"");
}

// Draws the icon once on black and once on white. Where the two agree the icon is opaque; where they
// differ by d the icon's alpha is 255 - d, and the pixel on black is already the premultiplied colour.
// This needs no knowledge of the icon's format: icons with an alpha channel and icons with only a mask
// (opaque where the mask is clear) come out alike.
HBITMAP premultipliedFromIcon(HICON icon, int size) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    OwnedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    MemoryDc memory;
    if (!bitmap.get() || !bits || !memory.dc) return nullptr;
    const size_t pixels = size_t(size) * size_t(size);
    auto* out = static_cast<uint8_t*>(bits);

    HGDIOBJ old = SelectObject(memory.dc, bitmap.get());
    std::memset(out, 0xFF, pixels * 4);
    bool drawn = DrawIconEx(memory.dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL) != FALSE;
    GdiFlush();
    std::vector<uint8_t> onWhite(out, out + pixels * 4);
    std::memset(out, 0, pixels * 4);
    drawn = drawn && DrawIconEx(memory.dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL) != FALSE;
    GdiFlush();
    SelectObject(memory.dc, old);
    if (!drawn) return nullptr;

    bool visible = false;
    for (size_t p = 0; p < pixels * 4; p += 4) {
        int alpha = 0;
        for (size_t c = 0; c < 3; ++c) alpha += 255 - (int(onWhite[p + c]) - int(out[p + c]));
        alpha = std::clamp((alpha + 1) / 3, 0, 255);
        for (size_t c = 0; c < 3; ++c) out[p + c] = uint8_t(std::min<int>(out[p + c], alpha));
        out[p + 3] = uint8_t(alpha);
        visible = visible || alpha != 0;
    }
    return visible ? bitmap.release() : nullptr;
}

// The folders a bare program name is looked for in, in the system's order, each once.
std::vector<std::string> programSearchFolders() {
    // Where the shell looks for a program named without a folder: the folder of the running program,
    // the current folder, the Windows and system folders, then PATH. A folder named twice is searched
    // once: a miss in a large folder is not cheap under Wine, which reads the folder to match the name
    // without regard to case.
    std::vector<std::string> folders = {folderOfThisProcess(), currentFolder(), folderFrom(GetWindowsDirectoryA),
                                        folderFrom(GetSystemDirectoryA)};
    const DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
    if (size > 0) {
        std::string path(size, '\0');
        const DWORD length = GetEnvironmentVariableA("PATH", &path[0], size);
        path.resize(length < size ? length : 0);
        appendPieces(path, ";", folders);
    }
    std::vector<std::string> unique;
    for (std::string& folder : folders) {
        folder = trimmedEnd(trimmed(folder, " \""), "\\");
        if (folder.empty()) continue;
        bool seen = false;
        for (const std::string& u : unique) seen = seen || equalsIgnoringCase(u, folder);
        if (!seen) unique.push_back(std::move(folder));
    }
    return unique;
}

// The file or folder a launch of target would open, if it exists: a path as it is; a bare name (".exe"
// added when it has no extension) where the shell finds it: in the first of the search folders that holds
// it, else where App Paths registers it. Nothing found: attributes INVALID_FILE_ATTRIBUTES.
Found findIconTarget(const std::string& target, const std::vector<std::string>& searchFolders) {
    if (target.empty() || target.size() >= MAX_PATH) return Found{};
    // A path (with a folder or a drive) is taken as it is.
    if (target.find_first_of("\\/:") != std::string::npos) return lookUp(target);
    const bool hasExtension = target.find('.') != std::string::npos;
    const std::string name = hasExtension ? target : target + ".exe";
    for (const std::string& folder : searchFolders) {
        Found found = lookUp(folder + "\\" + name);
        if (found.exists()) return found;
    }
    const std::string registered = registeredAppPath(name);
    return registered.empty() ? Found{} : lookUp(registered);
}

// The small shell icon of an existing file, document or folder as a 32-bit top-down DIB section of
// size x size pixels with premultiplied alpha; null when the shell gives no icon.
HBITMAP makeMenuIconBitmap(const std::string& path, int size) {
    if (path.empty()) return nullptr;
    SHFILEINFOA file = {};
    ShellIcon shell;
    if (!SHGetFileInfoA(path.c_str(), 0, &file, sizeof file, SHGFI_ICON | SHGFI_SMALLICON)) return nullptr;
    shell.icon = file.hIcon;
    if (!shell.icon) return nullptr;
    return premultipliedFromIcon(shell.icon, size);
}

} // namespace

int menuIconSize() {
    const int size = GetSystemMetrics(SM_CXSMICON);
    return size > 0 ? size : 16;
}

MenuIcons::MenuIcons(const std::vector<HMENU>& handles, int size) : size_(size) {
    for (size_t k = 0; k < handles.size(); ++k)
        if (handles[k]) menuIndex_.emplace(handles[k], k);
}

std::string MenuIcons::sharedIconKey(const std::string& path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A folder customised by its desktop.ini is read-only or a system folder; a drive and a network
        // share have icons of their own. Any other folder shows the folder icon.
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)) return std::string();
        const std::string folder = trimmedEnd(path, "\\");
        const bool belowADrive = folder.size() > 3 && folder[1] == ':' && folder[2] == '\\';
        return belowADrive ? std::string("\\") : std::string();
    }
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("\\/:");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string extension = upperCased(path.substr(dot));
    auto known = typeWithIconPerFile_.find(extension);
    if (known == typeWithIconPerFile_.end())
        known = typeWithIconPerFile_.emplace(extension, typeWithIconPerFile(extension)).first;
    return known->second ? std::string() : extension;
}

HBITMAP MenuIcons::bitmapFor(const std::string& target) {
    if (target.empty()) return nullptr;
    std::string key = upperCased(target);
    auto known = byTarget_.find(key);
    if (known != byTarget_.end()) return known->second;
    if (!searched_) {
        searchFolders_ = programSearchFolders();
        searched_ = true;
    }
    HBITMAP bitmap = nullptr;
    const Found file = findIconTarget(target, searchFolders_);
    if (file.exists()) {
        // Documents of one type and plain folders show one icon: the shell is asked once for each.
        const std::string shared = sharedIconKey(file.path, file.attributes);
        auto same = shared.empty() ? shared_.end() : shared_.find(shared);
        if (same != shared_.end()) {
            bitmap = same->second;
        } else {
            bitmap = makeMenuIconBitmap(file.path, size_);
            if (bitmap) bitmaps_.emplace_back(bitmap);
            if (!shared.empty()) shared_.emplace(shared, bitmap);
        }
    }
    byTarget_.emplace(std::move(key), bitmap);
    return bitmap;
}

void MenuIcons::decorate(HMENU menu, const MenuTree& tree) {
    if (!menu || menuIndex_.find(menu) == menuIndex_.end()) return;
    if (!decorated_.insert(menu).second) return;
    // The real menu is read back rather than the tree: what the realisation left out or grayed has no
    // entry to decorate, and every position read is one that exists.
    const ProcessEnvironment variables;
    const Win32LaunchPlatform platform;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, UINT(position), TRUE, &item)) continue;
        if (item.fType & MFT_SEPARATOR) continue;
        if (item.fState & MFS_GRAYED) continue;
        std::string target;
        if (item.hSubMenu) {
            auto sub = menuIndex_.find(item.hSubMenu);
            if (sub != menuIndex_.end()) target = iconTargetOfMenu(tree, sub->second, variables, platform);
        } else if (item.wID != 0) {
            target = iconTargetOfCommand(tree, int32_t(item.wID), variables, platform);
        }
        HBITMAP bitmap = bitmapFor(target);
        if (!bitmap) continue;
        MENUITEMINFOA icon = {};
        icon.cbSize = sizeof icon;
        icon.fMask = MIIM_BITMAP;
        icon.hbmpItem = bitmap;
        SetMenuItemInfoA(menu, UINT(position), TRUE, &icon);
    }
}

} // namespace lauvik
