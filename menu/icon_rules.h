// The rules that bound the popup menu's icon work: which paths are never touched (the network), the time
// budget of one opening, where a program is registered, and the library's bounded path -> icon cache.
#pragma once

#include "menu/variables.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lauvik {

// What the platform says about drive letters.
class DriveKinds {
public:
    virtual ~DriveKinds() = default;
    // True for a drive the system reaches over the network (a mapped share).
    virtual bool isRemote(char driveLetter) = 0;
};

// True for a path that starts with two separators: a share (\\server\share), or a device or long-path form
// (\\?\, \\.\), which may name a share as well.
bool isNetworkPath(const std::string& path);

// Whether the icon work may hand this full path to the file system or the shell: only a path on a drive
// letter that is not remote. A share, a device path, a path without a drive (not made full) and a path on a
// remote drive are never touched; their entries show their type's icon.
bool mayTouchPath(const std::string& fullPath, DriveKinds& drives);

// The folders of a program search that may be looked in, in their order: those mayTouchPath allows.
std::vector<std::string> touchableFolders(const std::vector<std::string>& folders, DriveKinds& drives);

// Whether a shortcut's icon may be asked of the shell: its icon file and the file it leads to (either may be
// empty) are both touchable. A bare module name (no folder, no drive) is looked up among the system's own
// files and is allowed.
bool shortcutIconIsLocal(const std::string& iconLocation, const std::string& linkTarget, DriveKinds& drives);

// Whether an Internet shortcut's URL names a file on another machine: file://host/... or file:\\host\...
bool urlNamesRemoteFile(const std::string& url);

// The key of the icon an entry shows when its target is not looked at: "\" for a folder, otherwise the
// upper-cased extension of the last name with its dot (".EXE"), or "" for a name without one.
std::string typeIconKey(const std::string& target, bool folder);

// A value of the App Paths registration of a program.
struct RegisteredText {
    std::string text;
    bool expand = false; // stored as REG_EXPAND_SZ: %NAME% is replaced before use
};

// The App Paths keys of the per-user and the machine-wide registry.
class AppPathsRegistry {
public:
    virtual ~AppPathsRegistry() = default;
    // The default value of App Paths\name under the user's (perUser) or the machine's key, if it is a text.
    virtual std::optional<RegisteredText> read(bool perUser, const std::string& name) = 0;
};

// The path registered for a program name, as the shell finds it: the per-user key first, then the
// machine-wide one; expanded when stored for expansion, without surrounding quotes. Empty when none.
std::string registeredAppPath(AppPathsRegistry& registry, const std::string& name, const VariableLookup& variables);

// A clock in milliseconds; it may wrap around.
class MilliClock {
public:
    virtual ~MilliClock() = default;
    virtual uint32_t nowMs() = 0;
};

// The time one opening of one menu may spend on icons, on a clock that may wrap around.
class IconBudget {
public:
    IconBudget(MilliClock& clock, uint32_t ms);
    bool timeLeft();
    uint32_t elapsedMs();

private:
    MilliClock& clock_;
    uint32_t start_;
    uint32_t ms_;
};

// The budgets of the popup menu: a menu's first opening gives every entry what is known without the disk
// (the icon of a path looked at before, else its type's icon) and then looks at files while time is left;
// every later opening goes on looking where the last one stopped, for a shorter time, so that showing the
// menu again costs little more than showing it without icons.
constexpr uint32_t iconBudgetFirstOpeningMs = 10;
constexpr uint32_t iconBudgetLaterOpeningMs = 2;
inline uint32_t iconBudgetMs(bool firstOpening) {
    return firstOpening ? iconBudgetFirstOpeningMs : iconBudgetLaterOpeningMs;
}
// The first file types one opening meets are asked for their icons even once its time is over: such a
// question touches no file and costs little, except the very first of a process, which builds the shell's
// icon lists and may take the whole budget; without this, that opening's entries would show no icon at all.
constexpr int iconTypesAlwaysAsked = 8;
// While a menu is up and the user looks at it, the lookups go on in slices of this many milliseconds, one
// every iconSliceEveryMs: the menu stays responsive and its icons arrive. The first slice waits until the
// menu has had time to show (a big one takes tens of milliseconds), so that it never delays the show itself.
constexpr uint32_t iconSliceMs = 8;
constexpr uint32_t iconSliceEveryMs = 40;
constexpr uint32_t iconFirstSliceAfterMs = 150;

// The images a build holds a bitmap for: at most a fixed number, first come first held; an image beyond them
// gets none, so a build's GDI objects and address space stay bounded whatever its entries show.
class ImageCap {
public:
    explicit ImageCap(size_t cap) : cap_(cap) {}
    // True when the image is held, or was just taken in because there was room.
    bool admit(int image);
    size_t size() const { return held_.size(); }

private:
    size_t cap_;
    std::vector<int> held_;
};

// Least-recently-used map from a full path, compared without regard to ASCII case, to the shell's image
// index of its icon. Holds at most capacity paths; adding one more forgets the least recently used.
class IconCache {
public:
    explicit IconCache(size_t capacity = 4096) : capacity_(capacity == 0 ? 1 : capacity) {}

    // The image of the path, which becomes the most recently used; nothing when it is not held.
    std::optional<int> find(const std::string& path);
    // Holds the path's image as the most recently used.
    void put(const std::string& path, int image);
    size_t size() const { return order_.size(); }
    size_t capacity() const { return capacity_; }

private:
    struct Held {
        std::string key;
        int image;
    };
    size_t capacity_;
    std::list<Held> order_; // most recently used first
    std::unordered_map<std::string, std::list<Held>::iterator> byKey_;
};

} // namespace lauvik
