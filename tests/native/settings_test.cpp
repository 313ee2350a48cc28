// Saving and loading an instance's settings against an in-memory INI section.
#include "records/settings.h"
#include "common/text.h"
#include "tests/common/memory_profile_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace lauvik;

namespace {

// The double-quoted form that chunk values take in the file.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }
// A string of count copies of c, used for texts near the 40000-byte chunk size.
std::string run(size_t count, char c) { return std::string(count, c); }

using Lines = std::vector<std::pair<std::string, std::string>>; // a section's lines: key, value as in the file

// Keys of the section that are not the plug-in's, present in every store of these tests.
const Lines foreignKeys = {{"Meter", "String"}, {"LauvikText", "x"}, {"Foo", "\"bar\""}, {"LauvikText01", "\"y\""}};

// Foreign keys go in first and the case's lines after them, so every test also checks that a save
// leaves those keys alone. "LauvikText" and "LauvikText01" look like chunk keys but are not
// spelled as chunkKey(n).
MemoryProfileStore storeWith(const Lines& lines) {
    MemoryProfileStore store;
    for (const auto& [key, value] : foreignKeys) store.add(key, value);
    for (const auto& [key, value] : lines) store.add(key, value);
    return store;
}

// Each foreign key must still be present with its original value.
void expectForeignKeysKept(const MemoryProfileStore& store) {
    for (const auto& [key, value] : foreignKeys) {
        const MemoryProfileStore::Line* found = store.find(key);
        ASSERT_NE(found, nullptr) << key;
        EXPECT_EQ(found->value, value) << key;
    }
}

// Reads chunkKey(1), chunkKey(2) and so on until the first missing key, at most 201. Reading one
// past the 200 that are ever written lets the tests see a key a save should not touch.
std::vector<std::string> chunkValues(const MemoryProfileStore& store) {
    std::vector<std::string> chunks;
    for (int n = 1; n <= 201 && store.find(chunkKey(n)); ++n) chunks.push_back(store.find(chunkKey(n))->value);
    return chunks;
}

// The value of the key's first line, "<missing>" without one.
std::string valueIn(const MemoryProfileStore& store, const std::string& key) {
    // find gives the first line with that key.
    const MemoryProfileStore::Line* found = store.find(key);
    return found ? found->value : "<missing>";
}

// The caption goes through storeOpenFolderText, the same path the plug-in uses for its fixed
// buffer.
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
    // The menu text expected after loading this file into another record.
    std::string loaded;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// Line breaks are stored as "%b", and each chunk holds at most 40000 bytes of that stored form.
// Load turns "%b" back into CR LF and drops the outer spaces and one trailing line break. In
// "boundary_between_percent_and_b", 39999 a's plus "%b" plus "x" split so chunk 1 ends with "%"
// and chunk 2 starts "bx". Load rejoins the chunks before unescaping, so the line break survives
// the split.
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
    MemoryProfileStore store = storeWith({});
    const InstanceRecord record = recordOf(c.menuText);
    // A copy taken before the save, to prove the save changes neither the menu text nor the
    // 48-byte caption buffer.
    const InstanceRecord before = record;

    saveInstanceSettings(record, store);

    EXPECT_EQ(record.menuText, before.menuText) << "save changed the record";
    EXPECT_EQ(std::memcmp(record.openFolderText, before.openFolderText, 48), 0) << "save changed the record";
    // The store flags any value written with a line break inside, which would break the INI line.
    EXPECT_FALSE(store.brokenLine) << "a value with a line break was written";
    EXPECT_EQ(valueIn(store, "LauvikOpenFolderText"), "Open Folder");
    EXPECT_EQ(chunkValues(store), c.chunks);
    std::vector<std::string> order = {"LauvikOpenFolderText"};
    // The open-folder caption is written first, then the chunks in key order.
    for (size_t n = 1; n <= c.chunks.size(); ++n) order.push_back(chunkKey(static_cast<int>(n)));
    EXPECT_EQ(store.written, order);
    expectForeignKeysKept(store);

    // The target starts with other text and another caption, so the load must replace both.
    InstanceRecord loaded = recordOf("old text", "old caption");
    loadInstanceSettings(loaded, store);
    EXPECT_EQ(loaded.menuText, c.loaded);
    EXPECT_EQ(openFolderTextOf(loaded), "Open Folder");
}

