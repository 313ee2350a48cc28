// Which listed names a path of folder part + name leads back to, as the Win32 path rules read them, and how
// a name listed in UTF-16 is written in 8 bits.
#include "menu/folder_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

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

// Code page 1252 or 932, for the few characters the tests use: what each turns exactly into, if anything.
// Each falls back to a look-alike in Windows' best-fit tables (an omega to "O"; a yen sign in 932 to "\"), which
// an exact conversion must never take.
class StandInEncoding : public NameEncoding {
public:
    explicit StandInEncoding(bool japanese) : japanese_(japanese) {}
    std::optional<std::string> exactly(const std::u16string& text) const override {
        std::string out;
        for (char16_t c : text) {
            if (c < 0x80) {
                out += char(c);
                continue;
            }
            const std::map<char16_t, std::string>& table = japanese_ ? cp932_ : cp1252_;
            auto found = table.find(c);
            if (found == table.end()) return std::nullopt;
            out += found->second;
        }
        return out;
    }

private:
    bool japanese_;
    std::map<char16_t, std::string> cp1252_{{u'\u00A5', "\xA5"}, {u'\u00E9', "\xE9"}};
    std::map<char16_t, std::string> cp932_{{u'\u03A9', "\x83\xB6"}, {u'\u30BD', "\x83\x5C"}, {u'\u8868', "\x95\x5C"}};
};

struct WrittenCase {
    const char* name;
    bool japanese;
    std::u16string longName;
    std::u16string shortName; // what the entry has; empty: none
    NameForm form;
    std::string written;
    bool shortAsked;
};

TEST(WrittenNameOf, LongNameWhenExactElseShortElseLeftOut) {
    const WrittenCase cases[] = {
        {"ascii", false, u"readme.txt", u"", NameForm::AsListed, "readme.txt", false},
        {"ascii_with_a_short_name_too", false, u"long file name.txt", u"LONGFI~1.TXT", NameForm::AsListed,
         "long file name.txt", false},
        {"accent_in_1252", false, u"caf\u00E9.txt", u"CAF~1.TXT", NameForm::AsListed, "caf\xE9.txt", false},
        {"yen_in_1252", false, u"\u00A5.txt", u"_~1.TXT", NameForm::AsListed, "\xA5.txt", false},
        {"omega_outside_1252", false, u"\u03A9.txt", u"_~~~~1G3.TXT", NameForm::Short, "_~~~~1G3.TXT", true},
        {"omega_in_932", true, u"\u03A9.txt", u"_~~~~1G3.TXT", NameForm::AsListed, "\x83\xB6.txt", false},
        {"yen_never_a_backslash_in_932", true, u"\u00A5.txt", u"_~1.TXT", NameForm::Short, "_~1.TXT", true},
        {"trail_backslash_character_in_932", true, u"\u30BD\u8868.txt", u"", NameForm::AsListed,
         "\x83\x5C\x95\x5C.txt", false},
        {"outside_without_a_short_name", false, u"\u2603.txt", u"", NameForm::LeftOut, "", true},
        {"short_name_that_is_the_long_one", false, u"\u2603.txt", u"\u2603.txt", NameForm::LeftOut, "", true},
        {"short_name_outside_too", false, u"\u2603\u2603.txt", u"\u2603~1.TXT", NameForm::LeftOut, "", true},
        {"snowman_outside_932", true, u"\u2603.txt", u"_~~~~1A2.TXT", NameForm::Short, "_~~~~1A2.TXT", true},
        {"short_name_cuts_the_extension", false, u"\u2603.html", u"_~~~~1A2.HTM", NameForm::LeftOut, "", true},
        {"short_name_keeps_a_three_letter_extension", false, u"\u2603 x.Htm", u"_~~~~1A2.HTM", NameForm::Short,
         "_~~~~1A2.HTM", true},
        {"no_extension_either_way", false, u"\u2603 folder", u"_~~~~1A2", NameForm::Short, "_~~~~1A2", true},
        {"extension_outside_the_code_page", false, u"a.\u2603", u"A~1._", NameForm::LeftOut, "", true},
    };
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool asked = false;
        const WrittenName written = writtenNameOf(c.longName, StandInEncoding(c.japanese), [&] {
            asked = true;
            return c.shortName;
        });
        EXPECT_EQ(written.form, c.form);
        EXPECT_EQ(written.name, c.written);
        EXPECT_EQ(asked, c.shortAsked) << "the short name is asked for only when the long one cannot be written";
    }
}

} // namespace
