// Generation on the real file system: the walk over a lister, and the text passed through the temporary
// file "\Lauvik.tmp" of the current directory.
#pragma once

#include "menu/generator.h"

#include <optional>
#include <string>

namespace lauvik {

// The menu text for the folder tree named by folderText, files limited by fileTypesText (empty: all
// files), as read back from the temporary file; the text itself when that file cannot be used. Nothing
// when the progress hook (which may be null) stopped the walk or dropped its result; the temporary file is
// then never made. Whatever happens, no temporary file is left behind. names, when given, receives the counts of
// names written short or left out.
std::optional<std::string> generateMenuText(const std::string& folderText, const std::string& fileTypesText,
                                            DirectoryLister& lister, WalkProgress* progress = nullptr,
                                            NameCounts* names = nullptr);

} // namespace lauvik
