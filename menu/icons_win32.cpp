// Shell icons turned into 32-bit premultiplied bitmaps for the popup menu's entries (hbmpItem), cached
// per build by target and set on a menu's entries when that menu is about to open.
#include "menu/icons_win32.h"

#include "common/text.h"
#include "common/win32/system.h"
#include "menu/icon_lookup.h"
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

// The lookup's file checks on the real file system and registry.
class SystemFileChecker : public FileChecker {
public:
    bool exists(const std::string& path, uint32_t& attributes) override {
        const DWORD found = GetFileAttributesA(path.c_str());
        attributes = found;
        return found != INVALID_FILE_ATTRIBUTES;
    }
    std::string registeredAppPath(const std::string& name) override {
        return registryText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + name);
    }
};

// Whether files of a type (an upper-cased extension with its dot) each show an icon of their own:
// programs, shortcuts and icon files always; any other type whose registration names the file itself as
// its icon ("%1") or has an icon handler. Every other file shows its type's icon.
bool typeWithIconPerFile(const std::string& extension) {
    static const char* const ownIcons[] = {".EXE", ".LNK", ".ICO", ".CUR", ".ANI", ".SCR", ".CPL", ".PIF", ".URL"};
    for (const char* own : ownIcons)
        if (extension == own) return true;
    const std::string progId = registryText(HKEY_CLASSES_ROOT, extension);
    for (const std::string& key : {extension, progId}) {
        if (key.empty()) continue;
        if (registryText(HKEY_CLASSES_ROOT, key + "\\DefaultIcon").find("%1") != std::string::npos) return true;
        if (registryKeyExists(HKEY_CLASSES_ROOT, key + "\\shellex\\IconHandler")) return true;
    }
    return false;
}

std::string environmentText(const char* name) {
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return std::string();
    std::string value(size, '\0');
    const DWORD length = GetEnvironmentVariableA(name, &value[0], size);
    value.resize(length < size ? length : 0);
    return value;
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
    Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    MemoryDc memory(CreateCompatibleDC(nullptr));
    if (!bitmap || !bits || !memory) return nullptr;
    const size_t pixels = size_t(size) * size_t(size);
    auto* out = static_cast<uint8_t*>(bits);

    HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
    std::memset(out, 0xFF, pixels * 4);
    bool drawn = DrawIconEx(memory.get(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL) != FALSE;
    GdiFlush();
    std::vector<uint8_t> onWhite(out, out + pixels * 4);
    std::memset(out, 0, pixels * 4);
    drawn = drawn && DrawIconEx(memory.get(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL) != FALSE;
    GdiFlush();
    SelectObject(memory.get(), old);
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

// The small shell icon of an existing file, document or folder as a 32-bit top-down DIB section of
// size x size pixels with premultiplied alpha; null when the shell gives no icon.
HBITMAP makeMenuIconBitmap(const std::string& path, int size) {
    if (path.empty()) return nullptr;
    SHFILEINFOA file = {};
    if (!SHGetFileInfoA(path.c_str(), 0, &file, sizeof file, SHGFI_ICON | SHGFI_SMALLICON)) return nullptr;
    const IconHandle shell(file.hIcon);
    if (!shell) return nullptr;
    return premultipliedFromIcon(shell.get(), size);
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
        searchFolders_ = programSearchFolders(
            SearchPlaces{programFolder(), currentFolder(), windowsFolder(), systemFolder(), environmentText("PATH")});
        searched_ = true;
    }
    HBITMAP bitmap = nullptr;
    SystemFileChecker checker;
    const IconFile file = findIconFile(target, searchFolders_, checker);
    if (file.found) {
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
