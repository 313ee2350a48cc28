// The icon rules for a live folder's entries, whose paths come from the disk in UTF-16: which of them may be
// looked at, the type icon each shows meanwhile, and the key under which the library keeps its image.
#pragma once

#include "menu/icon_rules.h"
#include "menu/live_folder.h"

#include <cstdint>
#include <string>

namespace lauvik {

// mayTouchPath for a wide path: only a full path on a drive letter that is not remote. A live folder on a
// share, and every entry listed from it, is never looked at.
bool mayTouchPath(const WideText& fullPath, DriveKinds& drives);

// typeIconKey for a wide path: "\" for a folder, else the upper-cased extension with its dot; "" (the plain
// file's icon) for a name without one or with an extension outside ASCII.
std::string typeIconKey(const WideText& target, bool folder);

// The key of a wide path in the library's path cache: the path itself when it is all ASCII, so it meets the
// same file named by a menu line; otherwise "?" and its UTF-8 form ("?" never starts a real path).
std::string iconCacheKey(const WideText& path);

// Whether an entry of a live menu is a folder as far as its icon goes: a subfolder entry, or the open-folder
// entry that heads a live subfolder menu and starts that very folder.
bool liveEntryIsFolder(bool hasSubmenu, int position, const WideText& target, const WideText& menuFolder);

// A live menu's contents are put in again at every opening (opening: the live side's count of the one its
// entries come from). The icon progress of a menu belongs to one such opening: it starts over when the
// contents are not the ones it was made for.
inline bool iconProgressIsStale(uint32_t progressOpening, uint32_t currentOpening) {
    return progressOpening != currentOpening;
}

} // namespace lauvik
