// The instance table, the caption store rule, pastemeter's copy and getinfo's texts.
#include "plugin/info.h"
#include "records/instance_table.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lauvik;

namespace {

// Each test gets a fresh table, so slot counts and ids always start from a new table's state.
class InstanceTableTest : public ::testing::Test {
protected:
    InstanceTable table;
};

// A new table has two slots and no instance. The first add returns id 1 without growing, and each
// later add grows the slots by one, so three adds give ids 1 to 3 and four slots. Ids 0, 4 and -1
// stay invalid, and a new record's caption and menu text read as empty.
TEST_F(InstanceTableTest, IdsAndGrowth) {
    EXPECT_EQ(table.slotCount(), 2u);
    EXPECT_FALSE(table.isInstanceId(1));
    EXPECT_EQ(table.addInstance(), 1);
    EXPECT_EQ(table.slotCount(), 2u);
    EXPECT_EQ(table.addInstance(), 2);
    EXPECT_EQ(table.slotCount(), 3u);
    EXPECT_EQ(table.addInstance(), 3);
    EXPECT_EQ(table.slotCount(), 4u);
    EXPECT_EQ(table.instanceCount(), 3);
    EXPECT_TRUE(table.isInstanceId(3));
    EXPECT_FALSE(table.isInstanceId(0));
    EXPECT_FALSE(table.isInstanceId(4));
    EXPECT_FALSE(table.isInstanceId(-1));
    EXPECT_EQ(openFolderTextOf(table.record(3)), "");
    EXPECT_EQ(table.record(3).menuText, "");
}

// Storing 60 bytes keeps 47 and puts a NUL at index 47. Storing "ab" afterwards writes only 'a',
// 'b' and a NUL, so index 3 still holds an 'x' from the first store.
TEST_F(InstanceTableTest, CaptionStoreKeepsFortySevenAndLeavesLaterBytes) {
    table.addInstance();
    InstanceRecord& r = table.recordForWrite(1);
    storeOpenFolderText(r, std::string(60, 'x'));
    EXPECT_EQ(openFolderTextOf(r), std::string(47, 'x'));
    EXPECT_EQ(r.openFolderText[47], '\0');
    storeOpenFolderText(r, "ab");
    EXPECT_EQ(openFolderTextOf(r), "ab");
    EXPECT_EQ(r.openFolderText[3], 'x'); // bytes after the NUL stay as they were
}

// The earlier 40-byte store leaves 'y' bytes past the NUL of "Open". The memcmp over all 48 bytes
// shows that paste copies those leftovers too, along with the menu text and the icon flag.
TEST_F(InstanceTableTest, PasteCopiesAllBytesAndStaysIndependent) {
    table.addInstance();
    table.addInstance();
    InstanceRecord& a = table.recordForWrite(1);
    storeOpenFolderText(a, std::string(40, 'y'));
    storeOpenFolderText(a, "Open");
    a.menuText = "A=a";
    a.menuIcons = false;
    table.pasteInstance(1, 2);
    EXPECT_EQ(std::memcmp(table.record(2).openFolderText, a.openFolderText, 48), 0);
    EXPECT_EQ(table.record(2).menuText, "A=a");
    EXPECT_FALSE(table.record(2).menuIcons);
    EXPECT_TRUE(InstanceRecord().menuIcons) << "a new record shows icons";
    // The copy does not follow later writes to the source, and pasting an instance onto itself
    // leaves its current text in place.
    a.menuText = "changed";
    EXPECT_EQ(table.record(2).menuText, "A=a");
    table.pasteInstance(1, 1);
    EXPECT_EQ(table.record(1).menuText, "changed");
}

// Only recordForWrite and being a paste target change a revision. Reading through record() and
// being a paste source leave it unchanged.
TEST_F(InstanceTableTest, EveryWriteMovesTheRevisionOn) {
    table.addInstance();
    table.addInstance();
    const uint64_t first = table.record(1).revision;
    EXPECT_EQ(table.record(1).revision, first); // reading leaves it
    table.recordForWrite(1).menuText = "A=a";
    const uint64_t written = table.record(1).revision;
    EXPECT_NE(written, first);
    const uint64_t target = table.record(2).revision;
    table.pasteInstance(1, 2);
    EXPECT_NE(table.record(2).revision, target);
    EXPECT_EQ(table.record(1).revision, written); // the source is only read
}

// "%b" becomes CR LF, read left to right: in "%%bb" the first '%' stays and "%b" is decoded.
// Upper-case "%B" and a trailing lone '%' pass through unchanged.
TEST(LineBreakEscape, DecodesLeftToRightCaseSensitive) {
    EXPECT_EQ(decodeLineBreaks("a%bb"), "a\r\nb");
    EXPECT_EQ(decodeLineBreaks("a%Bb"), "a%Bb");
    EXPECT_EQ(decodeLineBreaks("%%bb"), "%\r\nb");
    EXPECT_EQ(decodeLineBreaks("%b%b"), "\r\n\r\n");
    EXPECT_EQ(decodeLineBreaks("%"), "%");
}

// Indices 0 to 3 give fixed texts and index 4 gives a null pointer. Indices 5 and 6 hold a host
// name, and indices outside 0 to 6 give an empty string, not null.
TEST(GetInfo, FixedTexts) {
    EXPECT_STREQ(fixedInfoText(0), "Lauvik");
    EXPECT_STREQ(fixedInfoText(1), "ebrel");
    EXPECT_STREQ(fixedInfoText(2), "1.01");
    EXPECT_STREQ(fixedInfoText(3), "February 20 2005");
    EXPECT_EQ(fixedInfoText(4), nullptr);
    EXPECT_STREQ(fixedInfoText(7), "");
    EXPECT_STREQ(fixedInfoText(-1), "");
    EXPECT_NE(std::strstr(fixedInfoText(5), "example.org"), nullptr);
    EXPECT_NE(std::strstr(fixedInfoText(6), "@example.org"), nullptr);
}

// The day is padded to two digits, and the month text is cut to 19 characters, as the 26-letter
// case shows. An empty month leaves a leading space.
TEST(GetInfo, DateShape) {
    EXPECT_EQ(formatInfoDate("March", 5, 2024), "March 05 2024");
    EXPECT_EQ(formatInfoDate("December", 31, 1999), "December 31 1999");
    EXPECT_EQ(formatInfoDate("", 1, 2026), " 01 2026");
    EXPECT_EQ(formatInfoDate("abcdefghijklmnopqrstuvwxyz", 1, 2026), "abcdefghijklmnopqrs 01 2026");
}

TEST(GetInfo, AFailedMonthQueryGivesNoFragment) {
    // A name too long for the 20-byte buffer fails the query, which may leave part of it behind.
    EXPECT_STREQ(localeMonthName(0, "Septemb"), "");
    // Because the failed lookup yields "", the formatted date starts with the separating space.
    EXPECT_EQ(formatInfoDate(localeMonthName(0, "Septemb"), 3, 2026), " 03 2026");
    // A name that fits comes back whole.
    EXPECT_STREQ(localeMonthName(10, "September"), "September");
}

} // namespace
