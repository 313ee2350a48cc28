// Generation on the real file system: the generated text passed through the temporary file "\Lauvik.tmp".
#include "menu/generator_win32.h"
#include "common/win32/handles.h"
#include "common/win32/system.h"
#include "menu/generator_lister_win32.h"

#include <string>
#include <utility>
#include <vector>

namespace lauvik {

namespace {

std::string temporaryFilePath() {
    const std::string folder = currentFolder();
    return folder.empty() ? folder : folder + "\\Lauvik.tmp";
}

// The temporary file of one generation. Once opened, it is ours and is deleted when this goes, whatever
// went wrong in between; what stood in its place and could not be opened is left alone.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (owned_) DeleteFileA(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Read and write, shared with nobody, made when missing and not truncated when there.
    HANDLE open() {
        HANDLE file = CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        owned_ = owned_ || file != INVALID_HANDLE_VALUE;
        return file;
    }

private:
    std::string path_;
    bool owned_ = false;
};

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

// The file's whole content, when it is exactly as long as what was written to it.
bool readAll(HANDLE file, size_t written, std::string& text) {
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    // Compared before anything is allocated: a size that is not ours is a failed round trip, not a reason
    // to ask for memory that may not be there.
    if (size == INVALID_FILE_SIZE || high != 0 || size != written) return false;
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
    TemporaryFile temporary(path);
    {
        FileHandle file(temporary.open());
        if (!file.valid()) return text;
        if (SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN) != 0 || !writeAll(file.get(), text) ||
            !SetEndOfFile(file.get()))
            return text;
    }
    std::string readBack;
    FileHandle file(temporary.open());
    if (!file.valid() || !readAll(file.get(), text.size(), readBack)) return text;
    return readBack;
}

} // namespace

std::optional<std::string> generateMenuText(const std::string& folderText, const std::string& fileTypesText,
                                            DirectoryLister& lister, WalkProgress* progress, NameCounts* names) {
    const std::vector<std::string> lines = generateFolderMenu(folderText, fileTypesText, lister, progress, names);
    if (lines.empty()) return std::nullopt; // stopped
    return throughTemporaryFile(generatedText(lines));
}

} // namespace lauvik
