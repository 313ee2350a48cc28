// The sweeper's command line: where its argument text starts and which emptying of the Recycle Bin it asks for.
// Freestanding on purpose: binsweep.exe links no C runtime, so no heap, no library calls, no exceptions.
#pragma once

#include <stddef.h>

namespace binsweep {

enum class SweepAction {
    EmptyAllSilently,   // every drive's bin, no question, no progress display, no sound
    EmptyDriveSilently, // the bin of the drive named by the root path, silently
    EmptyAllConfirmed,  // every drive's bin after the shell's confirmation, with progress and sound
    Nothing,            // the text asks for nothing
};

// SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND
constexpr unsigned silentFlags = 1 + 2 + 4;

struct SweepDecision {
    SweepAction action;
    const char* rootPath; // NUL-terminated, in the caller's buffer; null when no root path is handed over
    unsigned flags;       // for SHEmptyRecycleBinA; meaningless for Nothing
};

// Byte-wise comparison of two NUL-terminated texts as unsigned values; a text that begins the other sorts
// first. Negative, zero or positive, like strcmp.
int compareText(const char* a, const char* b);

// The text after the program name: a quoted name is skipped up to its closing quote (an unclosed quote runs
// to the end), an unquoted one up to the first byte of 32 or below; then only spaces are skipped, never tabs.
// A command line that starts with spaces loses just those spaces, so the name stays in the tail.
const char* commandTail(const char* commandLine);

// Chooses the emptying for a tail, testing "all", then the range "C:" to "Z:", then the empty text. For the
// drive range the tail without its leading and trailing spaces is copied into rootBuffer; if it does not fit
// there (with its NUL), nothing is emptied rather than a cut root path handed to the shell.
SweepDecision decideSweep(const char* tail, char* rootBuffer, size_t rootCapacity);

} // namespace binsweep
