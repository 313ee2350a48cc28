// FindFirstFileW listings with each name's 8-bit form, attributes and folder identities for the folder walk.
#include "menu/generator_lister_win32.h"

#include "common/win32/system.h"

#include "menu/folder_names.h"

namespace lauvik {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 names are passed as they are");

std::u16string utf16Of(const wchar_t* text) { return std::u16string(reinterpret_cast<const char16_t*>(text)); }

const wchar_t* wideData(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.data()); }

// The ANSI code page's form of a name, whatever it loses: only ever a hint (the extension of a name left out).
std::string lossyOf(const std::u16string& text) {
    if (text.empty()) return std::string();
    const int size = WideCharToMultiByte(CP_ACP, 0, wideData(text), int(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wideData(text), int(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

class AnsiCodePage : public NameEncoding {
public:
    std::optional<std::string> exactly(const std::u16string& text) const override {
        // Every ANSI code page holds ASCII as it is: most names need no conversion call.
        bool ascii = true;
        for (char16_t c : text) ascii = ascii && c < 0x80;
        if (ascii) return std::string(text.begin(), text.end());
        const wchar_t* wide = wideData(text);
        const int length = int(text.size());
        // Without WC_NO_BEST_FIT_CHARS an omega becomes "O", and in code page 932 a yen sign a backslash.
        DWORD flags = WC_NO_BEST_FIT_CHARS;
        BOOL usedDefault = FALSE;
        BOOL* used = &usedDefault;
        int size = WideCharToMultiByte(CP_ACP, flags, wide, length, nullptr, 0, nullptr, used);
        const DWORD error = size == 0 ? GetLastError() : 0;
        if (error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_FLAGS) {
            // A code page that takes neither the flag nor the default flag (UTF-8): the read-back decides alone.
            flags = 0;
            used = nullptr;
            size = WideCharToMultiByte(CP_ACP, flags, wide, length, nullptr, 0, nullptr, used);
        }
        if (size <= 0 || usedDefault) return std::nullopt;
        std::string out(size_t(size), '\0');
        if (WideCharToMultiByte(CP_ACP, flags, wide, length, &out[0], size, nullptr, used) != size || usedDefault)
            return std::nullopt;
        // Only a text that reads back as the very same characters names the same file.
        const int back = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, out.data(), size, nullptr, 0);
        if (back != length) return std::nullopt;
        std::wstring again(size_t(back), L'\0');
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, out.data(), size, &again[0], back);
        if (again.compare(0, std::wstring::npos, wide, size_t(length)) != 0) return std::nullopt;
        return out;
    }
};

// The short 8.3 name of a listed entry: the listing's, else the file system's; empty when there is none.
std::u16string shortNameOf(const WIN32_FIND_DATAW& data, const std::wstring& folderPart) {
    if (data.cAlternateFileName[0] != L'\0') return utf16Of(data.cAlternateFileName);
    const std::wstring path = folderPart + data.cFileName;
    const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return std::u16string();
    std::wstring shortPath(size_t(size), L'\0');
    const DWORD got = GetShortPathNameW(path.c_str(), &shortPath[0], size);
    if (got == 0 || got >= size) return std::u16string();
    shortPath.resize(got);
    const size_t slash = shortPath.find_last_of(L'\\');
    return utf16Of(shortPath.c_str() + (slash == std::wstring::npos ? 0 : slash + 1));
}

PathAttributes attributesOf(DWORD attributes) {
    PathAttributes result;
    if (attributes == INVALID_FILE_ATTRIBUTES) return result;
    result.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Junctions and symbolic links; Wine reports Unix symbolic links the same way.
    result.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return result;
}

} // namespace

std::vector<DirEntry> Win32Lister::list(const std::string& pattern) {
    std::vector<DirEntry> entries;
    listedFolder_.clear();
    listed_.clear();
    next_ = 0;
    // The paths the walk builds go to the ANSI calls too, which take at most MAX_PATH characters; a longer
    // path is not passed on at all.
    if (pattern.size() >= MAX_PATH) return entries;
    const std::wstring widePattern = wideFromAnsi(pattern);
    if (widePattern.empty()) return entries;
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileW(widePattern.c_str(), &data));
    if (!find.valid()) return entries;
    // Every pattern ends in "\*.*": its last backslash is a character of its own, never half of one.
    const size_t slash = pattern.rfind('\\');
    if (slash != std::string::npos) listedFolder_.assign(pattern, 0, slash + 1);
    const size_t wideSlash = widePattern.rfind(L'\\');
    const std::wstring wideFolder =
        wideSlash == std::wstring::npos ? std::wstring() : widePattern.substr(0, wideSlash + 1);
    const AnsiCodePage codePage;
    do {
        DirEntry entry;
        const std::u16string longName = utf16Of(data.cFileName);
        entry.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        entry.system = (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
        entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (longName == u"." || longName == u".." || entry.hidden || entry.system) {
            entry.name = lossyOf(longName); // never written
        } else {
            WrittenName written = writtenNameOf(longName, codePage, [&] { return shortNameOf(data, wideFolder); });
            entry.form = written.form;
            entry.name = entry.form == NameForm::LeftOut ? lossyOf(longName) : std::move(written.name);
        }
        if (slash != std::string::npos && entry.form != NameForm::LeftOut)
            listed_.push_back(Listed{entry.name, data.dwFileAttributes, reachedByName(entry.name)});
        entries.push_back(std::move(entry));
    } while (FindNextFileW(find.get(), &data));
    return entries;
}

PathAttributes Win32Lister::attributes(const std::string& path) {
    if (path.size() >= MAX_PATH) return PathAttributes();
    if (!listedFolder_.empty() && path.size() > listedFolder_.size() &&
        path.compare(0, listedFolder_.size(), listedFolder_) == 0) {
        // Searched from just after the entry asked for last, so asking in listing order costs one compare.
        for (size_t k = 0; k < listed_.size(); ++k) {
            const size_t i = (next_ + k) % listed_.size();
            if (path.compare(listedFolder_.size(), std::string::npos, listed_[i].name) == 0) {
                next_ = i + 1;
                if (listed_[i].reached) return attributesOf(listed_[i].attributes);
                break;
            }
        }
    }
    return platformAttributes(path);
}

PathAttributes Win32Lister::platformAttributes(const std::string& path) {
    if (path.size() >= MAX_PATH) return PathAttributes();
    return attributesOf(GetFileAttributesA(path.c_str()));
}

bool Win32Lister::folderIdentity(const std::string& folderPart, std::string& identity) {
    if (folderPart.size() >= MAX_PATH) return false;
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder.
    FileHandle folder(CreateFileA(folderPart.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid()) return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(folder.get(), &info)) return false;
    if (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0) return false; // no index on this volume
    identity = std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
               std::to_string(info.nFileIndexLow);
    return true;
}

} // namespace lauvik
