// Fuzz target: settings loaded from a section as a user may have left it, saved over it and loaded back, in a
// layout of small chunks (48 characters, at most 5, a 60-character read buffer), so that short inputs reach
// every chunk boundary, the chunk-count limit and the read buffer's cut, thousands of times a second. The
// input's form is described in settings_fuzz_body.h; settings_big_fuzz runs the same checks at the real sizes.
#include "tests/fuzz/settings_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lauvik::SettingsLayout layout;
    // Above the caption's 47 characters and one chunk with its quotes, as the real buffer is.
    layout.readBuffer = 60;
    layout.chunkLength = 48;
    layout.maxChunks = 5;
    return settings_fuzz::run(data, size, layout);
}
