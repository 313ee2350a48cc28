// The Generate button of the real options dialog under Wine and Xvfb: a folder tree becomes menu text in
// the top box, the system-modal message boxes are answered from a timer, and no Lauvik.tmp is left.
#include "lauvik_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int folderBoxId = 1005;
constexpr int fileTypesCheckId = 1001;
constexpr int fileTypesBoxId = 1002;
constexpr int generateButtonId = 1004;
constexpr int topBoxId = 1008;
constexpr DWORD watchdogMs = 15000;

std::string binFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\'));
}

std::string windowText(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string text(size_t(length > 0 ? length : 0) + 1, '\0');
    int got = GetWindowTextA(window, &text[0], int(text.size()));
    text.resize(size_t(got > 0 ? got : 0));
    return text;
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// What one message box showed.
struct Box {
    std::string title;
    std::string text;
    bool ownerless = false;
    bool topmost = false;
    HICON icon = nullptr;
    bool hasYesNo = false;
    bool hasOk = false;
    bool temporaryFileThere = false; // Lauvik.tmp in the current directory while the box showed
};

// One press of Generate, as the timer drives it, and what it saw.
struct Press {
    std::string folderText;
    bool limitTypes = false;
    std::string fileTypes;
    int answer = IDYES; // to "Lauvik - Attention"

    bool dialogSeen = false;
    std::string topBefore;
    std::string topAfter;
    std::vector<Box> boxes;
    bool temporaryFileAfter = false;
    bool timedOut = false;
};

Press* press = nullptr;
int stage = 0;
HWND optionsDialog = nullptr;
std::vector<HWND> answeredBoxes;

BOOL CALLBACK collectVisible(HWND window, LPARAM list) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> visibleThreadWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), collectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND findWindowTitled(const char* title) {
    for (HWND w : visibleThreadWindows())
        if (windowText(w) == title) return w;
    return nullptr;
}

HWND findLauvikBox() {
    char cls[32];
    for (HWND w : visibleThreadWindows()) {
        GetClassNameA(w, cls, sizeof cls);
        if (std::string(cls) == "#32770" && windowText(w).rfind("Lauvik - ", 0) == 0) return w;
    }
    return nullptr;
}

Box readBox(HWND box) {
    Box b;
    b.title = windowText(box);
    b.ownerless = GetWindow(box, GW_OWNER) == nullptr;
    b.topmost = (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    b.hasYesNo = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO);
    b.hasOk = GetDlgItem(box, IDOK) != nullptr;
    b.temporaryFileThere = exists("Lauvik.tmp");
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32];
        GetClassNameA(child, cls, sizeof cls);
        if (lstrcmpiA(cls, "Static") != 0) continue;
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            b.icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        else if (windowText(child).size() > b.text.size())
            b.text = windowText(child);
    }
    return b;
}

void clickButton(HWND window, int id) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// Fires inside the dialog's loop and inside the message boxes' loops.
void CALLBACK driveDialog(HWND, UINT, UINT_PTR, DWORD) {
    if (!press) return;
    if (stage == 0) {
        HWND dialog = findWindowTitled("Lauvik Options");
        if (!dialog) return;
        optionsDialog = dialog;
        press->dialogSeen = true;
        press->topBefore = windowText(GetDlgItem(dialog, topBoxId));
        SetWindowTextA(GetDlgItem(dialog, folderBoxId), press->folderText.c_str());
        SendDlgItemMessageA(dialog, fileTypesCheckId, BM_SETCHECK, press->limitTypes ? BST_CHECKED : BST_UNCHECKED,
                            0);
        SetWindowTextA(GetDlgItem(dialog, fileTypesBoxId), press->fileTypes.c_str());
        PostMessageA(GetDlgItem(dialog, generateButtonId), BM_CLICK, 0, 0);
        stage = 1;
        return;
    }
    if (stage == 1) {
        HWND box = findLauvikBox();
        if (!box) return;
        for (HWND done : answeredBoxes)
            if (done == box) return;
        answeredBoxes.push_back(box);
        Box b = readBox(box);
        press->boxes.push_back(b);
        if (b.title == "Lauvik - Attention") {
            clickButton(box, press->answer);
            if (press->answer != IDYES) stage = 2;
        } else {
            clickButton(box, IDOK);
            stage = 2;
        }
        return;
    }
    if (stage == 2) {
        if (findLauvikBox()) return;
        press->topAfter = windowText(GetDlgItem(optionsDialog, topBoxId));
        press->temporaryFileAfter = exists("Lauvik.tmp");
        clickButton(optionsDialog, IDCANCEL);
        stage = 3;
    }
}

