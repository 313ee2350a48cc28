// The real binsweep.exe under Wine: its file kind, size and imports, and what it does to a Recycle Bin filled
// by the test in the build tree's throwaway HOME.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

std::string programFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

std::string sweeperPath() { return programFolder() + "\\binsweep.exe"; }

std::string environment(const char* name) {
    char value[1024] = {};
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length && length < sizeof value ? std::string(value, length) : std::string();
}

// ---- The program file ----

std::vector<unsigned char> readFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    DWORD size = GetFileSize(file, nullptr), got = 0;
    if (size != INVALID_FILE_SIZE && size < (1u << 20)) {
        bytes.resize(size);
        if (!ReadFile(file, bytes.data(), size, &got, nullptr) || got != size) bytes.clear();
    }
    CloseHandle(file);
    return bytes;
}

// What the loader sees of a PE32 image: every read is checked against the file's size.
struct PeImage {
    const std::vector<unsigned char>& bytes;
    const IMAGE_NT_HEADERS32* nt = nullptr;

    explicit PeImage(const std::vector<unsigned char>& b) : bytes(b) {
        if (bytes.size() < sizeof(IMAGE_DOS_HEADER)) return;
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
        if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew < 0) return;
        size_t at = static_cast<size_t>(dos->e_lfanew);
        if (at + sizeof(IMAGE_NT_HEADERS32) > bytes.size()) return;
        const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes.data() + at);
        if (headers->Signature == IMAGE_NT_SIGNATURE) nt = headers;
    }

    // File offset of an address relative to the image base, or 0 when no section holds it.
    size_t offsetOf(DWORD rva) const {
        const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
        size_t headersEnd = reinterpret_cast<const unsigned char*>(section + nt->FileHeader.NumberOfSections) -
                            bytes.data();
        if (headersEnd > bytes.size()) return 0;
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
            if (rva >= section->VirtualAddress && rva < section->VirtualAddress + section->SizeOfRawData) {
                size_t offset = section->PointerToRawData + (rva - section->VirtualAddress);
                return offset < bytes.size() ? offset : 0;
            }
        }
        return 0;
    }

    std::string textAt(DWORD rva) const {
        size_t offset = offsetOf(rva);
        if (!offset) return "";
        const char* begin = reinterpret_cast<const char*>(bytes.data() + offset);
        return std::string(begin, strnlen(begin, bytes.size() - offset));
    }

    template <typename T> const T* at(DWORD rva) const {
        size_t offset = offsetOf(rva);
        return offset && offset + sizeof(T) <= bytes.size() ? reinterpret_cast<const T*>(bytes.data() + offset)
                                                             : nullptr;
    }
};

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

