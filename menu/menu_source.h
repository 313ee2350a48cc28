// What a shown popup menu was built from, and whether it can be shown again as it is.
#pragma once

#include <cstdint>

namespace lauvik {

struct MenuSource {
    int32_t instance = 0;  // the instance whose menu is built; 0: none yet
    uint64_t revision = 0; // that instance's record revision when its menu was built
};

// True when the menu built from `built` is the menu of instance `id` whose record is now at `revision`:
// the same instance, not written to since (options dialog, settings load, pastemeter). Otherwise the shown
// menu is ended and built anew.
inline bool menuIsCurrent(const MenuSource& built, int32_t id, uint64_t revision) {
    return built.instance != 0 && built.instance == id && built.revision == revision;
}

} // namespace lauvik
