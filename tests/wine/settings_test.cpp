// Settings through the real Lauvik.dll: input_load_settings and input_save_settings on real INI files.
#include "ini_files.h"
#include "lauvik_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// A text of the given length that is no run of one character, starting and ending with a letter.
std::string pattern(size_t length, unsigned seed) {
    // The alphabet holds 42 characters, among them a blank, "=", a backslash and digits. Stepping
    // 7 places per byte means neighbouring bytes always differ, and the text repeats every 6
    // bytes, since 42 is 6 times 7. With seed 3 the first bytes are "d", " ", "Q" before the front
    // is replaced.
    static const char alphabet[] = "abcdefghij KLMNOPQRST=uvwxyz.0123\\456789<>";
    std::string text(length, 'x');
    for (size_t i = 0; i < length; ++i) text[i] = alphabet[(i * 7 + seed) % (sizeof alphabet - 1)];
    // Both ends become a letter so the text itself never starts or ends with a blank or quote,
    // which the profile reader treats apart. A one-byte text is just "q", and an empty one is left
    // alone.
    if (length) text.front() = text.back() = 'q';
    return text;
}

// The section's lines "key=value" as they stand in the file, sorted.
std::vector<std::string> sectionLines(const std::string& path, const char* section) {
    // The section comes back as NUL-terminated "key=value" strings one after another, ended by an
    // empty string. The loop stops at the returned length or at that empty string, whichever comes
    // first.
    std::vector<char> buffer(1 << 20);
    DWORD length = GetPrivateProfileSectionA(section, buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    std::vector<std::string> lines;
    for (DWORD at = 0; at < length && buffer[at];) {
        std::string line(&buffer[at]);
        at += static_cast<DWORD>(line.size()) + 1;
        lines.push_back(line);
    }
    // Sorting makes the result independent of the order the lines stand in within the file.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The stored form cut into chunks of the given length.
std::vector<std::string> chunked(const std::string& stored, size_t length) {
    std::vector<std::string> chunks;
    // The last chunk holds what is left: 100000 bytes cut by 40000 give 40000, 40000 and 20000. An
    // empty stored form gives no chunks at all.
    for (size_t at = 0; at < stored.size(); at += length) chunks.push_back(stored.substr(at, length));
    return chunks;
}

// Each test gets its own DLL load, host window and two instances, and every file it names is
// deleted when it ends.
class Settings : public ::testing::Test {
protected:
    LauvikApi api;
    HWND host = nullptr;
    std::vector<std::string> files;

    void SetUp() override {
        ASSERT_TRUE(api.load()) << "Lauvik.dll or one of its exports is missing";
        host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED, 0, 0, 100, 50, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
        // The two startups on the host return 1 and 2, the instance ids the tests pass to load,
        // save and paste.
        ASSERT_EQ(api.dllstartup(host, 0), 1);
        ASSERT_EQ(api.dllstartup(host, 0), 2);
    }
    void TearDown() override {
        api.unload();
        DestroyWindow(host);
        for (const std::string& file : files) DeleteFileA(file.c_str());
    }

    // A file of this test, gone before and after it.
    std::string file(const char* name) {
        // The test's own name keeps the files of different tests apart. The delete below makes
        // sure a file left by an earlier run cannot be mistaken for output.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string path = settingsTestPath(test + "-" + name + ".ini");
        DeleteFileA(path.c_str());
        files.push_back(path);
        return path;
    }

    // Puts the section of a hand-written file into instance id.
    void loadFrom(int32_t id, const std::string& contents, const char* section = "Meter") {
        // files.size() is read before file() records the new path, so a test's first load writes
        // "in0", and later loads get new names as the list grows.
        std::string path = file(("in" + std::to_string(files.size())).c_str());
        EXPECT_TRUE(writeFile(path, contents)) << path;
        ageFile(path);
        EXPECT_EQ(api.input_load_settings(id, path.c_str(), section), 0);
    }
};

// "%b" stands for a line break in the stored form, whose escape is "%".
const std::string notepadCalc = "Notepad=notepad.exe%bCalc=calc.exe";

TEST_F(Settings, WorkedExampleByteForByte) {
    loadFrom(1, iniText("Meter", "Open Folder", {notepadCalc}));
    std::string out = file("out");
    // The exact bytes are checked: CRLF line ends, the menu title under LauvikOpenFolderText with
    // its blank kept, and the chunk inside double quotes.
    EXPECT_EQ(api.input_save_settings(1, out.c_str(), "Meter"), 0);
    EXPECT_EQ(readFile(out), "[Meter]\r\nLauvikOpenFolderText=Open Folder\r\n"
                             "LauvikText1=\"Notepad=notepad.exe%bCalc=calc.exe\"\r\n");
}

TEST_F(Settings, FullChunkWrittenAndReadBackIntact) {
    // The text is exactly 40000 bytes, the length of one chunk. The save must write it whole as
    // LauvikText1 and add no LauvikText2.
    const std::string chunk = pattern(40000, 3);
    loadFrom(1, iniText("Meter", "Here", {chunk}));
    std::string out = file("out");
    api.input_save_settings(1, out.c_str(), "Meter");
    std::string bytes = readFile(out);
    EXPECT_NE(bytes.find("\r\nLauvikText1=" + quoted(chunk) + "\r\n"), std::string::npos) << "chunk not in the file";
    EXPECT_EQ(valueOf(out, "Meter", "LauvikText1"), chunk);
    EXPECT_EQ(valueOf(out, "Meter", "LauvikText2"), "<missing>");

    api.input_load_settings(2, out.c_str(), "Meter");
    std::string again = file("again");
    api.input_save_settings(2, again.c_str(), "Meter");
    // Loading the saved file into instance 2 and saving it again must reproduce the file byte for
    // byte.
    EXPECT_EQ(readFile(again), bytes);
}

TEST_F(Settings, MultiChunkRoundTrip) {
    // Line breaks, a break across the first chunk boundary, spaces at the second, bytes above 127.
    std::string stored = pattern(39999, 1) + "%b" + pattern(39997, 2) + "  " + pattern(30000, 5) + "%b\xE9t\xE9%bend";
    // The host's file may hold chunks of any length: a save writes them again 40000 at a time.
    loadFrom(1, iniText("Meter", "Open", chunked(stored, 30000)));
    std::string out = file("out");
    api.input_save_settings(1, out.c_str(), "Meter");
    // The stored form is 39999+2+39997+2+30000+10 = 110010 bytes, so it saves as chunks of 40000,
    // 40000 and 30010 bytes. The first chunk ends with the "%" of "%b" and the second with the two
    // blanks, while the load read it as four chunks of up to 30000 bytes.
    std::vector<std::string> expected = chunked(stored, 40000);
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(expected[0].back(), '%');
    for (size_t n = 0; n < expected.size(); ++n)
        EXPECT_EQ(valueOf(out, "Meter", "LauvikText" + std::to_string(n + 1)), expected[n]) << "chunk " << n + 1;
    EXPECT_EQ(valueOf(out, "Meter", "LauvikText4"), "<missing>");
    EXPECT_EQ(readFile(out), iniText("Meter", "Open", expected));

    api.input_load_settings(2, out.c_str(), "Meter");
    std::string again = file("again");
    api.input_save_settings(2, again.c_str(), "Meter");
    EXPECT_EQ(readFile(again), readFile(out));
}

TEST_F(Settings, ShorterSaveLeavesNoStaleChunks) {
    std::string out = file("out");
    // 100000 bytes give three chunks, so the file holds LauvikText3 before the shorter saves
    // overwrite it.
    loadFrom(1, iniText("Meter", "Open", chunked(pattern(100000, 4), 40000)));
    api.input_save_settings(1, out.c_str(), "Meter");
    ASSERT_NE(valueOf(out, "Meter", "LauvikText3"), "<missing>");

    // This second save into the same file writes one chunk, and LauvikText2 and LauvikText3 from
    // the first save must be gone.
    loadFrom(1, iniText("Meter", "Open", {notepadCalc}));
    api.input_save_settings(1, out.c_str(), "Meter");
    EXPECT_EQ(readFile(out), iniText("Meter", "Open", {notepadCalc}));

    // An empty section saves as the title key with an empty value and no LauvikText keys at all.
    loadFrom(1, "[Meter]\r\n");
    api.input_save_settings(1, out.c_str(), "Meter");
    EXPECT_EQ(readFile(out), "[Meter]\r\nLauvikOpenFolderText=\r\n");
}

TEST_F(Settings, StaleChunksRemovedInEverySpelling) {
    // The profile functions match names in any case and act on the first match: a hand-edited section may
    // hold a chunk key twice, or in another spelling.
    std::string out = file("out");
    // LauvikText2 stands three times, once after Width, and LauvikText3 twice. Width is the only
    // key that is not a chunk.
    ASSERT_TRUE(writeFile(out, "[Meter]\r\nLauvikText1=\"old1\"\r\nLauvikText2=\"old2\"\r\n"
                               "lauviktext2=\"old2b\"\r\nLauvikText3=\"old3\"\r\nLAUVIKTEXT3=\"old3b\"\r\n"
                               "Width=100\r\nLauvikText2=\"old2c\"\r\n"));
    loadFrom(1, iniText("Meter", "Open", {notepadCalc}));

    api.input_save_settings(1, out.c_str(), "Meter");

    const std::vector<std::string> kept = {"LauvikOpenFolderText=Open", "LauvikText1=" + quoted(notepadCalc),
                                           "Width=100"};
    // Only the new title, the one new chunk and Width may remain, whatever spelling or position
    // the old chunk keys had.
    EXPECT_EQ(sectionLines(out, "Meter"), kept);
    api.input_load_settings(2, out.c_str(), "Meter");
    std::string again = file("again");
    api.input_save_settings(2, again.c_str(), "Meter");
    EXPECT_EQ(readFile(again), iniText("Meter", "Open", {notepadCalc})) << "the next load saw more than the new text";
}

TEST_F(Settings, EveryByteValueAtChunkBoundaries) {
    // Every byte value but NUL, CR, LF and "%" (the stored form's escape) ends one chunk or starts the next;
    // blanks and quotes, which the profile reader treats apart, do both.
    std::string bytes;
    // Byte values 1 to 255, less CR, LF and "%", leave 252 bytes.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n' && b != '%') bytes += static_cast<char>(b);
    std::vector<std::pair<char, char>> boundaries; // last byte of a chunk, first byte of the next
    // Pairs of neighbouring values give 126 boundaries. The first chunk ends with byte 1 and the
    // second starts with byte 2, and so on up the list.
    for (size_t k = 0; k + 1 < bytes.size(); k += 2) boundaries.push_back({bytes[k], bytes[k + 1]});
    // Eight more boundaries end and start with the same blank or quote byte, making 134 boundaries
    // and 135 chunks.
    for (char both : std::string(" \t\v\f\x1a\xa0\"'")) boundaries.push_back({both, both});

    std::vector<std::string> chunks;
    for (size_t k = 0; k <= boundaries.size(); ++k) {
        // Every chunk but the last is a full 40000 bytes, so each boundary falls where a save
        // cuts. The last chunk holds 100 bytes, and the seed varies the filler from chunk to
        // chunk.
        std::string chunk = pattern(k < boundaries.size() ? 40000 : 100, static_cast<unsigned>(k));
        if (k > 0) chunk.front() = boundaries[k - 1].second;
        if (k < boundaries.size()) chunk.back() = boundaries[k].first;
        chunks.push_back(chunk);
    }
    const std::string expected = iniText("Meter", "Open", chunks);
    loadFrom(1, expected);
    std::string out = file("out");
    api.input_save_settings(1, out.c_str(), "Meter");
    const std::string saved = readFile(out);
    // EXPECT_TRUE on the comparison keeps gtest from printing two strings of over five million
    // bytes. The message gives the offset of the first differing byte instead, and the size check
    // reports a length change on its own.
    EXPECT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(saved == expected) << "the file differs from byte " << std::distance(
        saved.begin(), std::mismatch(saved.begin(), saved.end(), expected.begin(), expected.end()).first);
}

TEST_F(Settings, IconChoiceSurvivesPasteSaveAndLoad) {
    // Menu icons are turned off in instance 1 by "LauvikMenuIcons=0", then copied into instance 2
    // by pastemeter.
    loadFrom(1, "[Meter]\r\nLauvikMenuIcons=0\r\nLauvikOpenFolderText=Open\r\nLauvikText1=\"A=a\"\r\n");
    ASSERT_EQ(api.pastemeter(1, 2), 0);
    // A third startup gives instance 3, used below as the fresh instance that loads each saved
    // file.
    ASSERT_EQ(api.dllstartup(host, 0), 3);
    // The expected section puts LauvikMenuIcons after the title key, whatever order the
    // hand-written file used.
    const std::string off = "[Meter]\r\nLauvikOpenFolderText=Open\r\nLauvikMenuIcons=0\r\nLauvikText1=\"A=a\"\r\n";
    for (int32_t id : {1, 2}) {
        std::string out = file(("out" + std::to_string(id)).c_str());
        api.input_save_settings(id, out.c_str(), "Meter");
        EXPECT_EQ(readFile(out), off) << "instance " << id;
        // The next start: the saved section loaded into a fresh instance and saved again.
        ageFile(out);
        api.input_load_settings(3, out.c_str(), "Meter");
        std::string again = file(("again" + std::to_string(id)).c_str());
        api.input_save_settings(3, again.c_str(), "Meter");
        EXPECT_EQ(readFile(again), off) << "instance " << id << " after a load";
    }
    // Icons on again (a meter pasted over it): the section's "0" goes.
    loadFrom(1, iniText("Meter", "Open", {"A=a"}));
    ASSERT_EQ(api.pastemeter(1, 2), 0);
    std::string out = file("on");
    // The target file already holds the "0", so the save of instance 2, now pasted from a meter
    // without it, must remove the key.
    ASSERT_TRUE(writeFile(out, off));
    api.input_save_settings(2, out.c_str(), "Meter");
    EXPECT_EQ(readFile(out), iniText("Meter", "Open", {"A=a"}));
}

TEST_F(Settings, OtherKeysAndSectionsKept) {
    std::string out = file("out");
    ASSERT_TRUE(writeFile(out, "[Before]\r\nLauvikText1=\"keep\"\r\nA=1\r\n\r\n"
                               "[Meter]\r\nWidth=100\r\nLauvikText1=\"old\"\r\nLauvikText2=\"old2\"\r\nX= y \r\n\r\n"
                               "[After]\r\nLauvikOpenFolderText=z\r\nLauvikText2=\"k\"\r\n"));
    // The other sections are read before the save, so they are compared in the form the profile
    // reader returns rather than as raw bytes.
    const std::vector<std::string> before = sectionLines(out, "Before");
    const std::vector<std::string> after = sectionLines(out, "After");
    loadFrom(1, iniText("Meter", "Open Folder", {notepadCalc}));

    api.input_save_settings(1, out.c_str(), "Meter");

    EXPECT_EQ(sectionLines(out, "Before"), before);
    EXPECT_EQ(sectionLines(out, "After"), after);
    // The expected lines are as the profile reader returns them, so "X= y " is checked as "X=y".
    EXPECT_EQ(sectionLines(out, "Meter"),
              (std::vector<std::string>{"LauvikOpenFolderText=Open Folder", "LauvikText1=" + quoted(notepadCalc),
                                        "Width=100", "X=y"}));
}

TEST_F(Settings, PasteThenSaveShowsTheCopy) {
    loadFrom(1, iniText("Meter", "First", {notepadCalc}));
    // pastemeter copies instance 1 as it stands now. The later load into instance 1 must not reach
    // the copy in instance 2.
    ASSERT_EQ(api.pastemeter(1, 2), 0);
    loadFrom(1, iniText("Meter", "Second", {"Other=other.exe"}));

    std::string copy = file("copy");
    api.input_save_settings(2, copy.c_str(), "Meter");
    EXPECT_EQ(readFile(copy), iniText("Meter", "First", {notepadCalc}));
    std::string source = file("source");
    api.input_save_settings(1, source.c_str(), "Meter");
    EXPECT_EQ(readFile(source), iniText("Meter", "Second", {"Other=other.exe"}));
}

} // namespace
