// The Generate button of the real options dialog under Wine and Xvfb: a folder tree becomes menu text in
// the top box, the system-modal message boxes are answered from a timer, and no Lauvik.tmp is left. A long
// walk shows the "Lauvik - Generating" window, watched from a timer of its own, which runs inside the walk.
#include "folder_tree_win32.h"
#include "lauvik_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int folderBoxId = 1005;
constexpr int fileTypesCheckId = 1001;
constexpr int fileTypesBoxId = 1002;
constexpr int generateButtonId = 1004;
constexpr int topBoxId = 1008;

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
    bool progressWindowThere = false; // a "Lauvik - Generating" window still existed while the box showed
};

// How the progress window is told to stop, once it has shown the counts growing.
enum class Stop { none, cancelButton, escapeKey, closeBox };

// What the timer on the progress window saw, from inside the walk.
struct ProgressSeen {
    HWND window = nullptr;
    HWND owner = nullptr;
    DWORD createdTick = 0;
    bool visible = false;
    std::vector<std::pair<size_t, size_t>> counts; // folders and files as shown, each change once
    std::vector<std::string> folders;              // the folder shown, each change once
    bool stopSent = false;
    bool probePosted = false;
    bool systemCommandsSent = false;
};

// One press of Generate, as the timer drives it, and what it saw.
struct Press {
    std::string folderText;
    bool limitTypes = false;
    std::string fileTypes;
    int answer = IDYES; // to "Lauvik - Attention"
    bool closeDialogAtQuestion = false; // the options dialog is cancelled while the question is open
    DWORD watchdogMs = 15000;           // the whole press, after which everything open is closed
    Stop stop = Stop::none;

    bool dialogSeen = false;
    std::string topBefore;
    std::string topAfter;
    std::vector<Box> boxes;
    bool temporaryFileAfter = false;
    bool timedOut = false;
    bool dialogClosed = false; // by the driver, while the question was open
    DWORD yesTick = 0;         // when Yes was clicked
    int progressWindows = 0;   // "Lauvik - Generating" windows made
    ProgressSeen progress;
    bool foreignMessageDuringWalk = false; // a message of another window handled while the progress window was up
    // A second thread sends the host window a message once the progress window is up; the host answers it
    // with action and input_configure, as a host may; the walk is stopped only after that.
    bool reenterFromThread = false;
    bool nestedHandled = false;
    bool nestedDuringWalk = false;  // the sent message was handled while the progress window was up
    DWORD nestedMs = 0;             // how long the nested calls took
    int menuWindowsMade = 0;        // menu windows made while the press ran
    int dialogsMadeInNested = 0;    // windows made by the nested calls
    bool inNested = false;
    bool sendSystemCommands = false; // the progress window is sent the system commands below once it is up
    std::vector<WPARAM> systemCommandsCarriedOut; // as the default handling was about to carry them out
};

Press* press = nullptr;
int stage = 0;
HWND optionsDialog = nullptr;
HWND questionBox = nullptr;
std::vector<HWND> answeredBoxes;
HWND probeWindow = nullptr; // the test's own window: its messages must wait while a walk runs
constexpr UINT probeMessage = WM_APP + 1;

bool progressWindowUp() { return press && press->progress.window && IsWindow(press->progress.window); }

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
        const std::string title = windowText(w);
        if (std::string(cls) == "#32770" && title.rfind("Lauvik - ", 0) == 0 && title != "Lauvik - Generating")
            return w;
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
    b.progressWindowThere = progressWindowUp();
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

// Fires inside the dialog's loop and inside the message boxes' loops, never inside a walk.
void CALLBACK driveDialog(HWND, UINT, UINT_PTR, DWORD) {
    if (!press) return;
    if (progressWindowUp()) press->foreignMessageDuringWalk = true;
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
        if (!box && press->progress.stopSent && !progressWindowUp()) stage = 2; // stopped: no box to come
        if (!box) return;
        for (HWND done : answeredBoxes)
            if (done == box) return;
        answeredBoxes.push_back(box);
        Box b = readBox(box);
        press->boxes.push_back(b);
        if (b.title == "Lauvik - Attention" && press->closeDialogAtQuestion) {
            questionBox = box;
            clickButton(optionsDialog, IDCANCEL);
            stage = 4;
        } else if (b.title == "Lauvik - Attention") {
            press->yesTick = GetTickCount();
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
        return;
    }
    if (stage == 4) {
        // The question is still open; once the dialog behind it is gone, Yes.
        if (IsWindow(optionsDialog)) return;
        press->dialogClosed = true;
        clickButton(questionBox, IDYES);
        stage = 5;
        return;
    }
    if (stage == 5) {
        // Until input_configure returns: whatever box still comes is recorded and closed.
        HWND box = findLauvikBox();
        if (!box || box == questionBox) return;
        for (HWND done : answeredBoxes)
            if (done == box) return;
        answeredBoxes.push_back(box);
        press->boxes.push_back(readBox(box));
        clickButton(box, IDOK);
    }
}

