// Shell icons for the popup menu's entries: the system image list's index of each target, looked up within a
// time budget per opening and never on the network; one 32-bit premultiplied bitmap per distinct image and
// build, set as hbmpItem when the menu is about to open.
#include "menu/icons_win32.h"

#include "common/text.h"
#include "common/win32/handles.h"
#include "common/win32/system.h"
#include "menu/icon_lookup.h"
#include "menu/icons.h"
#include "menu/launch_platform_win32.h"
#include "menu/live_icon_rules.h"
#include "menu/live_menu_win32.h"
#include "menu/variables_win32.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lauvik {

// The form of the item record that carries hbmpItem (MIIM_BITMAP): 48 bytes.
static_assert(sizeof(MENUITEMINFOA) == 48, "MENUITEMINFOA without hbmpItem");

namespace {

enum Mark : uint8_t { ToDo = 0, TypeShown = 1, Done = 2 };

std::string defaultValue(HKEY root, const std::string& key) {
    const std::optional<RegistryText> value = registryText(root, key);
    return value ? value->text : std::string();
}

class AppPaths : public AppPathsRegistry {
public:
    std::optional<RegisteredText> read(bool perUser, const std::string& name) override {
        const std::optional<RegistryText> value =
            registryText(perUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE,
                         "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + name);
        if (!value) return std::nullopt;
        return RegisteredText{value->text, value->expandable};
    }
};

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
        if (registryKeyExists(HKEY_CLASSES_ROOT, key + "\\shellex\\IconHandler")) return true;
    }
    return false;
}

// The full form of a path, made from the text and the current folder alone: nothing is asked of the disk.
std::string fullPathOf(const std::string& path) {
    char full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : std::string();
}

// Drive kinds asked once per letter and opening.
class Drives : public DriveKinds {
public:
    bool isRemote(char letter) override {
        const size_t slot = size_t(upperAscii(letter) - 'A') % 26;
        if (!known_[slot]) {
            const char root[] = {char('A' + slot), ':', '\\', '\0'};
            remote_[slot] = GetDriveTypeA(root) == DRIVE_REMOTE;
            known_[slot] = true;
        }
        return remote_[slot];
    }

private:
    bool known_[26] = {};
    bool remote_[26] = {};
};

// Milliseconds from the performance counter: GetTickCount moves in steps of 10 to 16 ms, most of a budget.
class CounterClock : public MilliClock {
public:
    CounterClock() {
        LARGE_INTEGER f;
        frequency_ = QueryPerformanceFrequency(&f) && f.QuadPart > 0 ? f.QuadPart : 0;
    }
    uint32_t nowMs() override {
        if (!frequency_) return GetTickCount();
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return uint32_t(now.QuadPart / (frequency_ / 1000 ? frequency_ / 1000 : 1));
    }

private:
    LONGLONG frequency_ = 0;
};

std::string environmentText(const char* name) {
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return std::string();
    std::string value(size, '\0');
    const DWORD length = GetEnvironmentVariableA(name, &value[0], size);
    value.resize(length < size ? length : 0);
    return value;
}

// The icon lookup's questions on the real file system: a path is checked only when it may be touched, and
// a program registered under App Paths is found as the shell finds it (per user first, expanded).
class SystemFiles : public FileChecker {
public:
    SystemFiles(DriveKinds& drives, const VariableLookup& variables) : drives_(drives), variables_(variables) {}
    bool exists(const std::string& path, uint32_t& attributes) override {
        attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES;
    }
    std::string registeredAppPath(const std::string& name) override {
        AppPaths registry;
        const std::string registered = lauvik::registeredAppPath(registry, name, variables_);
        return registered.empty() ? registered : fullPathOf(registered);
    }
    bool mayTouch(const std::string& path) override { return mayTouchPath(path, drives_); }

private:
    DriveKinds& drives_;
    const VariableLookup& variables_;
};

template <typename Interface> struct ComPointer {
    Interface* p = nullptr;
    ComPointer() = default;
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    ~ComPointer() {
        if (p) p->Release();
    }
};

