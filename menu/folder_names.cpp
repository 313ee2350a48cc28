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
    if (std::optional<std::string> name = encoding.exactly(alternate)) {
        written.form = NameForm::Short;
        written.name = std::move(*name);
    }
    return written;
}

} // namespace lauvik