// The progress window's texts: the folder shown, then the counts (the static controls in creation order).
std::vector<std::string> labelsOf(HWND window) {
    std::vector<std::string> labels;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32];
        GetClassNameA(child, cls, sizeof cls);
        if (lstrcmpiA(cls, "Static") == 0) labels.push_back(windowText(child));
    }
    return labels;
}

// The first two numbers of a text, as folders and files.
bool countsIn(const std::string& text, std::pair<size_t, size_t>& counts) {
    std::vector<size_t> numbers;
    for (size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        size_t n = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + size_t(text[i] - '0');
        numbers.push_back(n);
    }
    if (numbers.size() < 2) return false;
    counts = {numbers[0], numbers[1]};
    return true;
}

HWND hostWindow = nullptr;
HANDLE nestedThread = nullptr;
LauvikApi* nestedApi = nullptr;
int32_t nestedId = 0;
constexpr UINT nestedCallMessage = WM_APP + 7;
WNDPROC originalHostProc = nullptr;

DWORD WINAPI sendToHost(LPVOID) {
    SendMessageA(hostWindow, nestedCallMessage, 0, 0);
    return 0;
}

void CALLBACK endNestedLoops(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EndMenu();
}

// The host's window: a message sent from the other thread calls the library as a host's handler might.
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == nestedCallMessage && press && nestedApi) {
        press->nestedDuringWalk = progressWindowUp();
        press->inNested = true;
        const DWORD start = GetTickCount();
        UINT_PTR ender = SetTimer(nullptr, 0, 300, endNestedLoops);
        nestedApi->action(nestedId);
        nestedApi->input_configure(nestedId, 0);
        KillTimer(nullptr, ender);
        press->nestedMs = GetTickCount() - start;
        press->inNested = false;
        press->nestedHandled = true;
        return 0;
    }
    return CallWindowProcA(originalHostProc, window, message, wParam, lParam);
}

// A timer of the progress window itself: it fires only where the walk handles that window's messages.
void CALLBACK watchProgress(HWND window, UINT, UINT_PTR, DWORD) {
    if (!press || window != press->progress.window || !IsWindowVisible(window)) return;
    ProgressSeen& seen = press->progress;
    seen.visible = true;
    seen.owner = GetWindow(window, GW_OWNER);
    const std::vector<std::string> labels = labelsOf(window);
    std::pair<size_t, size_t> counts;
    if (labels.size() == 2 && countsIn(labels[1], counts) && (seen.counts.empty() || seen.counts.back() != counts))
        seen.counts.push_back(counts);
    if (!labels.empty() && (seen.folders.empty() || seen.folders.back() != labels[0]))
        seen.folders.push_back(labels[0]);
    if (!seen.probePosted) {
        PostMessageA(probeWindow, probeMessage, 0, 0);
        seen.probePosted = true;
    }
    if (press->sendSystemCommands && !seen.systemCommandsSent) {
        seen.systemCommandsSent = true;
        for (WPARAM command : {WPARAM(SC_SCREENSAVE), WPARAM(SC_MONITORPOWER), WPARAM(SC_MOVE), WPARAM(SC_KEYMENU)})
            SendMessageA(window, WM_SYSCOMMAND, command, command == SC_MONITORPOWER ? 2 : 0);
    }
    if (press->reenterFromThread && !nestedThread) nestedThread = CreateThread(nullptr, 0, sendToHost, nullptr, 0, nullptr);
    if (press->reenterFromThread && !press->nestedHandled) return;
    if (press->stop == Stop::none || seen.stopSent || seen.counts.size() < 2) return;
    seen.stopSent = true;
    HWND cancel = GetDlgItem(window, IDCANCEL);
    switch (press->stop) {
    case Stop::cancelButton: PostMessageA(cancel, BM_CLICK, 0, 0); break;
    case Stop::escapeKey: PostMessageA(cancel, WM_KEYDOWN, VK_ESCAPE, 0x00010001); break;
    case Stop::closeBox: PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case Stop::none: break;
    }
}

