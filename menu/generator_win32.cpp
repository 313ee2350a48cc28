// The Generate command of the options dialog: the folder walk over FindFirstFileA, and the generated
// text passed through the temporary file "\Lauvik.tmp" into the top box.
#include "menu/generator.h"
#include "menu/generator_lister_win32.h"
#include "menu/generator_win32.h"

#include <string>
#include <vector>

namespace lauvik {

namespace {

constexpr int folderBoxId = 1005;
constexpr int fileTypesCheckId = 1001;
constexpr int fileTypesBoxId = 1002;
constexpr int topBoxId = 1008;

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
