// Saving and loading an instance's settings against an in-memory INI section.
#include "plugin/settings.h"
#include "tests/native/memory_profile_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace lauvik;

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }
std::string run(size_t count, char c) { return std::string(count, c); }

// A key of the section that is not the plug-in's, present in every store of these tests.
const std::map<std::string, std::string> foreignKeys = {{"Meter", "String"}, {"LauvikText", "x"}, {"Foo", "\"bar\""}};

void expectForeignKeysKept(const MemoryProfileStore& store) {
    for (const auto& [key, value] : foreignKeys) {
        auto found = store.values.find(key);
        ASSERT_NE(found, store.values.end()) << key;
        EXPECT_EQ(found->second, value) << key;
    }
}

std::vector<std::string> chunkValues(const MemoryProfileStore& store) {
    std::vector<std::string> chunks;
    for (int n = 1; n <= 201 && store.values.count(chunkKey(n)); ++n) chunks.push_back(store.values.at(chunkKey(n)));
    return chunks;
}

InstanceRecord recordOf(const std::string& menuText, const std::string& caption = "Open Folder") {
    InstanceRecord record;
    storeOpenFolderText(record, caption);
    record.menuText = menuText;
    return record;
}

// ---- Save, then load into another record: what reaches the file and what comes back ----