// Sees every window the thread makes; puts a timer on the progress window as it is made.
LRESULT CALLBACK watchCreation(int code, WPARAM wParam, LPARAM lParam) {
    // The default handling of a system command asks this hook first; answering 1 stops it there, so that no
    // screen saver starts and no move loop runs in the test.
    if (code == HCBT_SYSCOMMAND && press && progressWindowUp()) {
        press->systemCommandsCarriedOut.push_back(wParam & 0xFFF0);
        return 1;
    }
    if (code == HCBT_CREATEWND && press) {
        const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        const bool menuClass = IS_INTRESOURCE(create->lpszClass)
                                   ? LOWORD(reinterpret_cast<ULONG_PTR>(create->lpszClass)) == 32768
                                   : std::strcmp(create->lpszClass, "#32768") == 0;
        if (menuClass) ++press->menuWindowsMade;
        if (press->inNested) ++press->dialogsMadeInNested;
        if (create->lpszName && !IS_INTRESOURCE(create->lpszName) &&
            std::strcmp(create->lpszName, "Lauvik - Generating") == 0) {
            HWND window = reinterpret_cast<HWND>(wParam);
            ++press->progressWindows;
            press->progress.window = window;
            press->progress.createdTick = GetTickCount();
            SetTimer(window, 1, 10, watchProgress);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK probeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == probeMessage && progressWindowUp()) press->foreignMessageDuringWalk = true;
    return DefWindowProcA(window, message, wParam, lParam);
}

void CALLBACK endMenuAfter(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EndMenu();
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
        WNDCLASSA probeClass = {};
        probeClass.lpfnWndProc = probeProc;
        probeClass.hInstance = GetModuleHandleA(nullptr);
        probeClass.lpszClassName = "LauvikTestProbe";
        RegisterClassA(&probeClass);
        probeWindow = CreateWindowExA(0, "LauvikTestProbe", "probe", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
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
        DestroyWindow(probeWindow);
        DestroyWindow(host);
    }

    static void makeFile(const std::string& path) { folder_tree::makeFile(path); }
    static void removeTree(const std::string& path) { folder_tree::removeTree(path); }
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
        questionBox = nullptr;
        answeredBoxes.clear();
        HHOOK creation = SetWindowsHookExA(WH_CBT, watchCreation, nullptr, GetCurrentThreadId());
        UINT_PTR driver = SetTimer(nullptr, 0, 50, driveDialog);
        UINT_PTR guard = SetTimer(nullptr, 0, p.watchdogMs, watchdog);
        api.input_configure(id, 0);
        KillTimer(nullptr, driver);
        KillTimer(nullptr, guard);
        UnhookWindowsHookEx(creation);
        // Drain a timer message that may already be queued, and let the probe through.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        }
        while (PeekMessageA(&msg, probeWindow, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        press = nullptr;
        ASSERT_TRUE(p.dialogSeen) << "input_configure did not open the \"Lauvik Options\" dialog";
        ASSERT_FALSE(p.timedOut) << "the press did not finish within " << p.watchdogMs << " ms";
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
    EXPECT_EQ(p.progressWindows, 0) << "a short walk shows no progress window";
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

// The question has no owner: the options dialog behind it can be cancelled while it is open. Answering Yes
// then does nothing more: no walk, no "Done" box for a top box that is gone.
TEST_F(Generate, DialogClosedDuringTheQuestionEndsThePress) {
    const std::string tools = makeTools();
    Press p;
    p.folderText = tools;
    p.closeDialogAtQuestion = true;
    ASSERT_NO_FATAL_FAILURE(run(p));
    ASSERT_TRUE(p.dialogClosed);
    ASSERT_EQ(p.boxes.size(), 1u) << "last box: " << p.boxes.back().title;
    expectAttention(p.boxes[0], tools);
    EXPECT_FALSE(exists("Lauvik.tmp"));
}

// Points one import of the loaded library at a stand-in for as long as it lives: a fault the real file
// system will not produce on demand.
class ImportPatch {
public:
    ImportPatch(HMODULE module, const char* dll, const char* function, void* standIn) {
        auto* base = reinterpret_cast<BYTE*>(module);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
            base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (imports.VirtualAddress == 0) return;
        for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
            if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (d->OriginalFirstThunk ? d->OriginalFirstThunk
                                                                                             : d->FirstThunk));
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
                slot_ = reinterpret_cast<void**>(&slots->u1.Function);
                saved_ = swap(standIn);
                return;
            }
        }
    }
    ~ImportPatch() {
        if (slot_) swap(saved_);
    }
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;
    bool active() const { return slot_ != nullptr; }

private:
    void* swap(void* value) {
        DWORD protection = 0;
        VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &protection);
        void* old = *slot_;
        *slot_ = value;
        VirtualProtect(slot_, sizeof(void*), protection, &protection);
        return old;
    }
    void** slot_ = nullptr;
    void* saved_ = nullptr;
};

