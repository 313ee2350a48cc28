// Fuzz target: the sweeper's command tail and its emptying decision.
// Input: a byte choosing the root buffer (bit 7: none at all; bits 0-3: its size, 15 standing for 260),
// then the command line, which ends at the input's end or at its first NUL.
#include "binsweep/sweep.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using namespace binsweep;

namespace {

// Where the argument text starts: after a quoted name and the spaces that follow it, after the spaces alone
// when the line starts with them, or after an unquoted name (its first byte and every later byte above 32)
// and the spaces that follow it.
size_t expectedTailStart(const std::string& line) {
    size_t i = 0;
    if (line.empty()) return 0;
    if (line[0] == '"') {
        i = line.find('"', 1);
        i = i == std::string::npos ? line.size() : i + 1;
    } else if (line[0] != ' ') {
        i = 1;
        while (i < line.size() && static_cast<unsigned char>(line[i]) > 32) ++i;
    }
    while (i < line.size() && line[i] == ' ') ++i;
    return i;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool noBuffer = (data[0] & 0x80) != 0;
    const size_t capacity = (data[0] & 15) == 15 ? 260 : (data[0] & 15);

    // Exactly as long as the text and its NUL, so that a read past the terminator is caught.
    const size_t length = strnlen(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::unique_ptr<char[]> line(new char[length + 1]);
    std::memcpy(line.get(), data + 1, length);
    line[length] = '\0';
    const std::string text(line.get(), length);

    const char* tail = commandTail(line.get());
    FUZZ_CHECK(tail >= line.get() && tail <= line.get() + length, "the tail lies within the command line");
    FUZZ_CHECK(size_t(tail - line.get()) == expectedTailStart(text), "the tail starts after the name and spaces");
    const std::string tailText = text.substr(size_t(tail - line.get()));

    std::unique_ptr<char[]> rootBuffer(noBuffer ? nullptr : new char[capacity]);
    const SweepDecision decision = decideSweep(tail, rootBuffer.get(), noBuffer ? 0 : capacity);

    // The decision table, with std::string's byte-wise unsigned comparison.
    size_t b = 0, e = tailText.size();
    while (b < e && tailText[b] == ' ') ++b;
    while (e > b && tailText[e - 1] == ' ') --e;
    const std::string root = tailText.substr(b, e - b);
    if (tailText == "all") {
        FUZZ_CHECK(decision.action == SweepAction::EmptyAllSilently, "\"all\" empties every bin silently");
        FUZZ_CHECK(decision.rootPath == nullptr && decision.flags == silentFlags, "\"all\": no root, silent flags");
    } else if (tailText >= "C:" && tailText <= "Z:") {
        if (noBuffer || root.size() >= capacity) {
            FUZZ_CHECK(decision.action == SweepAction::Nothing, "a root path that does not fit empties nothing");
            FUZZ_CHECK(decision.rootPath == nullptr, "no root path is handed over when it does not fit");
        } else {
            FUZZ_CHECK(decision.action == SweepAction::EmptyDriveSilently, "the drive range empties one bin");
            FUZZ_CHECK(decision.rootPath == rootBuffer.get() && decision.flags == silentFlags,
                       "the root path is in the caller's buffer, silent flags");
            FUZZ_CHECK(std::string(decision.rootPath) == root, "the root path is the tail without outer spaces");
        }
    } else if (tailText.empty()) {
        FUZZ_CHECK(decision.action == SweepAction::EmptyAllConfirmed, "an empty tail empties after confirmation");
        FUZZ_CHECK(decision.rootPath == nullptr && decision.flags == 0, "confirmed: no root, no flags");
    } else {
        FUZZ_CHECK(decision.action == SweepAction::Nothing && decision.rootPath == nullptr, "anything else: nothing");
    }

    // compareText against the same byte-wise order.
    const int order = compareText(tail, line.get());
    const std::string whole = text;
    FUZZ_CHECK((order < 0) == (tailText < whole) && (order == 0) == (tailText == whole),
               "compareText orders like unsigned bytes");
    return 0;
}