struct RoundTripCase {
    const char* name;
    std::string menuText;
    std::vector<std::string> chunks; // the LauvikTextN values in the file, quotes included
    std::string loaded;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

std::vector<RoundTripCase> roundTripCases() {
    const std::string example = "Notepad=notepad.exe\r\nCalc=calc.exe";
    return {
        {"worked_example", example, {quoted("Notepad=notepad.exe%bCalc=calc.exe")}, example},
        {"trailing_crlf_lost", example + "\r\n", {quoted("Notepad=notepad.exe%bCalc=calc.exe%b")}, example},
        {"two_trailing_crlf_keep_one", "A=a\r\n\r\n", {quoted("A=a%b%b")}, "A=a\r\n"},
        {"empty_writes_no_chunk", "", {}, ""},
        {"exactly_40000", run(40000, 'a'), {quoted(run(40000, 'a'))}, run(40000, 'a')},
        {"40001_makes_second_chunk", run(40001, 'a'), {quoted(run(40000, 'a')), quoted("a")}, run(40001, 'a')},
        {"outer_spaces_lost", "  A=a\r\nB=b  ", {quoted("  A=a%bB=b  ")}, "A=a\r\nB=b"},
        {"inner_spaces_kept_at_boundary", run(39999, 'a') + "  " + run(5, 'b'),
         {quoted(run(39999, 'a') + " "), quoted(" " + run(5, 'b'))}, run(39999, 'a') + "  " + run(5, 'b')},
        {"typed_escape_becomes_line_break", "Cut=50%bonus", {quoted("Cut=50%bonus")}, "Cut=50\r\nonus"},
        {"capital_B_is_not_escape", "Up=100%B", {quoted("Up=100%B")}, "Up=100%B"},
        {"boundary_between_percent_and_b", run(39999, 'a') + "\r\nx",
         {quoted(run(39999, 'a') + "%"), quoted("bx")}, run(39999, 'a') + "\r\nx"},
        {"quotes_inside_kept", "\"A\"=\"a b\"", {quoted("\"A\"=\"a b\"")}, "\"A\"=\"a b\""},
        {"lone_cr_stored_as_line_break", "A=a\rB=b", {quoted("A=a%bB=b")}, "A=a\r\nB=b"},
        {"lone_lf_stored_as_line_break", "A=a\nB=b", {quoted("A=a%bB=b")}, "A=a\r\nB=b"},
        {"cr_before_crlf", "A=a\r\r\nB=b", {quoted("A=a%b%bB=b")}, "A=a\r\n\r\nB=b"},
        {"lf_then_cr", "A=a\n\rB=b", {quoted("A=a%b%bB=b")}, "A=a\r\n\r\nB=b"},
        {"lone_lf_at_end", "A=a\n\n", {quoted("A=a%b%b")}, "A=a\r\n"},
    };
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, SavesChunksAndLoadsBack) {
    const RoundTripCase& c = GetParam();
    MemoryProfileStore store;
    store.values.insert(foreignKeys.begin(), foreignKeys.end());
    const InstanceRecord record = recordOf(c.menuText);
    const InstanceRecord before = record;

    saveInstanceSettings(record, store);

    EXPECT_EQ(record.menuText, before.menuText) << "save changed the record";
    EXPECT_EQ(std::memcmp(record.openFolderText, before.openFolderText, 48), 0) << "save changed the record";
    EXPECT_FALSE(store.brokenLine) << "a value with a line break was written";
    EXPECT_EQ(store.values.at("LauvikOpenFolderText"), "Open Folder");
    EXPECT_EQ(chunkValues(store), c.chunks);
    std::vector<std::string> order = {"LauvikOpenFolderText"};
    for (size_t n = 1; n <= c.chunks.size(); ++n) order.push_back(chunkKey(static_cast<int>(n)));
    EXPECT_EQ(store.written, order);
    expectForeignKeysKept(store);

    InstanceRecord loaded = recordOf("old text", "old caption");
    loadInstanceSettings(loaded, store);
    EXPECT_EQ(loaded.menuText, c.loaded);
    EXPECT_EQ(openFolderTextOf(loaded), "Open Folder");
}

INSTANTIATE_TEST_SUITE_P(Texts, RoundTrip, ::testing::ValuesIn(roundTripCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsSave, StoredFormBeyond200ChunksIsNotWritten) {
    MemoryProfileStore store;
    store.values["LauvikText201"] = quoted("z"); // beyond the last chunk key: never looked at
    saveInstanceSettings(recordOf(run(8000000, 'a') + "tail"), store);
    std::vector<std::string> chunks = chunkValues(store);
    ASSERT_EQ(chunks.size(), 201u);
    EXPECT_EQ(chunks[199], quoted(run(40000, 'a')));
    EXPECT_EQ(chunks[200], quoted("z"));
    EXPECT_TRUE(store.removed.empty());

    InstanceRecord loaded;
    loadInstanceSettings(loaded, store);
    EXPECT_EQ(loaded.menuText, run(8000000, 'a'));
}

TEST(SettingsSave, CaptionWithLineBreakEndsThere) {
    MemoryProfileStore store;
    InstanceRecord record = recordOf("", "Open\r\nFolder");
    saveInstanceSettings(record, store);
    EXPECT_FALSE(store.brokenLine);
    EXPECT_EQ(store.values.at("LauvikOpenFolderText"), "Open");
    EXPECT_EQ(openFolderTextOf(record), "Open\r\nFolder");
}

// ---- Load from a section as it stands in the file ----

struct LoadCase {
    const char* name;
    std::map<std::string, std::string> values;
    std::string caption;
    std::string menuText;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

std::vector<LoadCase> loadCases() {
    return {
        {"nothing_there", {}, "", ""},
        {"caption_over_47_cut", {{"LauvikOpenFolderText", run(60, 'c')}}, run(47, 'c'), ""},
        {"caption_quoted", {{"LauvikOpenFolderText", "'Open'"}}, "Open", ""},
        {"gap_hides_later_chunks", {{"LauvikText1", "\"a\""}, {"LauvikText3", "\"c\""}}, "", "a"},
        {"empty_chunk_stops", {{"LauvikText1", "\"a\""}, {"LauvikText2", "\"\""}, {"LauvikText3", "\"c\""}}, "", "a"},
        {"first_chunk_missing", {{"LauvikText2", "\"b\""}}, "", ""},
        {"trailing_escape_dropped_once", {{"LauvikText1", "\"a%b%b\""}}, "", "a\r\n"},
        {"trailing_escape_after_spaces", {{"LauvikText1", "\"a%b  \""}}, "", "a"},
        {"spaces_only", {{"LauvikText1", "\"   \""}}, "", ""},
        {"escape_alone", {{"LauvikText1", "\"%b\""}}, "", ""},
        {"unquoted_chunk", {{"LauvikText1", "  a b  "}, {"LauvikText2", "c"}}, "", "a bc"},
        {"escapes_do_not_overlap", {{"LauvikText1", "\"%%bb%b%\""}}, "", "%\r\nb\r\n%"},
        {"chunk_cut_to_read_buffer", {{"LauvikText1", quoted(run(40200, 'a'))}, {"LauvikText2", "\"b\""}}, "",
         run(40099, 'a') + "b"},
    };
}

class Load : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Load, ReadsSection) {
    const LoadCase& c = GetParam();
    MemoryProfileStore store;
    store.values = c.values;
    store.values.insert(foreignKeys.begin(), foreignKeys.end());
    InstanceRecord record = recordOf("earlier text", run(47, 'x'));

    loadInstanceSettings(record, store);

    EXPECT_EQ(openFolderTextOf(record), c.caption);
    for (size_t i = c.caption.size(); i < 48; ++i) EXPECT_EQ(record.openFolderText[i], '\0') << "byte " << i;
    EXPECT_EQ(record.menuText, c.menuText);
    EXPECT_TRUE(store.written.empty());
    EXPECT_TRUE(store.removed.empty());
}

INSTANTIATE_TEST_SUITE_P(Sections, Load, ::testing::ValuesIn(loadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsLoad, AtMost200Chunks) {
    MemoryProfileStore store;
    for (int n = 1; n <= 201; ++n) store.values[chunkKey(n)] = quoted(n == 201 ? "late" : "ab");
    InstanceRecord record;
    loadInstanceSettings(record, store);
    EXPECT_EQ(record.menuText.size(), 400u);
    EXPECT_EQ(record.menuText.find("late"), std::string::npos);
}

// ---- A save over a section that an earlier save filled ----

struct OverwriteCase {
    const char* name;
    std::vector<int> earlierChunks; // chunk numbers present before the save
    std::string menuText;
    std::vector<std::string> removed;
    std::vector<int> left; // chunk numbers present after the save
};

void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }

class Overwrite : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(Overwrite, LeavesNoStaleChunks) {
    const OverwriteCase& c = GetParam();
    MemoryProfileStore store;
    store.values.insert(foreignKeys.begin(), foreignKeys.end());
    for (int n : c.earlierChunks) store.values[chunkKey(n)] = quoted("stale" + std::to_string(n));

    saveInstanceSettings(recordOf(c.menuText), store);

    EXPECT_EQ(store.removed, c.removed);
    std::vector<int> left;
    for (int n = 1; n <= 201; ++n)
        if (store.values.count(chunkKey(n))) left.push_back(n);
    EXPECT_EQ(left, c.left);
    expectForeignKeysKept(store);

    InstanceRecord loaded;
    loadInstanceSettings(loaded, store);
    EXPECT_EQ(loaded.menuText, c.menuText) << "the next load must see the new text only";
}

INSTANTIATE_TEST_SUITE_P(
    EarlierSaves, Overwrite,
    ::testing::Values(
        OverwriteCase{"shorter_text_removes_the_rest", {1, 2, 3, 4}, "A=a",
                      {"LauvikText2", "LauvikText3", "LauvikText4"}, {1}},
        OverwriteCase{"empty_text_removes_all", {1, 2, 3}, "", {"LauvikText1", "LauvikText2", "LauvikText3"}, {}},
        OverwriteCase{"stops_at_first_missing", {1, 2, 4}, "A=a", {"LauvikText2"}, {1, 4}},
        OverwriteCase{"nothing_above", {1}, "A=a", {}, {1}},
        OverwriteCase{"two_chunks_over_three", {1, 2, 3}, run(40001, 'a'), {"LauvikText3"}, {1, 2}},
        OverwriteCase{"longer_text_over_shorter", {1}, run(80001, 'a'), {}, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsOverwrite, RemovalStopsAt200) {
    MemoryProfileStore store;
    for (int n = 1; n <= 201; ++n) store.values[chunkKey(n)] = quoted("stale");
    saveInstanceSettings(recordOf(""), store);
    EXPECT_EQ(store.removed.size(), 200u);
    EXPECT_EQ(store.removed.back(), "LauvikText200");
    EXPECT_EQ(store.values.count("LauvikText201"), 1u);
}

} // namespace
