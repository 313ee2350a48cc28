// Live folders read off the host's GUI thread: one worker thread per listing, holding the library loaded
// until it ends, at most one per folder and a few at once, and a bounded wait that still serves the
// messages other threads send.
#pragma once

#include "menu/live_folder.h"

#include <windows.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lauvik {

// One listing, shared by the thread that reads and the GUI thread that waits for it.
struct FolderListing {
    FolderListing();
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    std::wstring folder;               // as the user wrote it, without a trailing backslash
    HANDLE done = nullptr;             // set once items is complete
    std::atomic<bool> finished{false}; // the same, for a look without waiting
    std::vector<FolderItem> items;     // arranged; written by the reader before finished
};

// The folder listings of the loaded library.
class FolderListings {
public:
    static constexpr size_t maxRunning = 4;       // listings at once; more wait for the next opening
    static constexpr DWORD defaultWait = 300;     // milliseconds an opening waits for its listing

    // The folder's items as read now, when the reading ends within the wait; otherwise the result of an
    // earlier reading that has come since the last opening; null when neither is there (not responding).
    std::shared_ptr<const FolderListing> read(const std::wstring& folder, DWORD wait = defaultWait);
    size_t running() const;

private:
    struct Folder {
        std::shared_ptr<FolderListing> reading; // started, perhaps not finished
        std::shared_ptr<FolderListing> arrived; // finished after its opening stopped waiting
    };
    std::map<std::wstring, Folder> folders_; // by upper-cased folder
};

// Reads one folder with FindFirstFileW/FindNextFileW into arranged items (for benchmarks and the reader).
std::vector<FolderItem> listFolderNow(const std::wstring& folder);

// Waits for the event at most the given time, handling meanwhile the messages that other threads send to
// this one (a plain wait would stall them). True when the event was set.
bool waitServingSentMessages(HANDLE event, DWORD milliseconds);

} // namespace lauvik
