// The Generate command of the options dialog: the folder walk over FindFirstFileA, and the generated
// text passed through the temporary file "\Lauvik.tmp" into the top box.
#include "menu/generator.h"
#include "plugin/plugin_win32.h"

#include <string>
#include <vector>

namespace lauvik {

namespace {

constexpr int folderBoxId = 1005;
constexpr int fileTypesCheckId = 1001;
constexpr int fileTypesBoxId = 1002;
constexpr int topBoxId = 1008;

class FindHandle {
public:
    explicit FindHandle(HANDLE h) : handle(h) {}
    ~FindHandle() {
        if (handle != INVALID_HANDLE_VALUE) FindClose(handle);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    HANDLE handle;
};

class FileHandle {
public:
    explicit FileHandle(HANDLE h) : handle(h) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
    void close() {
        if (valid()) CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
    HANDLE handle;
};

class Win32Lister : public DirectoryLister {
public:
    std::vector<DirEntry> list(const std::string& pattern) override {
        std::vector<DirEntry> entries;
        // The ANSI calls take at most MAX_PATH characters; a longer path is not passed on at all.
        if (pattern.size() >= MAX_PATH) return entries;
        WIN32_FIND_DATAA data;
        FindHandle find(FindFirstFileA(pattern.c_str(), &data));
        if (find.handle == INVALID_HANDLE_VALUE) return entries;
        do {
            DirEntry entry;
            entry.name = data.cFileName;
            entry.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
            entry.system = (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
            entries.push_back(std::move(entry));
        } while (FindNextFileA(find.handle, &data));
        return entries;
    }

    PathAttributes attributes(const std::string& path) override {
        PathAttributes result;
        if (path.size() >= MAX_PATH) return result;
        DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return result;
        result.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Junctions and symbolic links; Wine reports Unix symbolic links the same way.
        result.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        return result;
    }

    // Volume serial number and file index: the same for a folder and for every link that leads to it.
    bool folderIdentity(const std::string& folderPart, std::string& identity) override {
        if (folderPart.size() >= MAX_PATH) return false;
        // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder.
        FileHandle folder(CreateFileA(folderPart.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!folder.valid()) return false;
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(folder.handle, &info)) return false;
        if (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0) return false; // no index on this volume
        identity = std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
                   std::to_string(info.nFileIndexLow);
        return true;
    }
};

std::string windowText(HWND window) {
    int length = GetWindowTextLengthA(window);
    if (length <= 0) return std::string();
    std::vector<char> buffer(size_t(length) + 1);
    int got = GetWindowTextA(window, buffer.data(), length + 1);
    return std::string(buffer.data(), size_t(got > 0 ? got : 0));
}

std::string temporaryFilePath() {
    DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return std::string();
    std::vector<char> buffer(needed + 1);
    DWORD got = GetCurrentDirectoryA(DWORD(buffer.size()), buffer.data());
    if (got == 0 || got >= buffer.size()) return std::string();
    return std::string(buffer.data(), got) + "\\Lauvik.tmp";
}

HANDLE openTemporaryFile(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

bool writeAll(HANDLE file, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        DWORD chunk = DWORD(text.size() - done > 0x100000 ? 0x100000 : text.size() - done);
        if (!WriteFile(file, text.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

bool readAll(HANDLE file, std::string& text) {
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    if (size == INVALID_FILE_SIZE || high != 0) return false;
    text.assign(size, '\0');
    size_t done = 0;
    while (done < text.size()) {
        DWORD got = 0;
        if (!ReadFile(file, &text[done], DWORD(text.size() - done), &got, nullptr) || got == 0) return false;
        done += got;
    }
    return true;
}

// Writes the text to the temporary file, reads it back and deletes the file. The text read back, or
// the text itself when the file could not be created, written or read whole.
std::string throughTemporaryFile(const std::string& text) {
    const std::string path = temporaryFilePath();
    if (path.empty()) return text;
    bool ok = false;
    {
        FileHandle file(openTemporaryFile(path));
        if (!file.valid()) return text; // nothing was created: nothing to delete
        ok = SetFilePointer(file.handle, 0, nullptr, FILE_BEGIN) == 0 && writeAll(file.handle, text) &&
             SetEndOfFile(file.handle);
    }
    std::string readBack;
    if (ok) {
        FileHandle file(openTemporaryFile(path));
        ok = file.valid() && readAll(file.handle, readBack);
    }
    DeleteFileA(path.c_str());
    return ok && readBack.size() == text.size() ? readBack : text;
}

} // namespace

static void generateInto(HWND dialog) {
    const std::string folderText = windowText(GetDlgItem(dialog, folderBoxId));
    if (folderText.find_first_not_of(' ') == std::string::npos) {
        MessageBoxA(nullptr, "You need to specify a folder", "Lauvik - Error", MB_SYSTEMMODAL | MB_ICONHAND);
        return;
    }
    const std::string question = "Lauvik will now generate menu code for " + folderText +
                                 "\r\nThis could take a few minutes, and you will be notified when it's complete."
                                 "\r\nContinue?";
    if (MessageBoxA(nullptr, question.c_str(), "Lauvik - Attention", MB_SYSTEMMODAL | MB_ICONQUESTION | MB_YESNO) !=
        IDYES)
        return;

    std::string fileTypesText;
    if (SendDlgItemMessageA(dialog, fileTypesCheckId, BM_GETCHECK, 0, 0) != 0)
        fileTypesText = windowText(GetDlgItem(dialog, fileTypesBoxId));

    Win32Lister lister;
    generateFolderMenu(folderText, fileTypesText, lister);
    const std::string text = throughTemporaryFile(generatedText());
    SetWindowTextA(GetDlgItem(dialog, topBoxId), text.c_str());

    MessageBoxA(nullptr,
                "The generated menu code has been placed in the top box.\r\n\r\n"
                "To use it, you will need to copy and paste it to the bottom box.",
                "Lauvik - Done", MB_SYSTEMMODAL | MB_ICONASTERISK);
}

void runGenerateCommand(HWND dialog) {
    // Runs inside a window procedure: nothing thrown (memory running out on a huge tree) may leave it.
    try {
        generateInto(dialog);
    } catch (...) {
    }
}

} // namespace lauvik
