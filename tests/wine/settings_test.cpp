// Settings through the real Lauvik.dll: input_load_settings and input_save_settings on real INI files.
#include "lauvik_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A text of the given length that is no run of one character, starting and ending with a letter.
std::string pattern(size_t length, unsigned seed) {
    static const char alphabet[] = "abcdefghij KLMNOPQRST=uvwxyz.0123\\456789<>";
    std::string text(length, 'x');
    for (size_t i = 0; i < length; ++i) text[i] = alphabet[(i * 7 + seed) % (sizeof alphabet - 1)];
    if (length) text.front() = text.back() = 'q';
    return text;
}

std::string folderOf(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "lauvik-settings-test";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

void writeFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD done = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(file);
    ASSERT_EQ(done, bytes.size()) << path;
}

std::string readFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD done = 0;
    if (!bytes.empty()) ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(file);
    bytes.resize(done);
    return bytes;
}

// The value as the host's reader sees it; "<missing>" when the key is not there.
std::string valueOf(const std::string& path, const char* section, const std::string& key) {
    std::vector<char> buffer(40100);
    DWORD length = GetPrivateProfileStringA(section, key.c_str(), "<missing>", buffer.data(),
                                            static_cast<DWORD>(buffer.size()), path.c_str());
    return std::string(buffer.data(), length);
}

// The section's lines "key=value" as they stand in the file, sorted.
std::vector<std::string> sectionLines(const std::string& path, const char* section) {
    std::vector<char> buffer(1 << 20);
    DWORD length = GetPrivateProfileSectionA(section, buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    std::vector<std::string> lines;
    for (DWORD at = 0; at < length && buffer[at];) {
        std::string line(&buffer[at]);
        at += static_cast<DWORD>(line.size()) + 1;
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// An INI file as a host would leave it: one section with the plug-in's keys, the chunks given as they stand.
std::string iniText(const char* section, const std::string& caption, const std::vector<std::string>& chunks) {
    std::string text = std::string("[") + section + "]\r\nLauvikOpenFolderText=" + caption + "\r\n";
    for (size_t n = 0; n < chunks.size(); ++n)
        text += "LauvikText" + std::to_string(n + 1) + "=" + quoted(chunks[n]) + "\r\n";
    return text;
}

// The stored form cut into chunks of the given length.
std::vector<std::string> chunked(const std::string& stored, size_t length) {
    std::vector<std::string> chunks;
    for (size_t at = 0; at < stored.size(); at += length) chunks.push_back(stored.substr(at, length));
    return chunks;
}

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
        std::string path = folderOf(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                    "-" + name + ".ini");
        DeleteFileA(path.c_str());
        files.push_back(path);
        return path;
    }

    // Puts the section of a hand-written file into instance id.
    void loadFrom(int32_t id, const std::string& contents, const char* section = "Meter") {
        std::string path = file(("in" + std::to_string(files.size())).c_str());
        writeFile(path, contents);
        EXPECT_EQ(api.input_load_settings(id, path.c_str(), section), 0);
    }
};

const std::string notepadCalc = "Notepad=notepad.exe%bCalc=calc.exe";

TEST_F(Settings, WorkedExampleByteForByte) {
    loadFrom(1, iniText("Meter", "Open Folder", {notepadCalc}));
    std::string out = file("out");
    EXPECT_EQ(api.input_save_settings(1, out.c_str(), "Meter"), 0);
    EXPECT_EQ(readFile(out), "[Meter]\r\nLauvikOpenFolderText=Open Folder\r\n"
                             "LauvikText1=\"Notepad=notepad.exe%bCalc=calc.exe\"\r\n");
}

TEST_F(Settings, FullChunkWrittenAndReadBackIntact) {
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
    EXPECT_EQ(readFile(again), bytes);
}

TEST_F(Settings, MultiChunkRoundTrip) {
    // Line breaks, a break across the first chunk boundary, spaces at the second, bytes above 127.
    std::string stored = pattern(39999, 1) + "%b" + pattern(39997, 2) + "  " + pattern(30000, 5) + "%b\xE9t\xE9%bend";
    // The host's file may hold chunks of any length: a save writes them again 40000 at a time.
    loadFrom(1, iniText("Meter", "Open", chunked(stored, 30000)));
    std::string out = file("out");
    api.input_save_settings(1, out.c_str(), "Meter");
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
    loadFrom(1, iniText("Meter", "Open", chunked(pattern(100000, 4), 40000)));
    api.input_save_settings(1, out.c_str(), "Meter");
    ASSERT_NE(valueOf(out, "Meter", "LauvikText3"), "<missing>");

    loadFrom(1, iniText("Meter", "Open", {notepadCalc}));
    api.input_save_settings(1, out.c_str(), "Meter");
    EXPECT_EQ(readFile(out), iniText("Meter", "Open", {notepadCalc}));

    loadFrom(1, "[Meter]\r\n");
    api.input_save_settings(1, out.c_str(), "Meter");
    EXPECT_EQ(readFile(out), "[Meter]\r\nLauvikOpenFolderText=\r\n");
}

TEST_F(Settings, OtherKeysAndSectionsKept) {
    std::string out = file("out");
    writeFile(out, "[Before]\r\nLauvikText1=\"keep\"\r\nA=1\r\n\r\n"
                   "[Meter]\r\nWidth=100\r\nLauvikText1=\"old\"\r\nLauvikText2=\"old2\"\r\nX= y \r\n\r\n"
                   "[After]\r\nLauvikOpenFolderText=z\r\nLauvikText2=\"k\"\r\n");
    const std::vector<std::string> before = sectionLines(out, "Before");
    const std::vector<std::string> after = sectionLines(out, "After");
    loadFrom(1, iniText("Meter", "Open Folder", {notepadCalc}));

    api.input_save_settings(1, out.c_str(), "Meter");

    EXPECT_EQ(sectionLines(out, "Before"), before);
    EXPECT_EQ(sectionLines(out, "After"), after);
    EXPECT_EQ(sectionLines(out, "Meter"),
              (std::vector<std::string>{"LauvikOpenFolderText=Open Folder", "LauvikText1=" + quoted(notepadCalc),
                                        "Width=100", "X=y"}));
}

TEST_F(Settings, PasteThenSaveShowsTheCopy) {
    loadFrom(1, iniText("Meter", "First", {notepadCalc}));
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