// A size no 32-bit process can hold in memory at once.
DWORD WINAPI hugeFileSize(HANDLE, LPDWORD high) {
    if (high) *high = 0;
    return 0x7FFFFFF0;
}

// Reading the temporary file back fails once it was written: the file goes all the same, the top box gets the
// generated text, and "Done" follows it.
TEST_F(Generate, TemporaryFileThatCannotBeReadBackIsRemoved) {
    const std::string tools = makeTools();
    ImportPatch patch(api.module, "kernel32.dll", "GetFileSize", reinterpret_cast<void*>(hugeFileSize));
    ASSERT_TRUE(patch.active()) << "Lauvik.dll imports no GetFileSize from kernel32.dll";
    Press p;
    p.folderText = tools + "\\Bin";
    ASSERT_NO_FATAL_FAILURE(run(p));
    EXPECT_FALSE(p.temporaryFileAfter);
    EXPECT_FALSE(exists("Lauvik.tmp"));
    EXPECT_EQ(p.topAfter, joined({"<" + p.folderText + "=" + p.folderText + ">", "b.exe=.\\b.exe",
                                  "</" + p.folderText + ">"}));
    ASSERT_EQ(p.boxes.size(), 2u);
    expectDone(p.boxes[1]);
}

// A tree that takes the walk well over half a second: folders only, which cost the walk most for what they
// cost to make. Made once for all the progress window's cases.
class GenerateLongWalk : public Generate {
protected:
    static folder_tree::Tree tree;

    static void SetUpTestSuite() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        const std::string root = std::string(temp) + "lvk" + std::to_string(GetCurrentProcessId());
        folder_tree::removeTree(root);
        tree = folder_tree::makeTree(root, {32, 32, 32}, 0, {"a", "b", "c"});
    }
    static void TearDownTestSuite() { folder_tree::removeTree(tree.root); }

    static void expectWindowShownGrowing(const Press& p, HWND dialog) {
        ASSERT_EQ(p.progressWindows, 1);
        const ProgressSeen& seen = p.progress;
        EXPECT_TRUE(seen.visible);
        EXPECT_EQ(seen.owner, dialog) << "owned by the options dialog";
        EXPECT_GE(seen.createdTick - p.yesTick, 500u) << "not before the walk has run for half a second";
        ASSERT_GE(seen.counts.size(), 2u) << "the counts did not change while the window was up";
        for (size_t i = 1; i < seen.counts.size(); ++i) {
            SCOPED_TRACE("reading " + std::to_string(i));
            EXPECT_GE(seen.counts[i].first, seen.counts[i - 1].first);
            EXPECT_GE(seen.counts[i].second, seen.counts[i - 1].second);
            EXPECT_GT(seen.counts[i].first + seen.counts[i].second,
                      seen.counts[i - 1].first + seen.counts[i - 1].second);
        }
        EXPECT_LE(seen.counts.back().first, tree.folders);
        for (const std::string& folder : seen.folders) {
            SCOPED_TRACE(folder);
            EXPECT_EQ(folder.compare(0, tree.root.size(), tree.root), 0) << "a folder of the tree";
            EXPECT_TRUE(exists(folder));
        }
        EXPECT_FALSE(p.foreignMessageDuringWalk) << "only the progress window's messages are handled during the walk";
        EXPECT_FALSE(IsWindow(seen.window)) << "the window is gone once the press is over";
    }
};

folder_tree::Tree GenerateLongWalk::tree;

