// Taking the sweeper's argument text from its command line and deciding what to empty.
#include "binsweep/sweep.h"

namespace binsweep {

// Stops at the first differing byte or at the end of a, and returns the difference of the two
// bytes as unsigned values. For example, "D:\" against "Z:" gives 'D' (68) minus 'Z' (90), which
// is -22. When a ends early, 0 minus a positive byte is negative.
int compareText(const char* a, const char* b) {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    while (*x && *x == *y) {
        ++x;
        ++y;
    }
    return static_cast<int>(*x) - static_cast<int>(*y);
}

// For `"C:\bin\binsweep.exe"  all` the tail is "all", and for `binsweep.exe D:\` it is "D:\". A
// null command line gives a static empty text.
const char* commandTail(const char* commandLine) {
    if (!commandLine) return "";
    const unsigned char* p = reinterpret_cast<const unsigned char*>(commandLine);
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        // An unclosed quote leaves p on the terminator, so the tail is empty.
        if (*p == '"') ++p;
        while (*p == ' ') ++p;
    } else if (*p == ' ') {
        while (*p == ' ') ++p;
    } else if (*p) {
        // The first byte belongs to the name whatever it is; the bytes after it while they are above 32.
        ++p;
        while (*p > ' ') ++p;
        while (*p == ' ') ++p;
    }
    return reinterpret_cast<const char*>(p);
}

SweepDecision decideSweep(const char* tail, char* rootBuffer, size_t rootCapacity) {
    if (compareText(tail, "all") == 0) return {SweepAction::EmptyAllSilently, nullptr, silentFlags};
    // The test compares texts, not drive names: "D:\" sorts above "C:" and below "Z:", so it
    // passes.
    if (compareText(tail, "C:") >= 0 && compareText(tail, "Z:") <= 0) {
        const char* begin = tail;
        while (*begin == ' ') ++begin;
        const char* end = begin;
        for (const char* p = begin; *p; ++p)
            if (*p != ' ') end = p + 1;
        size_t length = static_cast<size_t>(end - begin);
        // The NUL needs one more byte, so a capacity of 4 holds "D:\" but not "D:\x".
        if (!rootBuffer || length >= rootCapacity) return {SweepAction::Nothing, nullptr, 0};
        for (size_t i = 0; i < length; ++i) rootBuffer[i] = begin[i];
        rootBuffer[length] = '\0';
        return {SweepAction::EmptyDriveSilently, rootBuffer, silentFlags};
    }
    // A bare command line empties every bin with flags 0, so the shell asks before anything goes.
    if (*tail == '\0') return {SweepAction::EmptyAllConfirmed, nullptr, 0};
    return {SweepAction::Nothing, nullptr, 0};
}

} // namespace binsweep
