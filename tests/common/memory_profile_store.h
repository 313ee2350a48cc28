// One INI section held in memory, read and written with the rules of the Windows private-profile functions:
// key names compared without regard to ASCII case, and of several lines with one name, the first is the one
// read, updated and removed.
#pragma once

#include "common/text.h"
#include "records/profile_store.h"

#include <algorithm>
#include <string>
#include <vector>

struct MemoryProfileStore : lauvik::ProfileStore {
    struct Line {
        std::string key;
        std::string value; // as it stands in the file after "key="
    };
    std::vector<Line> lines;           // in the order of the file
    std::vector<std::string> written;  // keys, in the order of the writes
    std::vector<std::string> removed;  // keys, in the order of the removals
    bool brokenLine = false;           // a value with a CR or LF was written: the file would break
    bool removalsFail = false;         // a removal changes nothing and reports failure, as on a read-only file

    static bool sameKey(const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return lauvik::upperAscii(x) == lauvik::upperAscii(y);
               });
    }

    // The first line with that name, or nullptr.
    const Line* find(const std::string& key) const {
        auto found = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return sameKey(l.key, key); });
        return found == lines.end() ? nullptr : &*found;
    }
    Line* find(const std::string& key) {
        return const_cast<Line*>(static_cast<const MemoryProfileStore*>(this)->find(key));
    }
    size_t count(const std::string& key) const {
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return sameKey(l.key, key); }));
    }
    // A line at the end of the section as a user might type it: a name that is there already is added again.
    void add(const std::string& key, const std::string& value) { lines.push_back({key, value}); }

    std::string read(const std::string& key, size_t bufferSize) override {
        const Line* line = find(key);
        if (!line || bufferSize == 0) return std::string();
        const std::string& raw = line->value;
        // The reader drops blanks around a value; matching quotes protect what is inside them.
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos) return std::string();
        size_t end = raw.find_last_not_of(" \t") + 1;
        if (end - first >= 2 && (raw[first] == '"' || raw[first] == '\'') && raw[end - 1] == raw[first]) {
            ++first;
            --end;
        }
        return raw.substr(first, std::min(end - first, bufferSize - 1));
    }

    void write(const std::string& key, const std::string& value) override {
        if (value.find('\r') != std::string::npos || value.find('\n') != std::string::npos) brokenLine = true;
        if (Line* line = find(key))
            line->value = value;
        else
            add(key, value);
        written.push_back(key);
    }

    bool remove(const std::string& key) override {
        removed.push_back(key);
        if (removalsFail) return false;
        auto found = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return sameKey(l.key, key); });
        if (found != lines.end()) lines.erase(found);
        return true;
    }
};