// Ends whatever is still open once the test has run too long, so no test can hang.
void CALLBACK watchdog(HWND, UINT, UINT_PTR, DWORD) {
    if (press) press->timedOut = true;
    stage = 3;
    for (HWND w : visibleThreadWindows()) {
        clickButton(w, IDNO);
        clickButton(w, IDOK);
        clickButton(w, IDCANCEL);
    }
}

class Generate : public ::testing::Test {
protected:
    LauvikApi api;
    HWND host = nullptr;
    int32_t id = 0;
    std::string root; // this test's own folder tree

    void SetUp() override {
        ASSERT_TRUE(api.load()) << "Lauvik.dll or one of its exports is missing";
        host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED, 0, 0, 100, 50, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        id = api.dllstartup(host, 0);
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        root = std::string(temp) + "lauvik-generator-" + std::to_string(GetCurrentProcessId());
        removeTree(root);
        CreateDirectoryA(root.c_str(), nullptr);
    }
    void TearDown() override {
        removeTree(root);
        api.dllshutdown(id);
        api.unload();
        DestroyWindow(host);
    }

    static void makeFile(const std::string& path) {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    }
    static void removeTree(const std::string& path) {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::string name = data.cFileName;
                if (name == "." || name == "..") continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    removeTree(path + "\\" + name);
                else
                    DeleteFileA((path + "\\" + name).c_str());
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        RemoveDirectoryA(path.c_str());
    }
    // The files of a folder in the order its listing gives them (the walk never sorts).
    static std::vector<std::string> filesInListingOrder(const std::string& folder) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
        while (FindNextFileA(find, &data));
        FindClose(find);
        return names;
    }

    // Opens the options dialog and lets the timer press Generate once; returns when the dialog is closed.
    void run(Press& p) {
        press = &p;
        stage = 0;
        optionsDialog = nullptr;
        answeredBoxes.clear();
        UINT_PTR driver = SetTimer(nullptr, 0, 50, driveDialog);
        UINT_PTR guard = SetTimer(nullptr, 0, watchdogMs, watchdog);
        api.input_configure(id, 0);
        KillTimer(nullptr, driver);
        KillTimer(nullptr, guard);
        // Drain a timer message that may already be queued.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        }
        press = nullptr;
        ASSERT_TRUE(p.dialogSeen) << "input_configure did not open the \"Lauvik Options\" dialog";
        ASSERT_FALSE(p.timedOut) << "the press did not finish within " << watchdogMs << " ms";
    }

    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }

    static void expectAttention(const Box& b, const std::string& folderText) {
        EXPECT_EQ(b.title, "Lauvik - Attention");
        EXPECT_EQ(b.text, "Lauvik will now generate menu code for " + folderText +
                              "\r\nThis could take a few minutes, and you will be notified when it's complete."
                              "\r\nContinue?");
        EXPECT_TRUE(b.ownerless);
        EXPECT_TRUE(b.topmost) << "system-modal";
        EXPECT_TRUE(b.hasYesNo);
        EXPECT_EQ(b.icon, LoadIconA(nullptr, IDI_QUESTION));
    }
    static void expectDone(const Box& b) {
        EXPECT_EQ(b.title, "Lauvik - Done");
        EXPECT_EQ(b.text, "The generated menu code has been placed in the top box.\r\n\r\n"
                          "To use it, you will need to copy and paste it to the bottom box.");
        EXPECT_TRUE(b.ownerless);
        EXPECT_TRUE(b.topmost) << "system-modal";
        EXPECT_TRUE(b.hasOk);
        EXPECT_FALSE(b.hasYesNo);
        EXPECT_EQ(b.icon, LoadIconA(nullptr, IDI_ASTERISK));
        EXPECT_FALSE(b.temporaryFileThere) << "Lauvik.tmp is deleted before the press ends";
    }

    // Tools with a.exe, Bin\b.exe and readme.txt; returns the folder.
    std::string makeTools() {
        const std::string tools = root + "\\Tools";
        CreateDirectoryA(tools.c_str(), nullptr);
        makeFile(tools + "\\a.exe");
        CreateDirectoryA((tools + "\\Bin").c_str(), nullptr);
        makeFile(tools + "\\Bin\\b.exe");
        makeFile(tools + "\\readme.txt");
        return tools;
    }
};

TEST_F(Generate, TreeLandsInTopBox) {
    const std::string tools = makeTools();
    Press p;
    p.folderText = tools + "\\";
    ASSERT_NO_FATAL_FAILURE(run(p));

    std::vector<std::string> lines{"<" + tools + "=" + tools + ">"};
    for (const std::string& f : filesInListingOrder(tools)) lines.push_back(f + "=.\\" + f);
    lines.insert(lines.end(), {"<Bin=" + tools + "\\Bin>", "b.exe=.\\b.exe", "</Bin>", "</" + tools + ">"});
    EXPECT_EQ(p.topAfter, joined(lines));
    EXPECT_NE(p.topAfter, p.topBefore);

    ASSERT_EQ(p.boxes.size(), 2u);
    expectAttention(p.boxes[0], p.folderText);
    expectDone(p.boxes[1]);
    EXPECT_FALSE(p.temporaryFileAfter);
}

