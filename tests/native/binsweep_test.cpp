// The sweeper's argument text taken from its command line, and the emptying it chooses.
#include "binsweep/sweep.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using binsweep::SweepAction;

namespace {

// This names each action so EXPECT_STREQ reports both actions readably when they differ. A value
// outside the four enumerators shows as "?".
const char* actionName(SweepAction action) {
    switch (action) {
    case SweepAction::EmptyAllSilently: return "EmptyAllSilently";
    case SweepAction::EmptyDriveSilently: return "EmptyDriveSilently";
    case SweepAction::EmptyAllConfirmed: return "EmptyAllConfirmed";
    case SweepAction::Nothing: return "Nothing";
    }
    return "?";
}

// These short aliases keep the table rows below on one line each.
constexpr SweepAction all = SweepAction::EmptyAllSilently;
constexpr SweepAction drive = SweepAction::EmptyDriveSilently;
constexpr SweepAction confirmed = SweepAction::EmptyAllConfirmed;
constexpr SweepAction nothing = SweepAction::Nothing;

// One table row: the whole command line, the tail commandTail must return, and the decideSweep
// result for that tail.
struct SweepCase {
    const char* name;
    const char* commandLine;
    const char* tail;
    SweepAction action;
    const char* rootPath; // nullptr: none handed over
};

// gtest prints a parameter through PrintTo, so a failure names its row instead of dumping the
// struct's pointers.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class SweepTable : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepTable, TailAndDecision) {
    const SweepCase& c = GetParam();
    // The tail starts after the program name and the spaces that follow it. A quoted name ends at
    // its closing quote, or at the line's end if the quote is unclosed. An unquoted name ends at
    // the first byte of 32 or below after its first byte. A line starting with a space has no
    // name, so only the spaces are skipped.
    const char* tail = binsweep::commandTail(c.commandLine);
    EXPECT_EQ(std::string(tail), c.tail);

    // 64 bytes is more than any root in the table needs, so the fit rule never decides a row here.
    char root[64];
    // Exactly "all" empties everything silently. An empty tail asks for confirmation. Otherwise a
    // tail whose whole text sorts byte-wise, unsigned, between "C:" and "Z:" empties one bin, with
    // the tail minus outer spaces as root. So "C;" is in (';' is 0x3B, above ':' at 0x3A), "Z" is
    // in as a prefix of "Z:", and "Za" is out.
    binsweep::SweepDecision decision = binsweep::decideSweep(tail, root, sizeof root);
    EXPECT_STREQ(actionName(decision.action), actionName(c.action));
    if (c.rootPath) {
        ASSERT_NE(decision.rootPath, nullptr);
        EXPECT_EQ(std::string(decision.rootPath), c.rootPath);
    } else {
        EXPECT_EQ(decision.rootPath, nullptr);
    }
    // Flags are only checked when something is emptied: 0 for the confirmed emptying, 7 for both
    // silent ones.
    if (c.action != nothing) {
        EXPECT_EQ(decision.flags, c.action == confirmed ? 0u : 7u);
    }
}

