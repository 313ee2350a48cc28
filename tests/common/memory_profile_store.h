// One INI section held in memory, read with the rules of the Windows private-profile functions.
#pragma once

#include "plugin/profile_store.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

struct MemoryProfileStore : lauvik::ProfileStore {
    std::map<std::string, std::string> values; // as they would stand in the file after "key="
    std::vector<std::string> written;          // keys, in the order of the writes
    std::vector<std::string> removed;          // keys, in the order of the removals
    bool brokenLine = false;                   // a value with a CR or LF was written: the file would break

    std::string read(const std::string& key, size_t bufferSize) override {
        auto found = values.find(key);
        if (found == values.end() || bufferSize == 0) return std::string();
        const std::string& raw = found->second;
        // The reader drops blanks around an unquoted value; matching quotes protect what is inside them.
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
        values[key] = value;
        written.push_back(key);
    }

    void remove(const std::string& key) override {
        values.erase(key);
        removed.push_back(key);
    }
};