INSTANTIATE_TEST_SUITE_P(Texts, RoundTrip, ::testing::ValuesIn(roundTripCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// 8,000,000 a's fill exactly 200 chunks of 40000, and "tail" would need a 201st chunk. That chunk
// is not written, and the earlier LauvikText201 is neither overwritten nor removed. Load reads 200
// chunks only, so "tail" is lost and "z" is never read.
TEST(SettingsSave, StoredFormBeyond200ChunksIsNotWritten) {
    MemoryProfileStore store;
    store.add("LauvikText201", quoted("z")); // beyond the last chunk key: never looked at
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

// The saved caption ends at the first line break, while the record keeps it whole.
TEST(SettingsSave, CaptionWithLineBreakEndsThere) {
    MemoryProfileStore store;
    InstanceRecord record = recordOf("", "Open\r\nFolder");
    saveInstanceSettings(record, store);
    EXPECT_FALSE(store.brokenLine);
    EXPECT_EQ(valueIn(store, "LauvikOpenFolderText"), "Open");
    EXPECT_EQ(openFolderTextOf(record), "Open\r\nFolder");
}

// ---- Load from a section as it stands in the file ----

struct LoadCase {
    const char* name;
    Lines lines;
    std::string caption;
    std::string menuText;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// The caption is cut to 47 characters and loses a pair of quotes. Chunks are read until the first
// missing or empty one, and an unquoted chunk is trimmed. Escapes are scanned left to right
// without overlap: "%%bb%b%" gives "%", a line break, "b", a line break, then "%". A chunk longer
// than the read buffer keeps only 40099 bytes of text. Key names match in any case, and the first
// line of a key wins. An empty first LauvikText2 therefore stops reading before its case variant
// holding "b".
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
        {"first_of_duplicate_keys_read", {{"LauvikText1", "\"a\""}, {"LauvikText1", "\"z\""}}, "", "a"},
        {"key_names_in_any_case", {{"lauviktext1", "\"a\""}, {"LAUVIKTEXT2", "\"b\""}, {"lauvikOpenFolderTEXT", "Op"}},
         "Op", "ab"},
        {"empty_first_line_hides_duplicate", {{"LauvikText1", "\"a\""}, {"LauvikText2", ""}, {"lauviktext2", "\"b\""}},
         "", "a"},
    };
}

class Load : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Load, ReadsSection) {
    const LoadCase& c = GetParam();
    MemoryProfileStore store = storeWith(c.lines);
    // The record starts with text and a full 47-character caption, so the load must overwrite or
    // clear both.
    InstanceRecord record = recordOf("earlier text", run(47, 'x'));

    loadInstanceSettings(record, store);

    EXPECT_EQ(openFolderTextOf(record), c.caption);
    // Every byte after the caption must be zero, so a shorter caption leaves none of the earlier
    // x's behind.
    for (size_t i = c.caption.size(); i < 48; ++i) EXPECT_EQ(record.openFolderText[i], '\0') << "byte " << i;
    EXPECT_EQ(record.menuText, c.menuText);
    // A load writes and removes nothing.
    EXPECT_TRUE(store.written.empty());
    EXPECT_TRUE(store.removed.empty());
}

INSTANTIATE_TEST_SUITE_P(Sections, Load, ::testing::ValuesIn(loadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Of 201 chunks of "ab", only 200 are read: 400 bytes, without "late".
TEST(SettingsLoad, AtMost200Chunks) {
    MemoryProfileStore store;
    for (int n = 1; n <= 201; ++n) store.add(chunkKey(n), quoted(n == 201 ? "late" : "ab"));
    InstanceRecord record;
    loadInstanceSettings(record, store);
    EXPECT_EQ(record.menuText.size(), 400u);
    EXPECT_EQ(record.menuText.find("late"), std::string::npos);
}

// ---- A save over a section that an earlier save, or a user, filled ----

struct OverwriteCase {
    const char* name;
    std::vector<std::string> earlierKeys; // chunk keys present before the save, as spelled in the file
    std::string menuText;
    std::vector<std::string> removed;
    std::vector<std::string> left; // chunk keys present after the save, as spelled in the file
};

void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }

class Overwrite : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(Overwrite, LeavesNoStaleChunks) {
    const OverwriteCase& c = GetParam();
    Lines earlier;
    // Each earlier chunk gets its own stale value, so a leftover is visible after the load.
    for (size_t i = 0; i < c.earlierKeys.size(); ++i)
        earlier.push_back({c.earlierKeys[i], quoted("stale" + std::to_string(i))});
    MemoryProfileStore store = storeWith(earlier);

    saveInstanceSettings(recordOf(c.menuText), store);

    EXPECT_EQ(store.removed, c.removed);
    std::vector<std::string> left;
    // Collects the keys that look like chunk keys in any case. "LauvikText" itself is excluded by
    // length and "LauvikText01" by name, since both belong to the foreign keys.
    for (const MemoryProfileStore::Line& line : store.lines)
        if (line.key.size() > 10 && upperCased(line.key).rfind("LAUVIKTEXT", 0) == 0 && line.key != "LauvikText01")
            left.push_back(line.key);
    EXPECT_EQ(left, c.left);
    expectForeignKeysKept(store);

    InstanceRecord loaded;
    loadInstanceSettings(loaded, store);
    // Any stale chunk that followed the new ones without a gap would be appended to the loaded
    // text.
    EXPECT_EQ(loaded.menuText, c.menuText) << "the next load must see the new text only";
}

// Chunk keys as chunkKey spells them, used for the earlier sections and the expected results.
const std::string t1 = "LauvikText1", t2 = "LauvikText2", t3 = "LauvikText3", t4 = "LauvikText4";

// After writing its chunks, a save removes the keys from the next chunk number upward until the
// first missing one. "stops_at_first_missing" writes t1, removes t2, finds t3 missing and leaves
// t4. Load stops at the missing t2, so t4 is never read. Each removal takes one line in any case,
// so a duplicate or case variant is removed again. A write updates the first line that matches in
// any case: in "case_variant_first_is_updated", LAUVIKTEXT1 takes the new value and t1 stays.
INSTANTIATE_TEST_SUITE_P(
    EarlierSaves, Overwrite,
    ::testing::Values(
        OverwriteCase{"shorter_text_removes_the_rest", {t1, t2, t3, t4}, "A=a", {t2, t3, t4}, {t1}},
        OverwriteCase{"empty_text_removes_all", {t1, t2, t3}, "", {t1, t2, t3}, {}},
        OverwriteCase{"stops_at_first_missing", {t1, t2, t4}, "A=a", {t2}, {t1, t4}},
        OverwriteCase{"nothing_above", {t1}, "A=a", {}, {t1}},
        OverwriteCase{"two_chunks_over_three", {t1, t2, t3}, run(40001, 'a'), {t3}, {t1, t2}},
        OverwriteCase{"longer_text_over_shorter", {t1}, run(80001, 'a'), {}, {t1, t2, t3}},
        OverwriteCase{"duplicate_key_removed_twice", {t1, t2, t2, t3}, "A=a", {t2, t2, t3}, {t1}},
        OverwriteCase{"case_variant_beside_key", {t1, t2, "lauviktext2", t3, "LAUVIKTEXT3"}, "A=a",
                      {t2, t2, t3, t3}, {t1}},
        OverwriteCase{"case_variant_first_is_updated", {"LAUVIKTEXT1", t1, t2}, "A=a", {t2}, {"LAUVIKTEXT1", t1}},
        OverwriteCase{"empty_text_over_duplicates", {"lauviktext1", t1, t2, t2}, "", {t1, t1, t2, t2}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With empty text, removal runs from chunk 1 to chunk 200 only, leaving chunk 201.
TEST(SettingsOverwrite, RemovalStopsAt200) {
    MemoryProfileStore store;
    for (int n = 1; n <= 201; ++n) store.add(chunkKey(n), quoted("stale"));
    saveInstanceSettings(recordOf(""), store);
    EXPECT_EQ(store.removed.size(), 200u);
    EXPECT_EQ(store.removed.back(), "LauvikText200");
    EXPECT_EQ(store.count("LauvikText201"), 1u);
}

// The first failed removal ends the clean-up: t2 is tried once and t3 is not tried. Chunk 1 was
// already written before the clean-up, so it holds the new text.
TEST(SettingsOverwrite, SectionThatCannotChangeEndsTheCleanUp) {
    MemoryProfileStore store = storeWith({{t1, quoted("old")}, {t2, quoted("old")}, {t3, quoted("old")}});
    store.removalsFail = true;
    saveInstanceSettings(recordOf("A=a"), store);
    EXPECT_EQ(store.removed, std::vector<std::string>{t2});
    EXPECT_EQ(valueIn(store, t1), quoted("A=a"));
}

// ---- Chunks on a double-byte code page ----

// A stand-in for a Shift-JIS code page: these byte values start a two-byte character, and a trail byte may
// have the same values.
class StandInDoubleByteCodePage : public LeadByteRule {
public:
    // Two byte ranges count as lead bytes. The save asks this rule where characters start, so that
    // no chunk ends on a lead byte.
    bool isLeadByte(unsigned char b) const override { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
};

struct DoubleByteCase {
    const char* name;
    std::string menuText;
    std::vector<size_t> chunkLengths; // of the stored form, quotes not counted
    // When true, the save uses singleByteCodePage(), under which any cut point is allowed.
    bool singleByte = false;
};

void PrintTo(const DoubleByteCase& c, std::ostream* os) { *os << c.name; }

const std::string hiragana = "\x82\xA0"; // lead byte, trail byte
const std::string twoLeadValues = "\x81\x81"; // one character whose trail byte has a lead byte's value

// Lead bytes are found by walking each chunk from its own start, not by the byte's value alone.
// "pairs_counted_from_chunk_start_odd" holds "a" then pairs of 0x81, so byte 40000 starts a pair:
// the chunk ends at 39999, and the remaining 5 bytes form the next chunk. Without the leading "a",
// byte 40000 is a trail byte, so 40000 bytes fit. A lead byte that ends the text fits at 40000.
// "%b" counts as two stored bytes before the boundary.
std::vector<DoubleByteCase> doubleByteCases() {
    return {
        {"lead_byte_last_moves_on", run(39999, 'a') + hiragana + "z", {39999, 3}},
        {"character_ending_at_boundary_stays", run(39998, 'a') + hiragana + "z", {40000, 1}},
        {"trail_byte_with_lead_value_stays", run(39998, 'a') + twoLeadValues + "z", {40000, 1}},
        {"pairs_counted_from_chunk_start_odd", "a" + run(40002, '\x81') + "z", {39999, 5}},
        {"pairs_counted_from_chunk_start_even", run(40002, '\x81') + "z", {40000, 3}},
        {"lead_byte_ending_the_text", run(39999, 'a') + "\x82", {40000}},
        {"each_chunk_walks_from_its_own_start",
         run(39999, 'a') + hiragana + run(39997, 'b') + hiragana + "c", {39999, 39999, 3}},
        {"line_break_before_boundary", run(39997, 'a') + "\r\n" + hiragana + "z", {39999, 3}},
        {"single_byte_code_page_cuts_at_40000", run(39999, 'a') + hiragana + "z", {40000, 2}, true},
    };
}

class DoubleByteChunks : public ::testing::TestWithParam<DoubleByteCase> {};

TEST_P(DoubleByteChunks, NeverEndOnALeadByte) {
    const DoubleByteCase& c = GetParam();
    MemoryProfileStore store;
    const StandInDoubleByteCodePage doubleByte;
    // The third argument picks the lead-byte rule the chunk split follows.
    saveInstanceSettings(recordOf(c.menuText), store, c.singleByte ? singleByteCodePage() : doubleByte);

    std::vector<size_t> lengths;
    // Each stored value carries its two quotes, which the expected lengths leave out.
    for (const std::string& value : chunkValues(store)) lengths.push_back(value.size() - 2);
    EXPECT_EQ(lengths, c.chunkLengths);

    InstanceRecord loaded;
    loadInstanceSettings(loaded, store);
    // However the chunks were cut, the load must rejoin them into the exact text.
    EXPECT_EQ(loaded.menuText, c.menuText);
}

INSTANTIATE_TEST_SUITE_P(StandInShiftJis, DoubleByteChunks, ::testing::ValuesIn(doubleByteCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The meter's icon choice ----

struct MenuIconsCase {
    const char* name;
    Lines lines;
    bool menuIcons;
};

void PrintTo(const MenuIconsCase& c, std::ostream* os) { *os << c.name; }

class MenuIcons : public ::testing::TestWithParam<MenuIconsCase> {};

// Icons go off only for a value of 0. Outer blanks are trimmed, and a quoted value loses its
// quotes and inner spaces but not an inner tab. The key matches in any case, and only its first
// line counts. "00", "off", an empty value and no key at all leave the icons on.
TEST_P(MenuIcons, OffOnlyForZero) {
    const MenuIconsCase& c = GetParam();
    MemoryProfileStore store = storeWith(c.lines);
    InstanceRecord record = recordOf("A=a");
    // The record starts with the opposite of the expected value, so the load must set the field
    // either way.
    record.menuIcons = !c.menuIcons;
    loadInstanceSettings(record, store);
    EXPECT_EQ(record.menuIcons, c.menuIcons);
}

INSTANTIATE_TEST_SUITE_P(
    Values, MenuIcons,
    ::testing::Values(MenuIconsCase{"no_key", {}, true}, MenuIconsCase{"zero", {{"LauvikMenuIcons", "0"}}, false},
                      MenuIconsCase{"zero_between_blanks", {{"LauvikMenuIcons", " \t0  "}}, false},
                      MenuIconsCase{"zero_quoted_with_spaces", {{"LauvikMenuIcons", "\"  0 \""}}, false},
                      MenuIconsCase{"zero_quoted_with_tab", {{"LauvikMenuIcons", "\"0\t\""}}, true},
                      MenuIconsCase{"key_in_other_case", {{"lauvikmenuICONS", "0"}}, false},
                      MenuIconsCase{"first_line_counts", {{"LauvikMenuIcons", "1"}, {"LauvikMenuIcons", "0"}}, true},
                      MenuIconsCase{"one", {{"LauvikMenuIcons", "1"}}, true},
                      MenuIconsCase{"empty", {{"LauvikMenuIcons", ""}}, true},
                      MenuIconsCase{"double_zero", {{"LauvikMenuIcons", "00"}}, true},
                      MenuIconsCase{"word_off", {{"LauvikMenuIcons", "off"}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The choice survives a paste, a save into the target's own section and a load from it; a section whose
// user never set the key keeps none.
TEST(MenuIconsKey, ChoiceSurvivesPasteSaveAndLoad) {
    struct Row {
        const char* name;
        bool sourceIcons;
        Lines targetSection; // what the target's section held before the save
        const char* keyAfterSave; // "<missing>" for no key
    };
    const std::vector<Row> rows = {
        {"off_into_empty_section", false, {}, "0"},
        {"off_over_off", false, {{"LauvikMenuIcons", "0"}}, "0"},
        {"off_over_one", false, {{"LauvikMenuIcons", "1"}}, "0"},
        {"on_into_empty_section", true, {}, "<missing>"},
        {"on_over_off", true, {{"LauvikMenuIcons", "0"}}, "<missing>"},
        {"on_over_off_twice_in_other_case", true, {{"LauvikMenuIcons", "0"}, {"lauvikmenuicons", " 0"}}, "<missing>"},
        {"on_keeps_a_users_other_value", true, {{"LauvikMenuIcons", "1"}}, "1"},
    };
    // Turning icons off writes "0". Turning them on removes a "0" in every case variant but keeps
    // a user's other value, such as "1". Either way, the next load gives back the source's choice.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InstanceTable table;
        const int32_t source = table.addInstance();
        const int32_t target = table.addInstance();
        table.recordForWrite(source) = recordOf("A=a");
        table.recordForWrite(source).menuIcons = r.sourceIcons;
        // The paste carries the source's menu text and icon choice into the target, as the load
        // checks below show.
        table.pasteInstance(source, target);
        MemoryProfileStore store = storeWith(r.targetSection);
        saveInstanceSettings(table.record(target), store);
        EXPECT_EQ(valueIn(store, "LauvikMenuIcons"), r.keyAfterSave);
        InstanceRecord loaded;
        loadInstanceSettings(loaded, store);
        EXPECT_EQ(loaded.menuIcons, r.sourceIcons);
        EXPECT_EQ(loaded.menuText, "A=a");
    }
}

} // namespace