TEST_F(Generate, FileTypesLimitFilesNotFolders) {
    const std::string tools = makeTools();
    Press p;
    p.folderText = "  " + tools + "\\\\  ";
    p.limitTypes = true;
    p.fileTypes = "| TXT |";
    ASSERT_NO_FATAL_FAILURE(run(p));
    EXPECT_EQ(p.topAfter, joined({"<" + tools + "=" + tools + ">", "readme.txt=.\\readme.txt",
                                  "<Bin=" + tools + "\\Bin>", "</Bin>", "</" + tools + ">"}));
    ASSERT_EQ(p.boxes.size(), 2u);
    expectAttention(p.boxes[0], p.folderText);
}

TEST_F(Generate, FileTypesIgnoredWhenCheckBoxClear) {
    const std::string tools = makeTools();
    Press p;
    p.folderText = tools;
    p.fileTypes = "jpg";
    ASSERT_NO_FATAL_FAILURE(run(p));
    EXPECT_NE(p.topAfter.find("a.exe=.\\a.exe\r\n"), std::string::npos) << p.topAfter;
    EXPECT_NE(p.topAfter.find("b.exe=.\\b.exe\r\n"), std::string::npos) << p.topAfter;
}

TEST_F(Generate, EmptyFolderTextShowsError) {
    for (const char* folderText : {"", "   "}) {
        SCOPED_TRACE(std::string("folder text \"") + folderText + "\"");
        Press p;
        p.folderText = folderText;
        ASSERT_NO_FATAL_FAILURE(run(p));
        ASSERT_EQ(p.boxes.size(), 1u);
        const Box& b = p.boxes[0];
        EXPECT_EQ(b.title, "Lauvik - Error");
        EXPECT_EQ(b.text, "You need to specify a folder");
        EXPECT_TRUE(b.ownerless);
        EXPECT_TRUE(b.topmost) << "system-modal";
        EXPECT_TRUE(b.hasOk);
        EXPECT_FALSE(b.hasYesNo);
        EXPECT_EQ(b.icon, LoadIconA(nullptr, IDI_HAND));
        EXPECT_EQ(p.topAfter, p.topBefore);
    }
}

TEST_F(Generate, AnsweringNoChangesNothing) {
    const std::string tools = makeTools();
    Press p;
    p.folderText = tools;
    p.answer = IDNO;
    ASSERT_NO_FATAL_FAILURE(run(p));
    ASSERT_EQ(p.boxes.size(), 1u);
    expectAttention(p.boxes[0], tools);
    EXPECT_EQ(p.topAfter, p.topBefore);
    EXPECT_FALSE(p.temporaryFileAfter);
}

TEST_F(Generate, MissingFolderGivesItsTwoLines) {
    Press p;
    p.folderText = root + "\\Nowhere";
    ASSERT_NO_FATAL_FAILURE(run(p));
    EXPECT_EQ(p.topAfter, joined({"<" + p.folderText + "=" + p.folderText + ">", "</" + p.folderText + ">"}));
}

// Top\Sub\Back is a symbolic link to Top, made on the Linux side when the build was configured.
TEST_F(Generate, LinkBackIntoTheTreeIsNotEnteredAgain) {
    const std::string top = binFolder() + "\\generator-links\\Top";
    ASSERT_TRUE(exists(top + "\\Sub\\Back\\t.txt")) << "the link tree is missing: configure the build again";
    Press p;
    p.folderText = top;
    ASSERT_NO_FATAL_FAILURE(run(p));
    EXPECT_EQ(p.topAfter, joined({"<" + top + "=" + top + ">", "t.txt=.\\t.txt", "<Sub=" + top + "\\Sub>",
                                  "<Back=" + top + "\\Sub\\Back>", "</Back>", "</Sub>", "</" + top + ">"}));
}

