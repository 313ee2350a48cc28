// "%NAME%" expansion against a stand-in environment, with the rules ExpandEnvironmentStringsA follows.
#include "menu/variables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace lauvik;

namespace {

// A few variables; names are compared without regard to case, as in a Windows environment.
struct StandInEnvironment : VariableLookup {
    // Keys are stored upper-case because find upper-cases the name before looking it up. "PCT"
    // holds a reference to show that a value is not expanded a second time, and "EMPTY" shows that
    // a variable set to "" removes its token.
    std::map<std::string, std::string> values = {
        {"WINDIR", "C:\\windows"}, {"APPDATA", "C:\\users\\me\\AppData\\Roaming"}, {"A", "x"},
        {"B", "yy"},               {"EMPTY", ""},                                   {"PCT", "%A%"},
        {"WITH SPACE", "s"},
    };
    // Only ASCII a–z are upper-cased, so "windir" finds "WINDIR" and other bytes are compared as
    // they are. A missing name gives nullopt, which the cases expect to stay in the text as typed.
    std::optional<std::string> find(const std::string& name) const override {
        std::string upper = name;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        auto found = values.find(upper);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
};

// The name becomes the test's suffix through the lambda in INSTANTIATE_TEST_SUITE_P, so it must be
// unique and hold only letters, digits and underscores.
struct ExpandCase {
    const char* name;
    std::string text;
    std::string expanded;
};

// Google Test prints a failing parameter with this, so only the name shows. The assertion adds the
// input text itself.
void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.name; }

class Expand : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(Expand, AsTheSystemExpands) {
    EXPECT_EQ(expandVariables(GetParam().text, StandInEnvironment()), GetParam().expanded)
        << "text: " << GetParam().text;
}

// The percent sign that closes an unset name is never reused to open another, so "%NOPE%A%" stays
// whole. After a set name, the text that follows is plain, so "%A%B%" gives "x" then "B%".
INSTANTIATE_TEST_SUITE_P(
    Rules, Expand,
    ::testing::Values(
        ExpandCase{"no_variable", "notepad.exe x.txt", "notepad.exe x.txt"},
        ExpandCase{"empty_text", "", ""},
        ExpandCase{"program_path", "%WINDIR%\\notepad.exe %APPDATA%\\x.ini",
                   "C:\\windows\\notepad.exe C:\\users\\me\\AppData\\Roaming\\x.ini"},
        ExpandCase{"name_in_any_case", "%windir%\\a", "C:\\windows\\a"},
        ExpandCase{"two_in_a_row", "%A%%B%", "xyy"},
        ExpandCase{"unset_stays", "%NOPE%\\a.exe", "%NOPE%\\a.exe"},
        ExpandCase{"unset_closing_percent_opens_nothing", "%NOPE%A%", "%NOPE%A%"},
        ExpandCase{"set_after_unset", "%NOPE%%A%", "%NOPE%x"},
        ExpandCase{"text_after_set_variable", "%A%B%", "xB%"},
        ExpandCase{"lone_percent", "%", "%"},
        ExpandCase{"percent_at_end", "50%", "50%"},
        ExpandCase{"percent_inside", "a%b", "a%b"},
        ExpandCase{"unclosed_name", "%A", "%A"},
        ExpandCase{"double_percent", "%%", "%%"},
        ExpandCase{"double_percent_before_name", "%%A%", "%%A%"},
        ExpandCase{"percent_after_variable", "%A%%", "x%"},
        ExpandCase{"doubled_around_name", "x%%A%%y", "x%%A%%y"},
        ExpandCase{"set_to_empty", "%EMPTY%|", "|"},
        ExpandCase{"value_not_expanded_again", "%PCT%", "%A%"},
        ExpandCase{"space_is_part_of_the_name", "% A%%A %", "% A%%A %"},
        ExpandCase{"name_with_space", "%WITH SPACE%", "s"}),
    [](const auto& info) { return std::string(info.param.name); });

// The result is 5 × 40001 = 200005 characters, so expandVariables must cut nowhere at a fixed
// size.
TEST(ExpandLength, NoLimitOfItsOwn) {
    StandInEnvironment environment;
    environment.values["LONG"] = std::string(40000, 'v');
    std::string text;
    for (int i = 0; i < 5; ++i) text += "%LONG%;";
    std::string expected;
    for (int i = 0; i < 5; ++i) expected += std::string(40000, 'v') + ";";
    EXPECT_EQ(expandVariables(text, environment), expected);
}

} // namespace