// Whether the shell may be asked for a shortcut's icon: the icon file and the target it names, read from
// the shortcut file itself without resolving anything, are not on the network. A shortcut that cannot be
// read is left to the type's icon.
bool shellLinkIconIsLocal(const std::string& path, DriveKinds& drives) {
    ComPointer<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link.p))))
        return false;
    ComPointer<IPersistFile> file;
    if (FAILED(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p)))) return false;
    if (FAILED(file.p->Load(wideFromAnsi(path).c_str(), STGM_READ))) return false;
    char icon[MAX_PATH] = {};
    int index = 0;
    if (FAILED(link.p->GetIconLocation(icon, MAX_PATH, &index))) icon[0] = '\0';
    char target[MAX_PATH] = {};
    if (link.p->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH) != S_OK) target[0] = '\0';
    char expanded[MAX_PATH] = {};
    const DWORD length = ExpandEnvironmentStringsA(icon, expanded, MAX_PATH);
    const std::string iconPath = length > 0 && length <= MAX_PATH ? std::string(expanded) : std::string(icon);
    return shortcutIconIsLocal(iconPath, target, drives);
}

// The same for an Internet shortcut, an INI file whose IconFile and URL are read as text.
bool internetShortcutIconIsLocal(const std::string& path, DriveKinds& drives) {
    char icon[MAX_PATH] = {};
    GetPrivateProfileStringA("InternetShortcut", "IconFile", "", icon, MAX_PATH, path.c_str());
    char url[2048] = {};
    GetPrivateProfileStringA("InternetShortcut", "URL", "", url, sizeof url, path.c_str());
    return !urlNamesRemoteFile(url) && shortcutIconIsLocal(icon, std::string(), drives);
}

const wchar_t* wide(const WideText& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// A wide path as the rules of shortcutIconIsLocal read it: only its start (separators, drive letter)
// counts, which the code page keeps whatever it does with the other characters.
std::string narrowed(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string();
    std::string out(size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], length, nullptr, nullptr);
    out.resize(size_t(length - 1));
    return out;
}

// shellLinkIconIsLocal for a shortcut found in a live folder, read through the wide interface.
bool wideShellLinkIconIsLocal(const WideText& path, DriveKinds& drives) {
    ComPointer<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link.p))))
        return false;
    ComPointer<IPersistFile> file;
    if (FAILED(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p)))) return false;
    if (FAILED(file.p->Load(wide(path), STGM_READ))) return false;
    wchar_t icon[MAX_PATH] = {};
    int index = 0;
    if (FAILED(link.p->GetIconLocation(icon, MAX_PATH, &index))) icon[0] = L'\0';
    wchar_t target[MAX_PATH] = {};
    if (link.p->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH) != S_OK) target[0] = L'\0';
    wchar_t expanded[MAX_PATH] = {};
    const DWORD length = ExpandEnvironmentStringsW(icon, expanded, MAX_PATH);
    return shortcutIconIsLocal(narrowed(length > 0 && length <= MAX_PATH ? expanded : icon), narrowed(target), drives);
}