// generator-odd holds the folders "Trail." (beside a file Trail), "Space ", "nul.txt" and Plain (with p.txt),
// and the file "file."; made on the Linux side. An entry is a folder when GetFileAttributesA of its path
// says so, even where the listing says otherwise: path parsing drops a trailing dot or space and takes nul.txt
// for the device.
TEST_F(Generate, EntriesAreFoldersAsTheirPathsSay) {
    const std::string top = binFolder() + "\\generator-odd";
    ASSERT_TRUE(exists(top + "\\Plain\\p.txt")) << "the odd-name tree is missing: configure the build again";
    std::vector<std::string> files, folders;
    bool listingDisagrees = false;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((top + "\\*.*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == ".." || (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
            continue;
        const DWORD attributes = GetFileAttributesA((top + "\\" + name).c_str());
        const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        (folder ? folders : files).push_back(name);
        listingDisagrees = listingDisagrees || folder != ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    ASSERT_TRUE(listingDisagrees) << "no name here is read differently by path parsing";

    std::vector<std::string> lines{"<" + top + "=" + top + ">"};
    for (const std::string& f : files) lines.push_back(f + "=.\\" + f);
    for (const std::string& d : folders) {
        lines.push_back("<" + d + "=" + top + "\\" + d + ">");
        for (const std::string& f : filesInListingOrder(top + "\\" + d)) lines.push_back(f + "=.\\" + f);
        lines.push_back("</" + d + ">");
    }
    lines.push_back("</" + top + ">");

    Press p;
    p.folderText = top;
    ASSERT_NO_FATAL_FAILURE(run(p));
    EXPECT_EQ(p.topAfter, joined(lines));
    EXPECT_NE(p.topAfter.find("<Plain=" + top + "\\Plain>\r\np.txt=.\\p.txt\r\n</Plain>\r\n"), std::string::npos);
}

// A directory named Lauvik.tmp stands where the temporary file would go, so it cannot be created.
TEST_F(Generate, TemporaryFileThatCannotBeMadeStillFillsTopBox) {
    const std::string tools = makeTools();
    const std::string elsewhere = root + "\\cwd";
    CreateDirectoryA(elsewhere.c_str(), nullptr);
    CreateDirectoryA((elsewhere + "\\Lauvik.tmp").c_str(), nullptr);
    char saved[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.c_str()));

    Press p;
    p.folderText = tools + "\\Bin";
    run(p);
    SetCurrentDirectoryA(saved);

    EXPECT_EQ(p.topAfter, joined({"<" + p.folderText + "=" + p.folderText + ">", "b.exe=.\\b.exe",
                                  "</" + p.folderText + ">"}));
    ASSERT_EQ(p.boxes.size(), 2u);
    EXPECT_EQ(p.boxes[1].title, "Lauvik - Done");
    EXPECT_EQ(GetFileAttributesA((elsewhere + "\\Lauvik.tmp").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              DWORD(FILE_ATTRIBUTE_DIRECTORY))
        << "what stood there is left alone";
}

TEST_F(Generate, PathsBeyondTheLimitYieldNoEntries) {
    // A folder text far beyond MAX_PATH: nothing is listed, nothing overflows.
    std::string longFolder = root;
    while (longFolder.size() < 400) longFolder += "\\abcdefghij";
    Press p;
    p.folderText = longFolder;
    ASSERT_NO_FATAL_FAILURE(run(p));
    EXPECT_EQ(p.topAfter, joined({"<" + longFolder + "=" + longFolder + ">", "</" + longFolder + ">"}));
}

// generator-deep holds five nested folders named with 60 "d"s, f.txt in the deepest; made on the Linux side,
// since the ANSI calls cannot make paths that long. A folder whose pattern is too long yields no entries;
// an entry whose path is too long has no readable attributes and counts as a file.
TEST_F(Generate, DeepTreeStopsAtThePathLimit) {
    const std::string top = binFolder() + "\\generator-deep";
    const std::string name(60, 'd');
    ASSERT_TRUE(exists(top + "\\" + name)) << "the deep tree is missing: configure the build again";
    std::vector<std::string> lines{"<" + top + "=" + top + ">"};
    bool cut = false;
    std::string folder = top;
    std::vector<std::string> closers;
    for (int level = 1; level <= 6; ++level) {
        if ((folder + "\\*.*").size() >= MAX_PATH) {
            cut = true;
            break;
        }
        const std::string entry = level == 6 ? "f.txt" : name;
        const std::string path = folder + "\\" + entry;
        if (level == 6 || path.size() >= MAX_PATH) {
            cut = cut || level < 6;
            lines.push_back(entry + "=.\\" + entry);
            break;
        }
        lines.push_back("<" + entry + "=" + path + ">");
        closers.insert(closers.begin(), "</" + entry + ">");
        folder = path;
    }
    ASSERT_TRUE(cut) << "the tree does not reach the path limit from " << top;
    lines.insert(lines.end(), closers.begin(), closers.end());
    lines.push_back("</" + top + ">");

    Press p;
    p.folderText = top;
    ASSERT_NO_FATAL_FAILURE(run(p));
    EXPECT_EQ(p.topAfter, joined(lines));
    EXPECT_FALSE(p.temporaryFileAfter);
}

} // namespace
