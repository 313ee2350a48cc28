// How a directory-entry name is written into 8-bit menu text: whether the computer's code page holds it exactly,
// and whether the Win32 path rules lead back from it to the very entry that a listing delivered.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace lauvik {

// Whether folder part + name reaches the listed entry itself. Path parsing drops a last name's trailing
// dots and spaces and takes device names (NUL, COM1.txt) for devices; "?" stands for a character the ANSI
// code page cannot show, "*" is a wildcard and ":" would name a stream.
bool reachedByName(const std::string& name);

// The computer's 8-bit (ANSI) code page, for names that a listing gives in UTF-16.
class NameEncoding {
public:
    virtual ~NameEncoding() = default;
    // The 8-bit form of the text when every character has one of its own that reads back as that character;
    // nothing when any character would become the default character or a look-alike ("best fit": a yen sign
    // that becomes a backslash, an omega that becomes an O).
    virtual std::optional<std::string> exactly(const std::u16string& text) const = 0;
};

// How a listed name goes into the menu text.
enum class NameForm {
    AsListed, // its long name, exactly
    Short,    // its short 8.3 name: the long one has no exact 8-bit form
    LeftOut,  // neither has one
};

struct WrittenName {
    NameForm form = NameForm::LeftOut;
    std::string name; // the 8-bit name to write; empty when left out
};

// The long name when the encoding holds it exactly, else the short name (asked for only then; empty when the
// entry has none) when the encoding holds that exactly and it keeps the long name's extension (without regard
// to case), else nothing: a line never names another file than the one listed, nor opens it in another program.
WrittenName writtenNameOf(const std::u16string& longName, const NameEncoding& encoding,
                          const std::function<std::u16string()>& shortName);

} // namespace lauvik