bool wideInternetShortcutIconIsLocal(const WideText& path, DriveKinds& drives) {
    wchar_t icon[MAX_PATH] = {};
    GetPrivateProfileStringW(L"InternetShortcut", L"IconFile", L"", icon, MAX_PATH, wide(path));
    wchar_t url[2048] = {};
    GetPrivateProfileStringW(L"InternetShortcut", L"URL", L"", url, 2048, wide(path));
    return !urlNamesRemoteFile(narrowed(url)) && shortcutIconIsLocal(narrowed(icon), std::string(), drives);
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

// The image index of a path in the system's small-icon list; -1 when the shell gives none. With
// SHGFI_USEFILEATTRIBUTES the shell goes by the name and the attributes given, and touches no file.
int shellImage(IconLookups& lookups, const std::string& path, DWORD attributes, UINT extra) {
    SHFILEINFOA file = {};
    const DWORD_PTR list =
        SHGetFileInfoA(path.c_str(), attributes, &file, sizeof file, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | extra);
    if (!list) return -1;
    if (!lookups.imageList) lookups.imageList = reinterpret_cast<HIMAGELIST>(list);
    return file.iIcon;
}

// shellImage for a wide path from the disk (a name outside the code page reaches the shell whole).
int wideShellImage(IconLookups& lookups, const WideText& path) {
    SHFILEINFOW file = {};
    const DWORD_PTR list =
        SHGetFileInfoW(wide(path), 0, &file, sizeof file, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    if (!list) return -1;
    if (!lookups.imageList) lookups.imageList = reinterpret_cast<HIMAGELIST>(list);
    return file.iIcon;
}

} // namespace

int menuIconSize() {
    const int size = GetSystemMetrics(SM_CXSMICON);
    return size > 0 ? size : 16;
}

// What one opening works with: the lookups of the library, the clock of its budget, the drives' kinds.
class MenuIcons::Session {
public:
    Session(IconLookups& lookups, uint32_t ms) : lookups(lookups), budget(clock, ms) {}
    IconLookups& lookups;
    ComApartment com;
    CounterClock clock;
    IconBudget budget;
    Drives drives;
    ProcessEnvironment variables;
    Win32LaunchPlatform platform;
    int typesAsked = 0; // file types asked of the shell in this opening
};

MenuIcons::MenuIcons(const std::vector<HMENU>& handles, int size) : size_(size) {
    for (size_t k = 0; k < handles.size(); ++k)
        if (handles[k]) menuIndex_.emplace(handles[k], k);
}

bool MenuIcons::typeHasIconPerFile(IconLookups& lookups, const std::string& extension) {
    auto known = lookups.typeWithIconPerFile.find(extension);
    if (known == lookups.typeWithIconPerFile.end()) {
        if (lookups.typeWithIconPerFile.size() >= 1024) lookups.typeWithIconPerFile.clear();
        known = lookups.typeWithIconPerFile.emplace(extension, typeWithIconPerFile(extension)).first;
    }
    return known->second;
}

int MenuIcons::typeImage(Session& session, const std::string& key) {
    IconLookups& lookups = session.lookups;
    auto known = lookups.typeImages.find(key);
    if (known != lookups.typeImages.end()) return known->second;
    if (!session.budget.timeLeft() && session.typesAsked >= iconTypesAlwaysAsked) return -1;
    ++session.typesAsked;
    // A made-up name of the type: only its extension and the attributes count.
    const bool folder = key == "\\";
    const int image = shellImage(lookups, folder ? "folder" : "file" + key,
                                 folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES);
    if (lookups.typeImages.size() >= 1024) lookups.typeImages.clear();
    lookups.typeImages.emplace(key, image);
    return image;
}

int MenuIcons::imageOfFile(Session& session, const Found& file) {
    const bool folder = (file.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder) {
        // A folder customised by its desktop.ini is read-only or a system folder, and a drive has an icon of
        // its own; any other folder shows the folder icon.
        const std::string trimmedFolder = trimmedEnd(file.path, "\\");
        if (!(file.attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)) && trimmedFolder.size() > 3)
            return typeImage(session, "\\");
        return shellImage(session.lookups, file.path, 0, 0);
    }
    const std::string extension = typeIconKey(file.path, false);
    if (!extension.empty() && !typeHasIconPerFile(session.lookups, extension)) return typeImage(session, extension);
    // The shell reads a shortcut's icon from the place it names: only when that is not on the network.
    if (extension == ".LNK" && !shellLinkIconIsLocal(file.path, session.drives)) return typeImage(session, extension);
    if (extension == ".URL" && !internetShortcutIconIsLocal(file.path, session.drives))
        return typeImage(session, extension);
    return shellImage(session.lookups, file.path, 0, 0);
}

