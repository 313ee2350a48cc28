// Generation on the real file system: the generated text passed through the temporary file "\Lauvik.tmp".
#include "menu/generator_win32.h"
#include "menu/generator_lister_win32.h"

#include <string>
#include <vector>

namespace lauvik {

namespace {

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
        ok = SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN) == 0 && writeAll(file.get(), text) &&
             SetEndOfFile(file.get());
    }
    std::string readBack;
    if (ok) {
        FileHandle file(openTemporaryFile(path));
        ok = file.valid() && readAll(file.get(), readBack);
    }
    DeleteFileA(path.c_str());
    return ok && readBack.size() == text.size() ? readBack : text;
}

} // namespace

std::string generateMenuText(const std::string& folderText, const std::string& fileTypesText,
                             DirectoryLister& lister) {
    return throughTemporaryFile(generatedText(generateFolderMenu(folderText, fileTypesText, lister)));
}

} // namespace lauvik