TEST_F(GenerateLongWalk, StoppedFromTheProgressWindow) {
    ASSERT_GT(tree.folders, 30000u) << "the tree could not be made under " << tree.root;
    const struct {
        const char* how;
        Stop stop;
    } cases[] = {{"Cancel button", Stop::cancelButton}, {"Escape", Stop::escapeKey}, {"close box", Stop::closeBox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Press p;
        p.folderText = tree.root;
        p.stop = c.stop;
        p.watchdogMs = 60000;
        ASSERT_NO_FATAL_FAILURE(run(p));
        expectWindowShownGrowing(p, optionsDialog);
        EXPECT_TRUE(p.progress.stopSent);
        EXPECT_LT(p.progress.counts.back().first, tree.folders) << "the walk was over before it was stopped";
        ASSERT_EQ(p.boxes.size(), 1u) << "no \"Done\" box after a stopped walk; last box: " << p.boxes.back().title;
        expectAttention(p.boxes[0], p.folderText);
        EXPECT_EQ(p.topAfter, p.topBefore);
        EXPECT_FALSE(p.temporaryFileAfter);
    }
}

// The progress window declines the system commands that would run a loop of their own (move, window menu),
// but lets the screen saver and the monitor's power saving through.
TEST_F(GenerateLongWalk, ScreenSaverAndMonitorPowerGetThrough) {
    ASSERT_GT(tree.folders, 30000u) << "the tree could not be made under " << tree.root;
    Press p;
    p.folderText = tree.root;
    p.stop = Stop::cancelButton;
    p.sendSystemCommands = true;
    p.watchdogMs = 60000;
    ASSERT_NO_FATAL_FAILURE(run(p));
    EXPECT_TRUE(p.progress.stopSent);
    EXPECT_EQ(p.systemCommandsCarriedOut, (std::vector<WPARAM>{SC_SCREENSAVE, SC_MONITORPOWER}));
}

// Another thread sends to the host window while the walk runs; the host's handler calls action and
// input_configure. Both return at once: no menu and no second dialog inside the walk.
TEST_F(GenerateLongWalk, EntryPointsCalledDuringTheWalkReturnAtOnce) {
    ASSERT_GT(tree.folders, 30000u) << "the tree could not be made under " << tree.root;
    const std::string ini = std::string(root) + "\\nested.ini";
    loadMenuText(api, id, "Notepad=notepad.exe\r\nCalc=calc.exe", ini);
    hostWindow = host;
    nestedApi = &api;
    nestedId = id;
    originalHostProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hostProc)));
    Press p;
    p.folderText = tree.root;
    p.stop = Stop::cancelButton;
    p.reenterFromThread = true;
    p.watchdogMs = 60000;
    run(p);
    if (nestedThread) {
        EXPECT_EQ(WaitForSingleObject(nestedThread, 10000), WAIT_OBJECT_0);
        CloseHandle(nestedThread);
        nestedThread = nullptr;
    }
    SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalHostProc));
    nestedApi = nullptr;
    ASSERT_TRUE(p.nestedHandled) << "the sent message was never handled";
    EXPECT_TRUE(p.nestedDuringWalk) << "the sent message was handled outside the walk";
    EXPECT_EQ(p.menuWindowsMade, 0) << "a menu was shown inside the walk";
    EXPECT_EQ(p.dialogsMadeInNested, 0) << "the nested calls made windows";
    EXPECT_LT(p.nestedMs, 250u) << "the nested calls did not return at once";
    EXPECT_TRUE(p.progress.stopSent);
    DeleteFileA(ini.c_str());

    // Once the walk is over, the same calls work again.
    UINT_PTR ender = SetTimer(nullptr, 0, 300, endMenuAfter);
    const DWORD start = GetTickCount();
    api.action(id);
    KillTimer(nullptr, ender);
    EXPECT_GE(GetTickCount() - start, 250u) << "the menu did not show after the walk";
}

// After a cancelled press, the next one in the same loaded library runs to its end as before.
TEST_F(GenerateLongWalk, WalkRunToItsEndAfterACancelledOneFillsTheTopBox) {
    ASSERT_GT(tree.folders, 30000u) << "the tree could not be made under " << tree.root;
    Press cancelled;
    cancelled.folderText = tree.root;
    cancelled.stop = Stop::cancelButton;
    cancelled.watchdogMs = 60000;
    ASSERT_NO_FATAL_FAILURE(run(cancelled));
    ASSERT_TRUE(cancelled.progress.stopSent);
    ASSERT_EQ(cancelled.boxes.size(), 1u);

    Press p;
    p.folderText = tree.root;
    p.watchdogMs = 120000; // megabytes of text go into the top box
    ASSERT_NO_FATAL_FAILURE(run(p));
    expectWindowShownGrowing(p, optionsDialog);
    ASSERT_EQ(p.boxes.size(), 2u);
    expectDone(p.boxes[1]);
    EXPECT_FALSE(p.boxes[1].progressWindowThere) << "the progress window closes before \"Done\"";
    EXPECT_FALSE(p.temporaryFileAfter);

    const std::string& root = tree.root;
    ASSERT_EQ(p.topAfter.compare(0, root.size() * 2 + 5, "<" + root + "=" + root + ">\r\n"), 0);
    const std::string closer = "</" + root + ">\r\n";
    ASSERT_GE(p.topAfter.size(), closer.size());
    EXPECT_EQ(p.topAfter.compare(p.topAfter.size() - closer.size(), closer.size(), closer), 0);
    size_t lines = 0;
    for (size_t at = p.topAfter.find("\r\n"); at != std::string::npos; at = p.topAfter.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 2 + 2 * tree.folders + tree.files);
}

} // namespace
