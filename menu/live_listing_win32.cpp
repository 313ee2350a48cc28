// Reading live folders on worker threads with FindFirstFileW, and the bounded wait of the GUI thread.
#include "menu/live_listing_win32.h"

#include "common/guarded_procedure.h"

#include <utility>

namespace lauvik {

FolderListing::FolderListing() : done(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

FolderListing::~FolderListing() {
    if (done) CloseHandle(done);
}

namespace {

WideText fromWide(const wchar_t* text) { return WideText(reinterpret_cast<const char16_t*>(text)); }

// A path the file calls take past MAX_PATH: "\\?\" before a drive path, "\\?\UNC\" for a network one.
// Only used when needed: the prefix also turns off the clean-up of "..", "/" and trailing dots.
std::wstring longPathForm(const std::wstring& path) {
    if (path.size() < MAX_PATH - 2 || path.compare(0, 4, L"\\\\?\\") == 0) return path;
    if (path.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + path.substr(2);
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
    return path;
}

std::wstring shortPathOf(const std::wstring& path) {
    const std::wstring asked = longPathForm(path);
    wchar_t shortPath[MAX_PATH + 8] = {};
    const DWORD length = GetShortPathNameW(asked.c_str(), shortPath, MAX_PATH + 8);
    if (length == 0 || length >= MAX_PATH + 8) return std::wstring();
    std::wstring result(shortPath, length);
    if (result.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + result.substr(8);
    if (result.compare(0, 4, L"\\\\?\\") == 0) return result.substr(4);
    return result;
}

struct FindHandle {
    HANDLE handle;
    ~FindHandle() {
        if (handle != INVALID_HANDLE_VALUE) FindClose(handle);
    }
};

DWORD WINAPI readFolderThread(LPVOID parameter);

// The library's own handle, with one more reference on it: the reader thread lets it go as it exits.
HMODULE holdThisLibrary() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(&readFolderThread)), &module))
        return nullptr;
    return module;
}

struct ReaderStart {
    std::shared_ptr<FolderListing> listing;
    HMODULE module;
};

DWORD WINAPI readFolderThread(LPVOID parameter) {
    HMODULE module = nullptr;
    guardedProcedure(
        [&] {
            std::unique_ptr<ReaderStart> start(static_cast<ReaderStart*>(parameter));
            module = start->module;
            std::shared_ptr<FolderListing> listing = std::move(start->listing);
            guardedProcedure(
                [&] {
                    listing->items = listFolderNow(listing->folder);
                    return 0;
                },
                [] { return 0; });
            listing->finished.store(true, std::memory_order_release);
            SetEvent(listing->done);
            return 0;
        },
        [] { return 0; });
    // The library stays loaded while this thread runs in it, even when the host has let it go meanwhile:
    // the last reference goes with the thread, and the code that releases it is the system's.
    FreeLibraryAndExitThread(module, 0);
    return 0;
}

// Starts a reader for the listing; false when no thread could be started.
bool startReader(const std::shared_ptr<FolderListing>& listing) {
    HMODULE module = holdThisLibrary();
    if (!module) return false;
    auto* start = new ReaderStart{listing, module};
    HANDLE thread =
        CreateThread(nullptr, 64 * 1024, readFolderThread, start, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) {
        delete start;
        FreeLibrary(module);
        return false;
    }
    // Nobody ever waits for a reader: at process exit or unload it is simply left to end.
    CloseHandle(thread);
    return true;
}

std::wstring folderKey(const std::wstring& folder) {
    std::wstring key = folder;
    for (wchar_t& c : key) c = wchar_t(foldCase(char16_t(c)));
    return key;
}

} // namespace

std::vector<FolderItem> listFolderNow(const std::wstring& folder) {
    std::vector<FolderItem> items;
    const std::wstring pattern = longPathForm(folder + L"\\*");
    WIN32_FIND_DATAW found;
    FindHandle find{FindFirstFileW(pattern.c_str(), &found)};
    if (find.handle == INVALID_HANDLE_VALUE) return items;
    do {
        FolderItem item;
        item.name = fromWide(found.cFileName);
        item.folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        item.hidden = (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        item.system = (found.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
        items.push_back(std::move(item));
    } while (FindNextFileW(find.handle, &found));
    items = arrangeFolderItems(std::move(items));
    // Only a path the shell cannot take whole asks for its short form.
    for (FolderItem& item : items) {
        if (folder.size() + 1 + item.name.size() <= longestStartablePath) continue;
        const std::wstring full = folder + L"\\" + std::wstring(reinterpret_cast<const wchar_t*>(item.name.c_str()));
        const std::wstring shortPath = shortPathOf(full);
        item.shortPath = WideText(reinterpret_cast<const char16_t*>(shortPath.c_str()), shortPath.size());
    }
    return items;
}

bool waitServingSentMessages(HANDLE event, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= milliseconds) return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        const DWORD result = MsgWaitForMultipleObjects(1, &event, FALSE, milliseconds - elapsed, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0) return true;
        if (result != WAIT_OBJECT_0 + 1) return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        // A message sent from another thread: PeekMessage hands it to its window and leaves the queue alone.
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

size_t FolderListings::running() const {
    size_t count = 0;
    for (const auto& folder : folders_)
        if (folder.second.reading && !folder.second.reading->finished.load(std::memory_order_acquire)) ++count;
    return count;
}

std::shared_ptr<const FolderListing> FolderListings::read(const std::wstring& folderPath, DWORD wait) {
    std::wstring folder = folderPath;
    while (folder.size() > 1 && folder.back() == L'\\' && folder[folder.size() - 2] != L':') folder.pop_back();
    const std::wstring key = folderKey(folder);
    Folder& state = folders_[key];
    if (state.reading && state.reading->finished.load(std::memory_order_acquire)) {
        state.arrived = std::move(state.reading);
        state.reading.reset();
    }
    if (!state.reading && running() < maxRunning) {
        auto listing = std::make_shared<FolderListing>();
        listing->folder = folder;
        if (listing->done && startReader(listing)) state.reading = std::move(listing);
    }
    std::shared_ptr<FolderListing> reading = state.reading;
    if (reading && waitServingSentMessages(reading->done, wait)) {
        // The wait handled sent messages: the table may have changed, so it is looked up again.
        Folder& now = folders_[key];
        if (now.reading == reading) now.reading.reset();
        now.arrived.reset();
        if (!now.reading) folders_.erase(key);
        return reading;
    }
    Folder& now = folders_[key];
    std::shared_ptr<FolderListing> arrived = std::move(now.arrived);
    now.arrived.reset();
    if (!now.reading) folders_.erase(key);
    return arrived;
}

} // namespace lauvik
