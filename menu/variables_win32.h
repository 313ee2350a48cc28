// The process's environment as the source of "%NAME%" values.
#pragma once

#include "menu/variables.h"

namespace lauvik {

class ProcessEnvironment : public VariableLookup {
public:
    std::optional<std::string> find(const std::string& name) const override;
};

} // namespace lauvik
