// What opening the options dialog and pressing OK do to the record: the texts shown, the texts kept, and
// when the revision moves on (a moved revision makes the next click build the menu again).
#include "menu/menu_source.h"
#include "options/editing.h"

#include <gtest/gtest.h>

#include <string>

using namespace lauvik;

namespace {

// revision is set after storeOpenFolderText so every row starts at 7 whatever storing the caption
// did; a row that writes then expects exactly 8.
InstanceRecord recordWith(const std::string& menuText, const char* caption) {
    InstanceRecord r;
    r.menuText = menuText;
    storeOpenFolderText(r, caption);
    r.revision = 7;
    return r;
}

struct OpeningRow {
    const char* name;
    std::string storedMenu;
    const char* storedCaption;
    std::string shownMenu;
    const char* shownCaption;
    bool written; // the revision moved on (once)
};

// Opening turns each stored "%b" into CRLF and an empty caption into "Open Folder", keeps the
// shown texts in the record, and moves the revision on once, only when either text changed; the
// upper-case "%B" is left alone.
TEST(Editing, OpeningShowsTheDecodedTextAndWritesTheRecordOnlyWhenItChanges) {
    const OpeningRow rows[] = {
        {"already in shown form", "A=a.exe\r\nB=b.exe", "Open", "A=a.exe\r\nB=b.exe", "Open", false},
        {"nothing at all", "", "", "", "Open Folder", true},
        {"stored line breaks", "A=a.exe%bB=b.exe", "Open", "A=a.exe\r\nB=b.exe", "Open", true},
        {"both", "A%bB", "", "A\r\nB", "Open Folder", true},
        {"%B is not a line break", "A%BB", "x", "A%BB", "x", false},
    };
    for (const OpeningRow& row : rows) {
        SCOPED_TRACE(row.name);
        InstanceRecord r = recordWith(row.storedMenu, row.storedCaption);
        const EditedTexts shown = openRecordForEditing(r);
        EXPECT_EQ(shown.menuText, row.shownMenu);
        EXPECT_EQ(shown.caption, row.shownCaption);
        EXPECT_EQ(r.menuText, row.shownMenu) << "the record keeps what the dialog shows";
        EXPECT_EQ(openFolderTextOf(r), row.shownCaption);
        // 8u rather than any larger value proves a change writes once, not once per text changed,
        // as the "both" row needs.
        EXPECT_EQ(r.revision, row.written ? 8u : 7u);
    }
}

TEST(Editing, OpenThenCancelKeepsTheBuiltMenuCurrent) {
    InstanceRecord r = recordWith("A=a.exe", "Open Folder");
    // MenuSource holds the instance id and revision the menu was built from.
    const MenuSource built{3, r.revision};
    openRecordForEditing(r);
    // The record is already in shown form, so opening writes nothing and the revision the menu was
    // built against still matches.
    EXPECT_TRUE(menuIsCurrent(built, 3, r.revision)) << "Cancel after opening must not force a rebuild";
}

struct StoreRow {
    const char* name;
    std::string menu;
    std::string caption;
    std::string keptCaption;
    bool written;
};

// The caption is cut to 47 characters before comparing, and the revision moves on once only when
// the menu text or the cut caption differs from what is stored.
TEST(Editing, OkStoresTheBoxesAndMovesTheRevisionOnlyForAChange) {
    const StoreRow rows[] = {
        {"unchanged", "A=a.exe", "Open", "Open", false},
        {"menu edited", "A=b.exe", "Open", "Open", true},
        {"caption edited", "A=a.exe", "Open it", "Open it", true},
        {"caption longer than the field", "A=a.exe", std::string(60, 'c'), std::string(47, 'c'), true},
        {"same caption once cut", "A=a.exe", "Open", "Open", false},
    };
    for (const StoreRow& row : rows) {
        SCOPED_TRACE(row.name);
        InstanceRecord r = recordWith("A=a.exe", "Open");
        storeEditedTexts(r, EditedTexts{row.menu, row.caption});
        EXPECT_EQ(r.menuText, row.menu);
        EXPECT_EQ(openFolderTextOf(r), row.keptCaption);
        EXPECT_EQ(r.revision, row.written ? 8u : 7u);
    }
}

TEST(Editing, ACaptionCutToTheFieldIsNoChangeWhenTheFieldAlreadyHoldsIt) {
    InstanceRecord r = recordWith("A", "");
    storeOpenFolderText(r, std::string(47, 'c'));
    r.revision = 1;
    // 50 "c"s cut to 47 equal the stored 47, so nothing is written and the revision stays 1.
    storeEditedTexts(r, EditedTexts{"A", std::string(50, 'c')});
    EXPECT_EQ(r.revision, 1u);
}

struct SourceRow {
    const char* name;
    MenuSource built;
    int32_t id;
    uint64_t revision;
    bool current;
};

// Both the instance id and the revision must match; the {0, 0} row fails against id 1 on the id
// alone.
TEST(MenuSource, AMenuIsShownAgainOnlyForTheSameInstanceAtTheSameRevision) {
    const SourceRow rows[] = {
        {"nothing built yet", {0, 0}, 1, 0, false},
        {"same instance, same revision", {2, 5}, 2, 5, true},
        {"same instance, written since", {2, 5}, 2, 6, false},
        {"another instance", {2, 5}, 3, 5, false},
    };
    for (const SourceRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(menuIsCurrent(row.built, row.id, row.revision), row.current);
    }
}

} // namespace