int MenuIcons::imageOfWideFile(Session& session, const WideText& path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // As imageOfFile: only a customised folder or a drive has an icon of its own.
        if (!(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)) && path.size() > 3)
            return typeImage(session, "\\");
        return wideShellImage(session.lookups, path);
    }
    const std::string extension = typeIconKey(path, false);
    if (!extension.empty() && !typeHasIconPerFile(session.lookups, extension)) return typeImage(session, extension);
    if (extension == ".LNK" && !wideShellLinkIconIsLocal(path, session.drives)) return typeImage(session, extension);
    if (extension == ".URL" && !wideInternetShortcutIconIsLocal(path, session.drives))
        return typeImage(session, extension);
    return wideShellImage(session.lookups, path);
}

MenuIcons::Choice MenuIcons::chooseWide(Session& session, const WideText& target, bool folder, bool mayTouchDisk) {
    const std::string typeKey = typeIconKey(target, folder);
    // A live folder on a share lists only paths on it: never looked at, their type's icon is final.
    if (target.size() >= MAX_PATH || !mayTouchPath(target, session.drives)) return typeChoice(session, typeKey, true);
    const std::string key = iconCacheKey(target);
    if (std::optional<int> image = session.lookups.paths.find(key)) return Choice{*image, true};
    if (!mayTouchDisk) return typeChoice(session, typeKey, false);
    const DWORD attributes = GetFileAttributesW(wide(target));
    // Gone since the listing: no icon, as a click would start nothing.
    if (attributes == INVALID_FILE_ATTRIBUTES) return Choice{-1, true};
    const int image = imageOfWideFile(session, target, attributes);
    if (image >= 0) session.lookups.paths.put(key, image);
    return Choice{image, true};
}

MenuIcons::Choice MenuIcons::chooseAt(Session& session, const Progress& progress, size_t position, bool mayTouchDisk) {
    const bool folder = progress.folders[position] != 0;
    if (!progress.wideTargets[position].empty())
        return chooseWide(session, progress.wideTargets[position], folder, mayTouchDisk);
    return choose(session, progress.targets[position], folder, mayTouchDisk);
}

MenuIcons::Choice MenuIcons::typeChoice(Session& session, const std::string& typeKey, bool final) {
    const int image = typeImage(session, typeKey);
    // A type the budget left unasked is asked at a later opening.
    if (image < 0 && session.lookups.typeImages.find(typeKey) == session.lookups.typeImages.end())
        return Choice{-1, false};
    return Choice{image, final};
}

MenuIcons::Choice MenuIcons::choose(Session& session, const std::string& target, bool folder, bool mayTouchDisk) {
    if (target.empty() || target.size() >= MAX_PATH) return Choice{-1, true};
    const std::string typeKey = typeIconKey(target, folder);
    const std::string key = upperCased(target);
    auto found = found_.find(key);
    if (found == found_.end()) {
        Found where;
        if (target.find_first_of("\\/:") != std::string::npos) {
            // A path: made full from its text; a share or a remote drive is never looked at.
            where.path = fullPathOf(target);
            where.touchable = !where.path.empty() && mayTouchPath(where.path, session.drives);
            if (!where.touchable) return typeChoice(session, typeKey, true);
            if (std::optional<int> image = session.lookups.paths.find(where.path)) return Choice{*image, true};
            if (!mayTouchDisk) return typeChoice(session, typeKey, false);
            where.attributes = GetFileAttributesA(where.path.c_str());
        } else {
            // A bare name, where the shell finds it: in the first local search folder that holds it, else
            // where App Paths registers it.
            if (!mayTouchDisk) return typeChoice(session, typeKey, false);
            if (!searched_) {
                const SearchPlaces places{programFolder(), currentFolder(), windowsFolder(), systemFolder(),
                                          environmentText("PATH")};
                searchFolders_ = touchableFolders(programSearchFolders(places), session.drives);
                searched_ = true;
            }
            SystemFiles files(session.drives, session.variables);
            const IconFile file = findIconFile(target, searchFolders_, files);
            if (file.untouchable) return typeChoice(session, typeKey, true);
            where = Found{file.path, file.found ? DWORD(file.attributes) : INVALID_FILE_ATTRIBUTES, file.found};
        }
        found = found_.emplace(key, std::move(where)).first;
    }
    const Found& file = found->second;
    // Nothing there: no icon, as a launch would start nothing.
    if (file.attributes == INVALID_FILE_ATTRIBUTES) return Choice{-1, true};
    if (std::optional<int> image = session.lookups.paths.find(file.path)) return Choice{*image, true};
    if (!mayTouchDisk) return typeChoice(session, typeKey, false);
    const int image = imageOfFile(session, file);
    if (image >= 0) session.lookups.paths.put(file.path, image);
    return Choice{image, true};
}

