// Settings through the real Lauvik.dll on a double-byte ANSI code page (Japanese, 932): a chunk never ends
// between the two bytes of a character. Run with LC_ALL=ja_JP.UTF-8, from which Wine takes code page 932.
#include "ini_files.h"
#include "lauvik_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string hiragana = "\x82\xA0"; // one character of code page 932: a lead byte and a trail byte
const std::string equals = "\x81\x81";   // one character whose trail byte has a lead byte's value

struct Case {
    const char* name;
    std::string stored;               // the stored form, as one chunk of the file that is loaded
    std::vector<std::string> chunks;  // the chunks a save writes
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string run(size_t count, char c) { return std::string(count, c); }

std::string repeated(const std::string& text, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += text;
    return out;
}

class DoubleByte : public ::testing::TestWithParam<Case> {
protected:
    LauvikApi api;
    HWND host = nullptr;
    std::vector<std::string> files;

    void SetUp() override {
        ASSERT_EQ(GetACP(), 932u) << "needs Wine's Japanese code page: run with LC_ALL=ja_JP.UTF-8";
        ASSERT_TRUE(api.load()) << "Lauvik.dll or one of its exports is missing";
        host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED, 0, 0, 100, 50, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
        ASSERT_EQ(api.dllstartup(host, 0), 1);
        ASSERT_EQ(api.dllstartup(host, 0), 2);
    }
    void TearDown() override {
        api.unload();
        if (host) DestroyWindow(host);
        for (const std::string& file : files) DeleteFileA(file.c_str());
    }

    std::string file(const std::string& name) {
        std::string path = settingsTestPath("double-byte-" + std::string(GetParam().name) + "-" + name + ".ini");
        DeleteFileA(path.c_str());
        files.push_back(path);
        return path;
    }
};

TEST_P(DoubleByte, ChunksEndBetweenCharacters) {
    const Case& c = GetParam();
    std::string in = file("in");
    ASSERT_TRUE(writeFile(in, iniText("Meter", "Open", {c.stored})));
    ageFile(in);
    ASSERT_EQ(api.input_load_settings(1, in.c_str(), "Meter"), 0);

    std::string out = file("out");
    api.input_save_settings(1, out.c_str(), "Meter");
    EXPECT_EQ(readFile(out), iniText("Meter", "Open", c.chunks));
    for (size_t n = 0; n < c.chunks.size(); ++n)
        EXPECT_EQ(valueOf(out, "Meter", "LauvikText" + std::to_string(n + 1)), c.chunks[n]) << "chunk " << n + 1;

    // What the file holds loads as the text it came from.
    api.input_load_settings(2, out.c_str(), "Meter");
    std::string again = file("again");
    api.input_save_settings(2, again.c_str(), "Meter");
    EXPECT_EQ(readFile(again), iniText("Meter", "Open", c.chunks));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DoubleByte,
    ::testing::Values(
        Case{"lead_byte_at_40000_moves_on", run(39999, 'a') + hiragana + "z", {run(39999, 'a'), hiragana + "z"}},
        Case{"character_ending_at_40000_stays", run(39998, 'a') + hiragana + "z", {run(39998, 'a') + hiragana, "z"}},
        Case{"trail_byte_like_a_lead_byte_stays", run(39998, 'a') + equals + "z", {run(39998, 'a') + equals, "z"}},
        Case{"characters_counted_from_the_chunk_start", "a" + repeated(equals, 20001) + "z",
             {"a" + repeated(equals, 19999), repeated(equals, 2) + "z"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
