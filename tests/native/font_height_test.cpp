// The options dialog's font heights: the rows of its font table, at the two screen resolutions it gives.
#include "options/font_height.h"

#include <gtest/gtest.h>

using namespace lauvik;

namespace {

struct HeightRow {
    int32_t pixelsPerInch;
    int32_t at8, at9, at10; // lfHeight at 8, 9 and 10 points
};

const HeightRow heightRows[] = {
    {96, -10, -12, -13},
    {120, -13, -15, -16},
};

TEST(FontHeight, RowsOfTheFontTable) {
    for (const HeightRow& row : heightRows) {
        SCOPED_TRACE("LOGPIXELSY " + std::to_string(row.pixelsPerInch));
        EXPECT_EQ(fontHeightForPoints(8, row.pixelsPerInch), row.at8);
        EXPECT_EQ(fontHeightForPoints(9, row.pixelsPerInch), row.at9);
        EXPECT_EQ(fontHeightForPoints(10, row.pixelsPerInch), row.at10);
    }
}

} // namespace
