// Settings in the host's INI file: the private-profile functions as the settings code's profile store.
#include "records/settings_win32.h"

#include "common/win32/system.h"
#include "records/settings.h"

#include <windows.h>

#include <string>
#include <vector>

namespace lauvik {

// One section of one INI file. Reads go through the ANSI reader; writes through the wide writer, because
// Wine's WritePrivateProfileStringA corrupts or crashes on values of 32,767 characters and more, and a
// chunk is 40,002. Windows converts the ANSI call the same way, so the file comes out alike.
class PrivateProfileStore : public ProfileStore {
public:
    PrivateProfileStore(const char* path, const char* section)
        : path_(path), section_(section), widePath_(wideFromAnsi(path_)), wideSection_(wideFromAnsi(section_)) {}

    std::string read(const std::string& key, size_t bufferSize) override {
        if (bufferSize == 0) return std::string();
        if (buffer_.size() < bufferSize) buffer_.resize(bufferSize);
        buffer_[0] = '\0';
        DWORD length = GetPrivateProfileStringA(section_.c_str(), key.c_str(), "", buffer_.data(),
                                                static_cast<DWORD>(bufferSize), path_.c_str());
        if (length >= bufferSize) length = static_cast<DWORD>(bufferSize - 1);
        return std::string(buffer_.data(), length);
    }

    void write(const std::string& key, const std::string& value) override {
        WritePrivateProfileStringW(wideSection_.c_str(), wideFromAnsi(key).c_str(), wideFromAnsi(value).c_str(),
                                   widePath_.c_str());
    }

    bool remove(const std::string& key) override {
        return WritePrivateProfileStringW(wideSection_.c_str(), wideFromAnsi(key).c_str(), nullptr,
                                          widePath_.c_str()) != 0;
    }

private:
    std::string path_;
    std::string section_;
    std::wstring widePath_;
    std::wstring wideSection_;
    std::vector<char> buffer_;
};

// The lead bytes of the ANSI code page, the one every chunk is converted from when written.
class AnsiCodePage : public LeadByteRule {
public:
    bool isLeadByte(unsigned char byte) const override { return IsDBCSLeadByteEx(CP_ACP, byte) != 0; }
};

void loadSettings(InstanceRecord& record, const char* iniPath, const char* section) {
    PrivateProfileStore store(iniPath, section);
    loadInstanceSettings(record, store);
}

void saveSettings(const InstanceRecord& record, const char* iniPath, const char* section) {
    PrivateProfileStore store(iniPath, section);
    saveInstanceSettings(record, store, AnsiCodePage());
}

} // namespace lauvik
