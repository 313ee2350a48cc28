// The built-in sample menu text against the fixture that holds its 41 lines byte for byte.
#include "options/sample_menu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace lauvik;

namespace {

// The fixture lives with the shared test files, found from this source file's own path.
std::string readFixture() {
    std::string folder(__FILE__);
    folder.erase(folder.find_last_of("/\\") + 1);
    std::ifstream in(folder + "../common/sample_menu.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SampleMenu, MatchesTheFixtureByteForByte) {
    const std::string fixture = readFixture();
    ASSERT_FALSE(fixture.empty()) << "tests/common/sample_menu.txt not found";
    EXPECT_EQ(sampleMenuText(), fixture);
}

} // namespace
