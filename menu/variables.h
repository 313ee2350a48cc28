// "%NAME%" environment variables in a command's text, expanded as ExpandEnvironmentStringsA does.
#pragma once

#include <optional>
#include <string>

namespace lauvik {

// Where variable values come from: the process's environment in the plug-in, a table in tests.
class VariableLookup {
public:
    virtual ~VariableLookup() = default;
    // The variable's value, or nothing when it is not set. A variable set to the empty text is set.
    virtual std::optional<std::string> find(const std::string& name) const = 0;
};

// Every "%NAME%" whose NAME is set becomes its value; the value itself is not expanded again. A variable
// that is not set stays as written, "%" on both sides, and the scan goes on after its closing "%". A "%"
// without a closing one, and "%%", stay. No length limit of its own.
std::string expandVariables(const std::string& text, const VariableLookup& lookup);

} // namespace lauvik
