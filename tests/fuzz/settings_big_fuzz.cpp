// Fuzz target: the settings round trip of settings_fuzz at the real sizes (40000-character chunks, 200 of
// them, a 40100-character read buffer). Each input costs milliseconds: it explores less, and keeps the real
// constants honest.
#include "tests/fuzz/settings_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return settings_fuzz::run(data, size, lauvik::SettingsLayout());
}
