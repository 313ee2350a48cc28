// The Win32 path rules for the last name of a path, as far as the folder walk depends on them.
#include "menu/folder_names.h"

#include "common/text.h"

#include <utility>

namespace lauvik {

namespace {

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, in any case.
bool isDeviceName(const std::string& base) {
    const std::string upper = upperCased(base);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
    return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
           upper[3] >= '1' && upper[3] <= '9';
}

} // namespace

bool reachedByName(const std::string& name) {
    if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
    if (name.find_first_of("?*:") != std::string::npos) return false;
    // A device name counts with any extension and with spaces before the first dot.
    return !isDeviceName(trimmedEnd(name.substr(0, name.find('.')), " "));
}

namespace {

// The text after the last "." (empty without one), a to z read as A to Z.
std::u16string extensionOf(const std::u16string& name) {
    const size_t dot = name.rfind(u'.');
    std::u16string extension = dot == std::u16string::npos ? std::u16string() : name.substr(dot + 1);
    for (char16_t& c : extension)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    return extension;
}

} // namespace

WrittenName writtenNameOf(const std::u16string& longName, const NameEncoding& encoding,
                          const std::function<std::u16string()>& shortName) {
    WrittenName written;
    if (std::optional<std::string> name = encoding.exactly(longName)) {
        written.form = NameForm::AsListed;
        written.name = std::move(*name);
        return written;
    }
    const std::u16string alternate = shortName ? shortName() : std::u16string();
    if (alternate.empty() || alternate == longName) return written;
    // The shell picks the program by the extension written: a short name that cuts it ("x.html" is "X~1.HTM",
    // "x.lvktest" "X~1.LVK") may open the file in another program, or in none.
    if (extensionOf(alternate) != extensionOf(longName)) return written;
    if (std::optional<std::string> name = encoding.exactly(alternate)) {
        written.form = NameForm::Short;
        written.name = std::move(*name);
    }
    return written;
}

} // namespace lauvik