HBITMAP MenuIcons::bitmapOf(IconLookups& lookups, int image) {
    if (image < 0 || !lookups.imageList) return nullptr;
    auto known = bitmaps_.find(image);
    if (known != bitmaps_.end()) return known->second.get();
    if (!cap_.admit(image)) return nullptr;
    const IconHandle shell(ImageList_GetIcon(lookups.imageList, image, ILD_NORMAL));
    Bitmap bitmap(shell ? premultipliedFromIcon(shell.get(), size_) : nullptr);
    return bitmaps_.emplace(image, std::move(bitmap)).first->second.get();
}

bool MenuIcons::show(HMENU menu, int position, Progress& progress, IconLookups& lookups, const Choice& choice) {
    uint8_t& mark = progress.marks[size_t(position)];
    bool changed = false;
    if (choice.final || mark == ToDo) {
        HBITMAP bitmap = bitmapOf(lookups, choice.image);
        // A type icon shown for now goes when the target turns out to be missing.
        if (bitmap || mark == TypeShown) {
            MENUITEMINFOA icon = {};
            icon.cbSize = sizeof icon;
            icon.fMask = MIIM_BITMAP;
            icon.hbmpItem = bitmap;
            SetMenuItemInfoA(menu, UINT(position), TRUE, &icon);
            changed = true;
        }
    }
    if (choice.final) {
        mark = Done;
        --progress.left;
    } else if (choice.image >= 0) {
        mark = TypeShown;
    }
    return changed;
}

bool MenuIcons::lookAtFiles(HMENU menu, Progress& progress, Session& session) {
    const size_t count = progress.marks.size();
    bool changed = false;
    size_t looked = 0;
    while (progress.left > 0 && looked < count && session.budget.timeLeft()) {
        const int position = int(progress.next % count);
        progress.next = (progress.next + 1) % count;
        ++looked;
        if (progress.marks[size_t(position)] == Done) continue;
        const Choice choice = chooseAt(session, progress, size_t(position), true);
        changed = show(menu, position, progress, session.lookups, choice) || changed;
    }
    return changed;
}

bool MenuIcons::pending() const {
    for (const auto& menu : progress_)
        if (menu.second.left > 0) return true;
    return false;
}

void MenuIcons::forgetStaleLiveMenus(const LiveMenus* live, HMENU keep) {
    for (auto menu = progress_.begin(); menu != progress_.end();) {
        if (menu->first != keep && menu->second.live &&
            (!live || iconProgressIsStale(menu->second.liveOpening, live->openingOf(menu->first))))
            menu = progress_.erase(menu);
        else
            ++menu;
    }
}

bool MenuIcons::goOn(IconLookups& lookups, uint32_t sliceMs, const LiveMenus* live) {
    // A live menu read again since (or gone, its handle perhaps reused) waits for its next decorate.
    forgetStaleLiveMenus(live);
    Session session(lookups, sliceMs);
    bool changed = false;
    for (auto& menu : progress_) {
        if (!session.budget.timeLeft()) break;
        if (menu.second.left > 0) changed = lookAtFiles(menu.first, menu.second, session) || changed;
    }
    return changed;
}

