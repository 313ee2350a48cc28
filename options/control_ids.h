// The control ids of the options dialog; no file outside this folder names them.
#pragma once

#include <cstdint>

namespace lauvik {

enum ControlId : int32_t {
    fileTypesCheck = 1001,
    fileTypesBox = 1002,
    browseButton = 1003,
    generateButton = 1004,
    folderBox = 1005,
    cancelButton = 1006,
    okButton = 1007,
    topBox = 1008,
    bottomBox = 1009,
    captionLabel = 1010,
    captionBox = 1011,
    sizeGrip = 1012,
};

} // namespace lauvik
