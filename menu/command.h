// From a chosen menu entry to what the shell is asked to start.
#pragma once

#include "menu/menu_tree.h"
#include "menu/variables.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lauvik {

constexpr size_t longestShellText = 999; // longest file and parameter text passed to the shell

struct LaunchParts {
    std::string file;
    std::string parameters;
    std::string workingFolder; // empty: none is given, and the program starts in the caller's current folder
};

// What the launch split asks of the platform.
class LaunchPlatform {
public:
    virtual ~LaunchPlatform() = default;
    // Whether the path names an existing file or folder.
    virtual bool exists(const std::string& path) const = 0;
    // Whether the byte starts a two-byte character of the ANSI code page (whose second byte may be a "\").
    virtual bool isLeadByte(unsigned char byte) const = 0;
};

// A single-byte code page on which no path exists.
class NoLaunchPlatform : public LaunchPlatform {
public:
    bool exists(const std::string&) const override { return false; }
    bool isLeadByte(unsigned char) const override { return false; }
};

// The command text of the line a command id leads to in the tree, its "%NAME%" variables expanded, with
// relative ".\" commands joined to the folder (expanded the same way, a live folder without its pattern) of the
// menu the item stands in directly.
// Empty when the id names no line or the line has no "=".
std::string resolveCommand(const MenuTree& tree, int32_t commandId, const VariableLookup& variables);
// The same with no variable set: every "%NAME%" stays as written.
std::string resolveCommand(const MenuTree& tree, int32_t commandId);

// Splits a command into the file and its parameters, each cut to 999 characters, and gives the working folder:
// - a command whose first character is a quote names its file up to the next quote; the parameters are the
//   rest after the spaces that follow (without a closing quote, or with nothing between the quotes, the
//   command is split as any other);
// - otherwise the file ends after the first ".EXE " (else ".VBS "), without regard to case, and the
//   parameters are what follows its space;
// - without either, after the first of ".BAT ", ".CMD " and ".COM ", unless the whole command names an
//   existing file or folder (a document in a folder such as "example.com files" is opened whole, as it
//   always was);
// - without any of these, the whole command is the file.
LaunchParts splitLaunchCommand(const std::string& command, const LaunchPlatform& platform);
// The same on a single-byte code page where no path exists.
LaunchParts splitLaunchCommand(const std::string& command);

// The folder a file is started in: the folder part of a path that starts at a drive ("C:\"), a network share
// ("\\server\share\") or the root of the current drive ("\"); a drive's root keeps its backslash. Empty for
// anything else (a bare name, a relative path, a web address), which then starts as it always did.
std::string workingFolderOf(const std::string& file, const LaunchPlatform& platform);

} // namespace lauvik
