// Which listed names a path of folder part + name leads back to, as the Win32 path rules read them.
#include "menu/folder_names.h"

#include <gtest/gtest.h>

using namespace lauvik;

namespace {

struct NameCase {
    const char* name;
    bool reached;
};

TEST(ReachedByName, PathRulesForTheLastName) {
    const NameCase cases[] = {
        {"Plain", true},
        {"readme.txt", true},
        {"two.dots.txt", true},
        {".hidden-style", true},
        {"inner space.txt", true},
        {" leading space", true},
        {"", false},
        {"Trail.", false},       // the trailing dot is dropped
        {"Space ", false},       // the trailing space is dropped
        {"dots...", false},
        {"what?.txt", false},    // a character the code page cannot show
        {"star*", false},
        {"stream:name", false},
        {"NUL", false},
        {"nul.txt", false},      // a device with any extension
        {"Con", false},
        {"prn.a.b", false},
        {"aux .txt", false},     // spaces before the first dot do not count
        {"COM1", false},
        {"lpt9.log", false},
        {"COM0", true},          // only 1 to 9 are devices
        {"COM10", true},
        {"LPT", true},
        {"CONSOLE", true},
        {"NULL.txt", true},
        {"x.nul", true},         // the device name must come first
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string("name \"") + c.name + "\"");
        EXPECT_EQ(reachedByName(c.name), c.reached);
    }
}

} // namespace
