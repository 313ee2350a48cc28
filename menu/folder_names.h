// How the Win32 path rules read a directory-entry name placed after a folder path: whether the path leads
// back to the very entry that a listing delivered.
#pragma once

#include <string>

namespace lauvik {

// Whether folder part + name reaches the listed entry itself. Path parsing drops a last name's trailing
// dots and spaces and takes device names (NUL, COM1.txt) for devices; "?" stands for a character the ANSI
// code page cannot show, "*" is a wildcard and ":" would name a stream.
bool reachedByName(const std::string& name);

} // namespace lauvik
