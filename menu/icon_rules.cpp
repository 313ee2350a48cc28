// The decision rules of the popup menu's icons: network paths, the time budget, App Paths and the cache.
#include "menu/icon_rules.h"

#include "common/text.h"

namespace lauvik {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

bool isNetworkPath(const std::string& path) {
    // "\\srv" and "//srv" qualify, while "\srv" or a single leading slash does not.
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

bool mayTouchPath(const std::string& fullPath, DriveKinds& drives) {
    if (isNetworkPath(fullPath)) return false;
    // Only an "X:\" or "X:/" start is accepted, so drive-relative "C:foo" and relative "foo\bar"
    // are refused as well.
    if (fullPath.size() < 3 || !isDriveLetter(fullPath[0]) || fullPath[1] != ':' || !isSeparator(fullPath[2]))
        return false;
    return !drives.isRemote(upperAscii(fullPath[0]));
}

std::vector<std::string> touchableFolders(const std::vector<std::string>& folders, DriveKinds& drives) {
    std::vector<std::string> kept;
    for (const std::string& folder : folders) {
        // A drive's root as PATH may name it ("C:") is a full path once it has its separator.
        const std::string full = folder.size() == 2 && folder[1] == ':' ? folder + "\\" : folder;
        if (mayTouchPath(full, drives)) kept.push_back(folder);
    }
    return kept;
}

bool shortcutIconIsLocal(const std::string& iconLocation, const std::string& linkTarget, DriveKinds& drives) {
    for (const std::string& path : {iconLocation, linkTarget}) {
        if (path.empty()) continue;
        if (path.find_first_of("\\/:") == std::string::npos) continue; // a system module such as shell32.dll
        if (!mayTouchPath(path, drives)) return false;
    }
    return true;
}

bool urlNamesRemoteFile(const std::string& url) {
    const std::string u = upperCased(trimmed(url, " \""));
    // The text is upper-cased after its quotes and spaces are trimmed, so any case of the scheme
    // matches.
    if (u.compare(0, 5, "FILE:") != 0) return false;
    std::string rest = u.substr(5);
    // file:///C:/x names a local file; file://host/x and file:\\host\x another machine.
    if (rest.compare(0, 4, "////") == 0) return true;
    if (rest.compare(0, 3, "///") == 0) return isNetworkPath(rest.substr(3));
    return isNetworkPath(rest);
}

std::string typeIconKey(const std::string& target, bool folder) {
    if (folder) return "\\";
    const size_t slash = target.find_last_of("\\/:");
    const size_t dot = target.find_last_of('.');
    // A dot that comes before the last separator belongs to a folder: "C:\v1.2\tool" has no
    // extension and gives "".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return upperCased(target.substr(dot));
}

std::string registeredAppPath(AppPathsRegistry& registry, const std::string& name, const VariableLookup& variables) {
    // An empty per-user value falls through to the machine-wide key instead of hiding it.
    for (bool perUser : {true, false}) {
        const std::optional<RegisteredText> value = registry.read(perUser, name);
        if (!value || value->text.empty()) continue;
        const std::string text = value->expand ? expandVariables(value->text, variables) : value->text;
        return trimmed(text, "\"");
    }
    return std::string();
}

IconBudget::IconBudget(MilliClock& clock, uint32_t ms) : clock_(clock), start_(clock.nowMs()), ms_(ms) {}

// Unsigned subtraction survives a wrap: a start of 4294967290 and a now of 5 give 11.
uint32_t IconBudget::elapsedMs() { return clock_.nowMs() - start_; }

bool IconBudget::timeLeft() { return elapsedMs() < ms_; }

bool ImageCap::admit(int image) {
    // An image already held is admitted even when the cap is full, so its bitmap keeps being used.
    for (int held : held_)
        if (held == image) return true;
    if (held_.size() >= cap_) return false;
    held_.push_back(image);
    return true;
}

std::optional<int> IconCache::find(const std::string& path) {
    auto found = byKey_.find(upperCased(path));
    if (found == byKey_.end()) return std::nullopt;
    // splice moves the node to the front without invalidating the iterator stored in byKey_.
    order_.splice(order_.begin(), order_, found->second);
    return found->second->image;
}

void IconCache::put(const std::string& path, int image) {
    std::string key = upperCased(path);
    auto found = byKey_.find(key);
    if (found != byKey_.end()) {
        // Updating an existing key keeps the count unchanged, so nothing is evicted.
        found->second->image = image;
        order_.splice(order_.begin(), order_, found->second);
        return;
    }
    // Since the constructor makes capacity_ at least 1, evicting before the insert keeps the size
    // within capacity. The map entry is erased first because its key lives in the node being
    // popped.
    if (order_.size() == capacity_) {
        byKey_.erase(order_.back().key);
        order_.pop_back();
    }
    order_.push_front(Held{key, image});
    // Held received a copy of key, so the original can be moved into the map.
    byKey_.emplace(std::move(key), order_.begin());
}

} // namespace lauvik