bool MenuIcons::readTargets(HMENU menu, Progress& progress, const MenuTree& tree, Session& session,
                            const LiveMenus* live) {
    const int count = GetMenuItemCount(menu);
    if (count <= 0) return false;
    progress.marks.assign(size_t(count), ToDo);
    progress.targets.assign(size_t(count), std::string());
    progress.wideTargets.assign(size_t(count), WideText());
    progress.folders.assign(size_t(count), 0);
    progress.left = size_t(count);
    progress.next = 0;
    // What each entry starts, read from the real menu rather than the tree: what the realisation left out or
    // grayed has no entry, and every position read is one that exists.
    auto index = menuIndex_.find(menu);
    const std::string ownFolder =
        index == menuIndex_.end() ? std::string()
                                  : iconTargetOfMenu(tree, index->second, session.variables, session.platform);
    const WideText* liveFolder = live ? live->folderOf(menu) : nullptr;
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, UINT(position), TRUE, &item) || (item.fType & MFT_SEPARATOR) ||
            (item.fState & MFS_GRAYED))
            continue;
        std::string& target = progress.targets[size_t(position)];
        WideText& wideTarget = progress.wideTargets[size_t(position)];
        if (item.hSubMenu) {
            auto sub = menuIndex_.find(item.hSubMenu);
            if (sub != menuIndex_.end()) {
                target = iconTargetOfMenu(tree, sub->second, session.variables, session.platform);
            } else if (const WideText* folder = live ? live->folderOf(item.hSubMenu) : nullptr) {
                wideTarget = *folder;
            }
            progress.folders[size_t(position)] = 1;
        } else if (item.wID != 0) {
            if (const WideText* liveTarget = live ? live->targetOf(int32_t(item.wID)) : nullptr) {
                wideTarget = *liveTarget;
                progress.folders[size_t(position)] =
                    liveFolder && liveEntryIsFolder(false, position, wideTarget, *liveFolder);
            } else {
                target = iconTargetOfCommand(tree, int32_t(item.wID), session.variables, session.platform);
                // The open-folder entry heads a folder submenu and starts its folder.
                progress.folders[size_t(position)] = position == 0 && !target.empty() && target == ownFolder;
            }
        }
    }
    return true;
}

void MenuIcons::decorate(HMENU menu, const MenuTree& tree, IconLookups& lookups, const LiveMenus* live) {
    if (!menu) return;
    const uint32_t liveOpening = live ? live->openingOf(menu) : 0;
    const bool isLive = liveOpening != 0;
    if (!isLive && menuIndex_.find(menu) == menuIndex_.end()) return;
    // Subfolder menus that went with an earlier reading of their parent leave no progress behind; the
    // opening menu's own is started over below, knowing it was opened before.
    if (live) forgetStaleLiveMenus(live, menu);
    Progress& progress = progress_[menu];
    // A live menu's contents were put in again by this opening: its entries start over. What was found
    // stays in the library's path cache, and the bitmaps are the build's, one per image: nothing grows.
    if (isLive && (progress.marks.empty() || iconProgressIsStale(progress.liveOpening, liveOpening))) {
        const bool opened = progress.opened;
        progress = Progress();
        progress.live = true;
        progress.liveOpening = liveOpening;
        progress.opened = opened;
    }
    const bool firstOpening = !progress.opened;
    const bool read = progress.marks.empty();
    if (!read && progress.left == 0) return;
    Session session(lookups, iconBudgetMs(firstOpening));
    if (read && !readTargets(menu, progress, tree, session, live)) return;
    progress.opened = true;
    if (progress.left == 0) return;
    const int count = int(progress.marks.size());

    // Every entry that shows nothing yet gets what is known without the disk: the icon of a path looked at
    // before, else its type's icon.
    for (int position = 0; position < count; ++position) {
        if (progress.marks[size_t(position)] != ToDo) continue;
        show(menu, position, progress, lookups, chooseAt(session, progress, size_t(position), false));
    }

    // Then the files themselves, while time is left, from where the last opening stopped.
    lookAtFiles(menu, progress, session);
}

} // namespace lauvik
