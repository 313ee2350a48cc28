// The anchoring arithmetic against a dialog kept in memory, and the pixel to dialog-unit conversion.
#include "options/anchor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace lauvik;

namespace {

// Position and size of one control as the fake dialog keeps it. The tests compare single boxes and
// whole id-to-box maps, so equality and printing are defined just below.
struct Box {
    int32_t x, y, w, h;
};
// This is field-by-field equality, which EXPECT_EQ needs both for single boxes and for comparing
// the whole controls map against the expected one.
bool operator==(const Box& a, const Box& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
// This lets gtest print a box as "(x, y) wxh" when an expectation fails, so the failing control's
// geometry is readable.
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x << ", " << b.y << ") " << b.w << "x" << b.h;
}

// A dialog in memory: controls by id, every move, size and repaint written down.
struct FakeDialog : GeometrySource {
    // These are the client size the first pass takes as its base: the tests expect anchorBaseWidth
    // and anchorBaseHeight to equal 346 and 343. Later changes to them are what a replay follows.
    int32_t width = 346, height = 343;
    std::map<int32_t, Box> controls;
    // Only the move, size and repaint overrides append here. The three size and position queries
    // leave no trace.
    std::vector<std::string> calls; // "move 1003", "size 1005", "repaint 1009"

    void dialogSize(int32_t& w, int32_t& h) override { w = width, h = height; }
    // An id missing from the map reads as position 0, 0 rather than failing. The unknown-control
    // test relies on this to get a row of zeros.
    void controlPosition(int32_t id, int32_t& x, int32_t& y) override {
        auto it = controls.find(id);
        x = it == controls.end() ? 0 : it->second.x;
        y = it == controls.end() ? 0 : it->second.y;
    }
    // Size gets the same zero fallback, so an erased control measures width and height 0.
    void controlSize(int32_t id, int32_t& w, int32_t& h) override {
        auto it = controls.find(id);
        w = it == controls.end() ? 0 : it->second.w;
        h = it == controls.end() ? 0 : it->second.h;
    }
    // The call is logged even for an unknown id, but only a known control's box is changed.
    void moveControl(int32_t id, int32_t x, int32_t y) override {
        calls.push_back("move " + std::to_string(id));
        auto it = controls.find(id);
        if (it != controls.end()) it->second.x = x, it->second.y = y;
    }
    void sizeControl(int32_t id, int32_t w, int32_t h) override {
        calls.push_back("size " + std::to_string(id));
        auto it = controls.find(id);
        if (it != controls.end()) it->second.w = w, it->second.h = h;
    }
    // Repaint only records the id. Several tests read back the order of these entries.
    void repaintControl(int32_t id) override { calls.push_back("repaint " + std::to_string(id)); }
};

// The options dialog's controls as created (the grip at the client area's lower right corner).
const std::map<int32_t, Box> optionsControls = {
    {1005, {16, 9, 221, 13}},    {1003, {241, 10, 16, 13}},  {1001, {19, 25, 91, 10}},
    {1002, {110, 24, 72, 13}},   {1010, {45, 40, 65, 10}},   {1011, {110, 39, 72, 13}},
    {1004, {269, 17, 50, 25}},   {1008, {10, 56, 320, 54}},  {1009, {10, 116, 320, 180}},
    {1007, {106, 304, 56, 16}},  {1006, {170, 304, 56, 16}}, {1012, {329, 315, 11, 10}},
};

// One step of a pass: the verb text handed to anchorControl and the id it names. Initialize and
// Repaint carry 0.
struct Call {
    const char* verb;
    int32_t id;
};
// The options dialog's WM_SIZE pass.
const std::vector<Call> optionsPass = {
    {"Initialize", 0}, {"Scale-H", 1005}, {"Move-H", 1003}, {"Scale-H", 1002}, {"Scale-H", 1011},
    {"Move-H", 1004},  {"Scale-H", 1008}, {"Scale-V", 1009}, {"Scale-H", 1009}, {"Move-H", 1006},
    {"Move-V", 1006},  {"Move-H", 1007},  {"Move-V", 1007},  {"Move-V", 1012},  {"Move-H", 1012},
    {"Repaint", 0},
};

// Each step goes to anchorControl in list order. The same list serves for recording and replaying,
// since a replay walks the rows by position.
void runPass(AnchorState& state, FakeDialog& dialog, const std::vector<Call>& calls) {
    for (const Call& call : calls) anchorControl(state, dialog, call.id, call.verb);
}

// The fixture holds one AnchorState and one fake dialog that persist across calls within a test.
// So a test's first pass records and every later pass replays against it.
class Anchoring : public ::testing::Test {
protected:
    AnchorState state;
    FakeDialog dialog;
    // Each test starts from a fresh copy of the controls as created.
    void SetUp() override { dialog.controls = optionsControls; }
    void anchor(int32_t id, const char* verb) { anchorControl(state, dialog, id, verb); }
    // The qualified name is needed because this member hides the free runPass of the same name.
    void runPass(const std::vector<Call>& calls) { ::runPass(state, dialog, calls); }
};

// A first pass only measures. No control moves, the dialog size becomes the base, and each verb
// other than Initialize and Repaint fills the next row from 1. Afterwards anchorRow is back at 1,
// ready for a replay.
TEST_F(Anchoring, RecordingPassMovesNothingAndFillsTheRows) {
    runPass(optionsPass);
    EXPECT_EQ(dialog.controls, optionsControls);
    EXPECT_EQ(state.anchorBaseWidth, 346);
    EXPECT_EQ(state.anchorBaseHeight, 343);
    EXPECT_FALSE(state.anchorReplay);
    EXPECT_EQ(state.anchorRow, 1);

    struct Row { int32_t row, id, a, b; };
    // Move verbs record the control's x and y; Scale verbs record its width and height. For
    // example, Move-H 1003 stores 241, 10 and Scale-H 1005 stores 221, 13. Row 15 lies past the 14
    // recorded and reads as zeros.
    const Row rows[] = {{1, 1005, 221, 13},  {2, 1003, 241, 10},  {3, 1002, 72, 13},   {4, 1011, 72, 13},
                        {5, 1004, 269, 17},  {6, 1008, 320, 54},  {7, 1009, 320, 180}, {8, 1009, 320, 180},
                        {9, 1006, 170, 304}, {10, 1006, 170, 304}, {11, 1007, 106, 304}, {12, 1007, 106, 304},
                        {13, 1012, 329, 315}, {14, 1012, 329, 315}, {15, 0, 0, 0}};
    EXPECT_EQ(state.rowCount, 14);
    for (const Row& row : rows) {
        SCOPED_TRACE("row " + std::to_string(row.row));
        const AnchorRow& got = state.row(row.row);
        EXPECT_EQ(got.controlId, row.id);
        EXPECT_EQ(got.horizontal, row.a);
        EXPECT_EQ(got.vertical, row.b);
    }
}

// Replays after a size change move each anchored edge by the difference from the base, growing or
// shrinking. Rows keep the first measurements, so returning to 346 by 343 restores the boxes as
// created.
TEST_F(Anchoring, GrowAndShrinkFollowTheEdges) {
    runPass(optionsPass); // recording

    struct Case {
        const char* name;
        int32_t dw, dh;
    };
    for (const Case& c : {Case{"wider and taller (worked example)", 40, 20}, Case{"smaller", -30, -12},
                          Case{"back to the start", 0, 0}}) {
        SCOPED_TRACE(c.name);
        dialog.width = 346 + c.dw;
        dialog.height = 343 + c.dh;
        runPass(optionsPass);
        EXPECT_TRUE(state.anchorReplay);
        // Controls named by no verb (1001, 1010) keep their boxes. 1006, 1007 and 1012 take both
        // their horizontal and vertical offsets, and 1009 both scale offsets.
        const std::map<int32_t, Box> expected = {
            {1005, {16, 9, 221 + c.dw, 13}},
            {1003, {241 + c.dw, 10, 16, 13}},
            {1001, {19, 25, 91, 10}},
            {1002, {110, 24, 72 + c.dw, 13}},
            {1010, {45, 40, 65, 10}},
            {1011, {110, 39, 72 + c.dw, 13}},
            {1004, {269 + c.dw, 17, 50, 25}},
            {1008, {10, 56, 320 + c.dw, 54}},
            {1009, {10, 116, 320 + c.dw, 180 + c.dh}},
            {1007, {106 + c.dw, 304 + c.dh, 56, 16}},
            {1006, {170 + c.dw, 304 + c.dh, 56, 16}},
            {1012, {329 + c.dw, 315 + c.dh, 11, 10}},
        };
        for (const auto& [id, box] : expected) EXPECT_EQ(dialog.controls[id], box) << "control " << id;
    }
}

// Width goes from 346 to 386 and height from 343 to 363, so recorded values gain 40 horizontally
// or 20 vertically. 1005's width 221 becomes 261, and 1006 moves from (170, 304) to (210, 324).
TEST_F(Anchoring, WorkedExampleNumbers) {
    runPass(optionsPass);
    dialog.width += 40;
    dialog.height += 20;
    runPass(optionsPass);
    EXPECT_EQ(dialog.controls[1005].w, 261);
    EXPECT_EQ(dialog.controls[1003].x, 281);
    EXPECT_EQ(dialog.controls[1002].w, 112);
    EXPECT_EQ(dialog.controls[1011].w, 112);
    EXPECT_EQ(dialog.controls[1004].x, 309);
    EXPECT_EQ(dialog.controls[1008], (Box{10, 56, 360, 54}));
    EXPECT_EQ(dialog.controls[1009], (Box{10, 116, 360, 200}));
    EXPECT_EQ(dialog.controls[1006], (Box{210, 324, 56, 16}));
    EXPECT_EQ(dialog.controls[1007], (Box{146, 324, 56, 16}));
}

// The Repaint step walks the rows from 1 and repaints each row's control. A control named by two
// verbs is therefore repainted twice, in recording order.
TEST_F(Anchoring, RepaintCoversTheRecordedRowsInOrder) {
    runPass(optionsPass);
    std::vector<std::string> repaints;
    for (const std::string& call : dialog.calls)
        if (call.rfind("repaint", 0) == 0) repaints.push_back(call);
    const std::vector<std::string> expected = {
        "repaint 1005", "repaint 1003", "repaint 1002", "repaint 1011", "repaint 1004",
        "repaint 1008", "repaint 1009", "repaint 1009", "repaint 1006", "repaint 1006",
        "repaint 1007", "repaint 1007", "repaint 1012", "repaint 1012"};
    EXPECT_EQ(repaints, expected);
}

// Verbs match without regard to case but otherwise exactly. Any other text, an empty string or a
// null pointer anchors nothing, yet still uses up its row, so the rows after it stay aligned.
TEST_F(Anchoring, VerbSpellings) {
    struct Case {
        const char* name;
        const char* verb;
        bool anchors; // moves the control 1003 right by 10 on a replayed pass
    };
    const Case cases[] = {
        {"upper case", "MOVE-H", true},      {"mixed case", "Move-H", true},
        {"lower case", "move-h", true},      {"trailing space", "Move-H ", false},
        {"space inside", "Move -H", false},  {"underscore", "MOVE_H", false},
        {"empty", "", false},                {"no verb at all", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // State, controls and width are reset because the previous case's replay left the width at
        // 356 and may have moved 1003.
        state = AnchorState{};
        dialog.controls = optionsControls;
        dialog.width = 346;
        // Recording: the verb under test, then a known verb that must land in row 2 whatever the first did.
        anchor(0, "initialize");
        anchor(1003, c.verb);
        anchor(1005, "SCALE-H");
        anchor(0, "REPAINT");
        EXPECT_EQ(state.row(2).controlId, 1005) << "every verb uses up a row";
        // The dialog is now ten pixels wider. An anchoring verb moves 1003 from 241 to 251, while
        // 1005's width goes from 221 to 231 in every case.
        dialog.width = 356;
        anchor(0, "INITIALIZE");
        anchor(1003, c.verb);
        anchor(1005, "SCALE-H");
        EXPECT_EQ(dialog.controls[1003].x, c.anchors ? 251 : 241);
        EXPECT_EQ(dialog.controls[1005].w, 231);
    }
}

// On a replay the control comes from the recorded row. Passing id 0 for every step still widens
// 1005 and moves 1003 by the 40-pixel change.
TEST_F(Anchoring, ReplayIgnoresTheIdArgument) {
    runPass(optionsPass);
    dialog.width += 40;
    std::vector<Call> zeros = optionsPass;
    for (Call& call : zeros) call.id = 0;
    runPass(zeros);
    EXPECT_EQ(dialog.controls[1005].w, 261);
    EXPECT_EQ(dialog.controls[1003].x, 281);
}

// A later Initialize does not take a new base, so offsets keep measuring from the size seen on the
// first pass.
TEST_F(Anchoring, InitializeKeepsTheFirstBase) {
    runPass(optionsPass);
    dialog.width = 500;
    runPass(optionsPass);
    EXPECT_EQ(state.anchorBaseWidth, 346);
    EXPECT_EQ(state.anchorBaseHeight, 343);
}

// With 1003 gone the fake reports zeros, so row 2 holds 1003 with 0, 0. The Repaint walk stops
// there, after repainting row 1 only.
TEST_F(Anchoring, UnknownControlMeasuresZeroAndEndsRepaint) {
    dialog.controls.erase(1003);
    runPass(optionsPass);
    EXPECT_EQ(state.row(2), (AnchorRow{1003, 0, 0}));
    std::vector<std::string> repaints;
    for (const std::string& call : dialog.calls)
        if (call.rfind("repaint", 0) == 0) repaints.push_back(call);
    EXPECT_EQ(repaints, std::vector<std::string>{"repaint 1005"}) << "REPAINT stops at the first zero field 2";
}

// A real control whose x is 0 also records 0 in the horizontal field and stops the Repaint walk in
// the same way.
TEST_F(Anchoring, ControlAtXZeroEndsRepaint) {
    dialog.controls[1003].x = 0;
    runPass(optionsPass);
    std::vector<std::string> repaints;
    for (const std::string& call : dialog.calls)
        if (call.rfind("repaint", 0) == 0) repaints.push_back(call);
    EXPECT_EQ(repaints, std::vector<std::string>{"repaint 1005"});
}

// There are 130 controls, each at x = i. Only the first 100 Move-H calls get rows, and Repaint
// covers exactly those. On replay, a 5-pixel widening moves control 100 to 105, while controls 101
// to 130 keep their places.
TEST_F(Anchoring, MoreThanOneHundredCallsStayInsideTheTable) {
    for (int32_t i = 1; i <= 130; ++i) dialog.controls[i] = Box{i, i, 10, 10};
    anchor(0, "INITIALIZE");
    for (int32_t i = 1; i <= 130; ++i) anchor(i, "MOVE-H");
    EXPECT_EQ(state.rowCount, 100);
    EXPECT_EQ(state.row(100), (AnchorRow{100, 100, 100}));
    dialog.calls.clear();
    anchor(0, "REPAINT");
    EXPECT_EQ(dialog.calls.size(), 100u) << "REPAINT ends after row 100";
    EXPECT_EQ(dialog.calls.back(), "repaint 100");

    dialog.width += 5;
    anchor(0, "INITIALIZE");
    for (int32_t i = 1; i <= 130; ++i) anchor(i, "MOVE-H");
    EXPECT_EQ(dialog.controls[100].x, 105);
    EXPECT_EQ(dialog.controls[101].x, 101) << "calls past row 100 do nothing";
    EXPECT_EQ(dialog.controls[130].x, 130);
}

// Until an Initialize has been seen, verbs neither record rows nor touch the dialog, and Repaint
// does not repaint either.
TEST_F(Anchoring, VerbsBeforeAnyInitializeDoNothing) {
    anchor(1003, "MOVE-H");
    anchor(0, "REPAINT");
    EXPECT_FALSE(state.recordingStarted);
    EXPECT_EQ(state.rowCount, 0);
    EXPECT_TRUE(dialog.calls.empty());
    EXPECT_EQ(dialog.controls, optionsControls);
}

// per1024 is pixels per dialog unit times 1024, so 1536 means 1.5 px per unit. The result is
// pixels times 1024 divided by per1024. Positive results round to nearest with halves up (0.4 to
// 0, 0.5 and 0.6 to 1). Negative ones go down to the next integer (-0.2 to -1, -1.5 to -2).
TEST(DialogUnits, Conversion) {
    struct Case {
        const char* name;
        int32_t pixels, per1024, units;
    };
    // For example, 21 px at 1664 is 12.92, giving 13. The product 3,000,000 × 1024 lies beyond the
    // int32 range, yet the expected 2,000,000 is exact. A per1024 of 0 or -1 gives 0.
    const Case cases[] = {
        {"zero", 0, 1536, 0},
        {"exact", 1536, 1536, 1024},
        {"3 px at 1.5 px per unit", 3, 1536, 2},
        {"half rounds up: 1 px at 2 px per unit", 1, 2048, 1},
        {"just below half rounds down", 2, 5120, 0}, // 0.4
        {"just above half rounds up", 3, 5120, 1},   // 0.6
        {"3 px at 2 px per unit is 1.5, up to 2", 3, 2048, 2},
        {"negative half goes down", -1, 2048, -1},
        {"negative -1.5 goes down to -2", -3, 2048, -2},
        {"negative just below zero goes to -1", -1, 5120, -1},
        {"negative exact", -1536, 1536, -1024},
        {"vertical 13/8", 21, 1664, 13},
        {"mapping failed", 100, 0, 0},
        {"mapping failed, negative", -100, -1, 0},
        {"large value stays exact", 3000000, 1536, 2000000},
    };
    for (const Case& c : cases) EXPECT_EQ(pixelsToDialogUnits(c.pixels, c.per1024), c.units) << c.name;
}

} // namespace
