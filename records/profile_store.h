// One section of a private-profile (INI) file, as the settings code reads and writes it. Key names are
// compared without regard to ASCII case; of several lines with one name, the first is read, updated and
// removed, as the private-profile functions do.
#pragma once

#include <cstddef>
#include <string>

namespace lauvik {

class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    // The key's value as the private-profile reader gives it: the empty text when the key, the section or
    // the file is missing; a value enclosed in matching single or double quotes comes back without them;
    // the result is cut to bufferSize - 1 characters (the buffer holds its NUL too).
    virtual std::string read(const std::string& key, size_t bufferSize) = 0;
    // Sets the key's value, creating key, section or file as needed; other keys stay as they are.
    virtual void write(const std::string& key, const std::string& value) = 0;
    // Removes the first line of the key if there is one; other lines stay as they are. False when the
    // section could not be changed (a read-only file, say).
    virtual bool remove(const std::string& key) = 0;
};

} // namespace lauvik