// Every row: the whole command line as GetCommandLineA returns it, its tail, what is emptied.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, SweepTable,
    ::testing::Values(
        // Nothing after the name: the confirmed emptying.
        SweepCase{"name_only", "binsweep.exe", "", confirmed, nullptr},
        SweepCase{"name_and_spaces", "binsweep.exe   ", "", confirmed, nullptr},
        SweepCase{"empty_command_line", "", "", confirmed, nullptr},
        SweepCase{"quoted_name_only", "\"C:\\My Tools\\binsweep.exe\"", "", confirmed, nullptr},
        SweepCase{"quoted_name_and_spaces", "\"binsweep.exe\"    ", "", confirmed, nullptr},
        SweepCase{"unclosed_quote_runs_to_end", "\"binsweep.exe all", "", confirmed, nullptr},
        SweepCase{"unclosed_quote_with_spaces", "\"C:\\My Tools\\binsweep.exe  D:", "", confirmed, nullptr},
        // "all" exactly, and its near misses.
        SweepCase{"all", "binsweep.exe all", "all", all, nullptr},
        SweepCase{"quoted_name_spaces_all", "\"C:\\My Tools\\binsweep.exe\"    all", "all", all, nullptr},
        SweepCase{"quoted_name_then_all_without_space", "\"binsweep.exe\"all", "all", all, nullptr},
        SweepCase{"several_spaces_before_all", "binsweep.exe     all", "all", all, nullptr},
        SweepCase{"all_with_trailing_space", "binsweep.exe all ", "all ", nothing, nullptr},
        SweepCase{"ALL", "binsweep.exe ALL", "ALL", nothing, nullptr},
        SweepCase{"All", "binsweep.exe All", "All", nothing, nullptr},
        SweepCase{"al", "binsweep.exe al", "al", nothing, nullptr},
        SweepCase{"all_all", "binsweep.exe all all", "all all", nothing, nullptr},
        // The drive range "C:" to "Z:", whole texts compared.
        SweepCase{"C_colon", "binsweep.exe C:", "C:", drive, "C:"},
        SweepCase{"C_colon_backslash", "binsweep.exe C:\\", "C:\\", drive, "C:\\"},
        SweepCase{"C_alone", "binsweep.exe C", "C", nothing, nullptr},
        SweepCase{"C_then_byte_below_colon", "binsweep.exe C9", "C9", nothing, nullptr},
        SweepCase{"C_then_byte_above_colon", "binsweep.exe C;", "C;", drive, "C;"},
        SweepCase{"B_colon", "binsweep.exe B:", "B:", nothing, nullptr},
        SweepCase{"D_colon", "binsweep.exe D:", "D:", drive, "D:"},
        SweepCase{"D_colon_backslash", "binsweep.exe D:\\", "D:\\", drive, "D:\\"},
        SweepCase{"D_colon_trailing_spaces", "binsweep.exe D:   ", "D:   ", drive, "D:"},
        SweepCase{"D_any_text", "binsweep.exe Documents", "Documents", drive, "Documents"},
        SweepCase{"D_inner_spaces_kept", "binsweep.exe D: x  ", "D: x  ", drive, "D: x"},
        SweepCase{"lower_d_colon", "binsweep.exe d:", "d:", nothing, nullptr},
        SweepCase{"Y_colon", "binsweep.exe Y:", "Y:", drive, "Y:"},
        SweepCase{"Z_colon", "binsweep.exe Z:", "Z:", drive, "Z:"},
        SweepCase{"Z_colon_backslash", "binsweep.exe Z:\\", "Z:\\", nothing, nullptr},
        SweepCase{"Z_colon_space", "binsweep.exe Z: ", "Z: ", nothing, nullptr},
        SweepCase{"Z_alone", "binsweep.exe Z", "Z", drive, "Z"},
        SweepCase{"Z_then_byte_below_colon", "binsweep.exe Z9", "Z9", drive, "Z9"},
        SweepCase{"Z_then_letter", "binsweep.exe Za", "Za", nothing, nullptr},
        SweepCase{"bracket_after_Z", "binsweep.exe [:", "[:", nothing, nullptr},
        // Bytes compare as unsigned values.
        SweepCase{"C_then_high_byte_in_range", "binsweep.exe C\xC4", "C\xC4", drive, "C\xC4"},
        SweepCase{"Z_then_high_byte_out_of_range", "binsweep.exe Z\xC4", "Z\xC4", nothing, nullptr},
        SweepCase{"high_byte_first", "binsweep.exe \xC4:", "\xC4:", nothing, nullptr},
        SweepCase{"high_byte_in_name", "bin\xC4sweep.exe all", "all", all, nullptr},
        // Only spaces are skipped, never tabs or other control bytes.
        SweepCase{"tab_after_name", "binsweep.exe\tall", "\tall", nothing, nullptr},
        SweepCase{"space_then_tab", "binsweep.exe \tD:", "\tD:", nothing, nullptr},
        SweepCase{"tab_after_quoted_name", "\"binsweep.exe\"\tall", "\tall", nothing, nullptr},
        SweepCase{"control_byte_after_name", "binsweep.exe\x01" "all", "\x01" "all", nothing, nullptr},
        SweepCase{"tab_first_belongs_to_name", "\tall", "", confirmed, nullptr},
        // A leading space keeps the program name in the tail.
        SweepCase{"leading_space_name_all", " binsweep.exe all", "binsweep.exe all", nothing, nullptr},
        SweepCase{"leading_spaces_name_only", "   binsweep.exe", "binsweep.exe", nothing, nullptr},
        SweepCase{"leading_space_path_on_C", " C:\\binsweep.exe all", "C:\\binsweep.exe all", drive,
                  "C:\\binsweep.exe all"},
        SweepCase{"leading_spaces_only", "   ", "", confirmed, nullptr}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

// The trimmed root must fit with its terminator. "D:" is 2 bytes plus the NUL, which fits in 3.
// "D:" with a backslash needs 4, so nothing is emptied and no root is handed over.
TEST(SweepRootPath, TooLongForBufferEmptiesNothing) {
    char root[3];
    binsweep::SweepDecision fits = binsweep::decideSweep("D:   ", root, sizeof root);
    EXPECT_EQ(fits.action, SweepAction::EmptyDriveSilently);
    EXPECT_STREQ(fits.rootPath, "D:");

    binsweep::SweepDecision cut = binsweep::decideSweep("D:\\", root, sizeof root);
    EXPECT_EQ(cut.action, SweepAction::Nothing);
    EXPECT_EQ(cut.rootPath, nullptr);
}

// A null command line is treated as an empty one, giving an empty tail rather than a null pointer.
TEST(SweepTail, NullCommandLineIsEmpty) { EXPECT_STREQ(binsweep::commandTail(nullptr), ""); }

} // namespace
