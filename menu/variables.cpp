// Expansion of "%NAME%" variables with the rules of ExpandEnvironmentStringsA.
#include "menu/variables.h"

namespace lauvik {

// Each "%" is paired with the next "%". A set name adds its value, and an unset or empty name
// keeps the whole span. The scan resumes after the closing "%". Example: "a%X%b%" with X set to
// "1" gives "a1b%", because the lone last "%" is copied by the final append.
std::string expandVariables(const std::string& text, const VariableLookup& lookup) {
    size_t open = text.find('%');
    if (open == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t done = 0;
    while (open != std::string::npos) {
        const size_t close = text.find('%', open + 1);
        if (close == std::string::npos) break;
        std::optional<std::string> value;
        if (close > open + 1) value = lookup.find(text.substr(open + 1, close - open - 1));
        out.append(text, done, open - done);
        if (value) out += *value;
        else out.append(text, open, close - open + 1);
        done = close + 1;
        open = text.find('%', done);
    }
    out.append(text, done, std::string::npos);
    return out;
}

} // namespace lauvik