TEST(SweeperFile, GuiProgramForI386WithinFourKilobytes) {
    std::vector<unsigned char> bytes = readFile(sweeperPath());
    ASSERT_FALSE(bytes.empty()) << sweeperPath();
    EXPECT_LE(bytes.size(), 4096u);
    PeImage image(bytes);
    ASSERT_NE(image.nt, nullptr) << "no PE headers";
    EXPECT_EQ(image.nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(image.nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC) << "not PE32";
    EXPECT_EQ(image.nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI) << "would open a console";
    EXPECT_EQ(image.nt->FileHeader.Characteristics & IMAGE_FILE_DLL, 0);
    EXPECT_EQ(image.nt->FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED, 0);
    EXPECT_GT(image.nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size, 0u)
        << "relocation section missing";
}

TEST(SweeperFile, ImportsOnlyKernelShellAndCom) {
    std::vector<unsigned char> bytes = readFile(sweeperPath());
    PeImage image(bytes);
    ASSERT_NE(image.nt, nullptr);
    std::set<std::string> dlls, functions;
    DWORD rva = image.nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    ASSERT_NE(rva, 0u) << "no import table";
    for (int guard = 0; guard < 16; ++guard, rva += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* descriptor = image.at<IMAGE_IMPORT_DESCRIPTOR>(rva);
        ASSERT_NE(descriptor, nullptr);
        if (!descriptor->Name) break;
        dlls.insert(upper(image.textAt(descriptor->Name)));
        DWORD thunk = descriptor->OriginalFirstThunk ? descriptor->OriginalFirstThunk : descriptor->FirstThunk;
        for (int n = 0; n < 64; ++n, thunk += sizeof(IMAGE_THUNK_DATA32)) {
            const auto* entry = image.at<IMAGE_THUNK_DATA32>(thunk);
            ASSERT_NE(entry, nullptr);
            if (!entry->u1.AddressOfData) break;
            if (entry->u1.Ordinal & IMAGE_ORDINAL_FLAG32) {
                functions.insert("#ordinal");
                continue;
            }
            functions.insert(image.textAt(entry->u1.AddressOfData + offsetof(IMAGE_IMPORT_BY_NAME, Name)));
        }
    }
    EXPECT_EQ(dlls, (std::set<std::string>{"KERNEL32.DLL", "OLE32.DLL", "SHELL32.DLL"}));
    EXPECT_EQ(functions, (std::set<std::string>{"CoInitialize", "CoUninitialize", "ExitProcess", "GetCommandLineA",
                                                "SHEmptyRecycleBinA", "SHUpdateRecycleBinIcon"}));
}

// ---- The program at work on the test HOME's Recycle Bin ----

// Wine keeps the Recycle Bin as the XDG trash under $XDG_DATA_HOME; its Z: drive shows the Unix root.
std::string trashFolder() {
    std::string path = "Z:" + environment("XDG_DATA_HOME") + "/Trash/files";
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Items in the bin (each top-level file or folder counts once).
int binCount() {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((trashFolder() + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        if (std::strcmp(found.cFileName, ".") && std::strcmp(found.cFileName, "..")) ++count;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return count;
}

struct SweeperRun {
    bool ended = false;  // within the time limit
    DWORD exitCode = 259; // STILL_ACTIVE
};

// The confirmation box of the sweeper process, or null while it has none.
struct DialogSearch {
    DWORD processId;
    HWND dialog;
};

BOOL CALLBACK findProcessDialog(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<DialogSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (owner == search->processId && IsWindowVisible(window) && !std::strcmp(className, "#32770")) {
        search->dialog = window;
        return FALSE;
    }
    return TRUE;
}

// Starts binsweep.exe with exactly this command line (the program file is named apart, so the line may
// begin with a space or hold an unclosed quote). answer 0: expect no question; IDYES or IDNO: wait for the
// confirmation box and press that button. Every wait is bounded; a sweeper still running is ended.
SweeperRun runSweeper(const std::string& commandLine, int answer = 0, bool* askedOut = nullptr) {
    SweeperRun run;
    std::string application = sweeperPath();
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ADD_FAILURE() << "CreateProcessA failed: " << GetLastError();
        return run;
    }
    bool asked = false;
    if (answer) {
        DialogSearch search = {process.dwProcessId, nullptr};
        for (int tries = 0; tries < 500 && !search.dialog; ++tries) {
            if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0) break;
            EnumWindows(findProcessDialog, reinterpret_cast<LPARAM>(&search));
        }
        if (search.dialog) {
            asked = true;
            HWND button = GetDlgItem(search.dialog, answer);
            EXPECT_NE(button, nullptr) << "no button " << answer << " in the confirmation box";
            PostMessageA(search.dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        }
    }
    if (askedOut) *askedOut = asked;
    run.ended = WaitForSingleObject(process.hProcess, 15000) == WAIT_OBJECT_0;
    if (!run.ended) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

class SweeperAtWork : public ::testing::Test {
protected:
    static constexpr int itemsPut = 3;
    std::string work;

    void SetUp() override {
        // Only ever the build tree's throwaway bin: binsweep.exe empties whatever bin Wine shows it. Wine
        // hides HOME from Windows programs; it shows it as WINEHOMEDIR, and the bin's parent as XDG_DATA_HOME.
        std::string home = LAUVIK_TEST_HOME;
        ASSERT_EQ(environment("XDG_DATA_HOME"), home + "/.local/share")
            << "not the test HOME: run through the build tree's wine-run.sh";
        std::string wineHome = environment("WINEHOMEDIR");
        std::replace(home.begin(), home.end(), '/', '\\');
        if (!wineHome.empty()) {
            ASSERT_EQ(wineHome, "\\??\\Z:" + home);
        }
        ASSERT_EQ(SHEmptyRecycleBinA(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND),
                  S_OK)
            << "Wine's bin needs $HOME/.local/share";
        ASSERT_EQ(binCount(), 0) << trashFolder();
        fillBin();
    }

    void TearDown() override {
        SHEmptyRecycleBinA(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
        if (!work.empty()) {
            for (const char* name : names) DeleteFileA((work + "\\" + name).c_str());
            RemoveDirectoryA(work.c_str());
        }
    }

    static void writeFile(const std::string& path) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
        DWORD written = 0;
        WriteFile(file, "sweep me", 8, &written, nullptr);
        CloseHandle(file);
    }

    // Files only: Wine 8 cannot empty a folder out of its bin (it stays there).
    static constexpr const char* names[itemsPut] = {"one.txt", "two.txt", "three.txt"};

    void fillBin() {
        char temp[MAX_PATH] = {};
        ASSERT_NE(GetTempPathA(sizeof temp, temp), 0u);
        work = std::string(temp) + "binsweep_test";
        CreateDirectoryA(work.c_str(), nullptr);
        std::string from;
        for (const char* name : names) {
            writeFile(work + "\\" + name);
            from += work + "\\" + name + '\0';
        }
        from += '\0';
        SHFILEOPSTRUCTA operation = {};
        operation.wFunc = FO_DELETE;
        operation.pFrom = from.c_str();
        operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
        ASSERT_EQ(SHFileOperationA(&operation), 0);
        ASSERT_EQ(GetFileAttributesA((work + "\\one.txt").c_str()), INVALID_FILE_ATTRIBUTES);
        ASSERT_EQ(binCount(), itemsPut) << "the files did not reach " << trashFolder();
    }
};

struct SilentCase {
    const char* name;
    const char* commandLine;
    bool emptied;
};

TEST_F(SweeperAtWork, SilentRows) {
    const SilentCase rows[] = {
        {"ALL", "binsweep.exe ALL", false},
        {"All", "binsweep.exe All", false},
        {"all_with_trailing_space", "binsweep.exe all ", false},
        {"lower_d_colon", "binsweep.exe d:", false},
        {"Z_colon_backslash", "binsweep.exe Z:\\", false},
        {"tab_after_name", "binsweep.exe\tall", false},
        {"leading_space_keeps_name", " binsweep.exe all", false},
        {"all", "binsweep.exe all", true},
        {"quoted_name_spaces_all", "\"binsweep.exe\"    all", true},
        // Wine keeps a single bin for all drives and ignores the root path, so a drive row empties everything
        // here. What shows is that the row is taken, silently, whatever the drive's text looks like.
        {"C_colon_backslash", "binsweep.exe C:\\", true},
        {"D_colon", "binsweep.exe D:", true},
        {"D_colon_trailing_spaces", "binsweep.exe D:   ", true},
        {"Z_colon", "binsweep.exe Z:", true},
    };
    for (const SilentCase& row : rows) {
        SCOPED_TRACE(row.name);
        if (binCount() == 0) fillBin();
        SweeperRun run = runSweeper(row.commandLine);
        EXPECT_TRUE(run.ended) << "still running: did it ask?";
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(binCount(), row.emptied ? 0 : itemsPut);
    }
}

TEST(SweeperOnWine, DriveRowEmptiesOnlyThatDrive) {
    GTEST_SKIP() << "Wine keeps one Recycle Bin for every drive and ignores SHEmptyRecycleBinA's root path, so "
                    "emptying one drive's bin alone cannot be shown here";
}

struct ConfirmedCase {
    const char* name;
    const char* commandLine;
    int answer;
    bool emptied;
};

// No text after the name: the shell asks first. The test answers the box the sweeper's process opens.
TEST_F(SweeperAtWork, EmptyTailAsksFirst) {
    const ConfirmedCase rows[] = {
        {"name_only_declined", "binsweep.exe", IDNO, false},
        {"unclosed_quote_declined", "\"binsweep.exe all", IDNO, false},
        {"name_and_spaces_accepted", "binsweep.exe   ", IDYES, true},
    };
    for (const ConfirmedCase& row : rows) {
        SCOPED_TRACE(row.name);
        if (binCount() == 0) fillBin();
        bool asked = false;
        SweeperRun run = runSweeper(row.commandLine, row.answer, &asked);
        EXPECT_TRUE(asked) << "no confirmation box appeared";
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(binCount(), row.emptied ? 0 : itemsPut);
    }
}

} // namespace
