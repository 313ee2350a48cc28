// The anchoring arithmetic: a recording pass writes one row per verb, every later pass replays the rows.
#include "options/anchor.h"

#include <cstring>

namespace lauvik {

int32_t anchorBaseWidth = 0, anchorBaseHeight = 0;
int32_t anchorWidth = 0, anchorHeight = 0;
int32_t anchorRow = 0;
int32_t anchorReplay = 0;
std::vector<AnchorRow> anchorTable;

namespace {

enum class Verb { initialize, moveV, scaleV, moveH, scaleH, repaint, other };

Verb verbOf(const char* verb) {
    if (!verb) return Verb::other;
    char upper[16];
    size_t n = 0;
    for (; verb[n] != '\0'; ++n) {
        if (n == sizeof upper - 1) return Verb::other; // longer than every verb
        char c = verb[n];
        upper[n] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    upper[n] = '\0';
    struct Name { const char* text; Verb verb; };
    static const Name names[] = {{"INITIALIZE", Verb::initialize}, {"MOVE-V", Verb::moveV},
                                 {"SCALE-V", Verb::scaleV},        {"MOVE-H", Verb::moveH},
                                 {"SCALE-H", Verb::scaleH},        {"REPAINT", Verb::repaint}};
    for (const Name& name : names)
        if (std::strcmp(upper, name.text) == 0) return name.verb;
    return Verb::other;
}

// Rows 1..100 of an existing table; every other row number is out of reach.
bool rowInTable(int32_t row) { return row >= 1 && row < anchorRowCount && !anchorTable.empty(); }

void anchorOneControl(GeometrySource& geometry, int32_t id, Verb verb) {
    if (!rowInTable(anchorRow)) return; // more than 100 calls in one pass, or no table yet
    AnchorRow& row = anchorTable[static_cast<size_t>(anchorRow)];
    if (anchorReplay == 0) row[1] = id;
    const int32_t control = row[1];
    const bool move = verb == Verb::moveV || verb == Verb::moveH;
    int32_t a = 0, b = 0;
    if (move)
        geometry.controlPosition(control, a, b);
    else
        geometry.controlSize(control, a, b);
    if (anchorReplay == 0) {
        row[2] = a;
        row[3] = b;
    }
    const int32_t deltaW = anchorWidth - anchorBaseWidth;
    const int32_t deltaH = anchorHeight - anchorBaseHeight;
    switch (verb) {
    case Verb::moveV: geometry.moveControl(control, a, row[3] + deltaH); break;
    case Verb::scaleV: geometry.sizeControl(control, a, row[3] + deltaH); break;
    case Verb::moveH: geometry.moveControl(control, row[2] + deltaW, b); break;
    case Verb::scaleH: geometry.sizeControl(control, row[2] + deltaW, b); break;
    default: break;
    }
}

} // namespace

void anchorControl(GeometrySource& geometry, int32_t id, const char* verb) {
    geometry.dialogSize(anchorWidth, anchorHeight);
    const Verb which = verbOf(verb);
    switch (which) {
    case Verb::initialize:
        anchorRow = 0;
        if (anchorBaseWidth == 0) {
            geometry.dialogSize(anchorBaseWidth, anchorBaseHeight);
            anchorReplay = 0;
            if (anchorTable.empty()) anchorTable.assign(anchorRowCount, AnchorRow{});
        } else {
            anchorReplay = 1;
        }
        break;
    case Verb::moveV:
    case Verb::scaleV:
    case Verb::moveH:
    case Verb::scaleH: anchorOneControl(geometry, id, which); break;
    case Verb::repaint:
        anchorRow = 1;
        while (rowInTable(anchorRow) && anchorTable[static_cast<size_t>(anchorRow)][2] != 0) {
            geometry.repaintControl(anchorTable[static_cast<size_t>(anchorRow)][1]);
            ++anchorRow;
        }
        geometry.dialogSize(anchorWidth, anchorHeight);
        anchorRow = 0;
        break;
    case Verb::other: break;
    }
    // Past the table the row number stays put: it only has to stay out of reach until the next pass.
    if (anchorRow < anchorRowCount) ++anchorRow;
}

void releaseAnchorState() {
    anchorBaseWidth = anchorBaseHeight = 0;
    anchorWidth = anchorHeight = 0;
    anchorRow = 0;
    anchorReplay = 0;
    std::vector<AnchorRow>().swap(anchorTable);
}

int32_t pixelsToDialogUnits(int32_t pixels, int32_t pixelsPer1024Units) {
    if (pixelsPer1024Units <= 0) return 0;
    const int64_t scaled = static_cast<int64_t>(pixels) * 1024;
    const int64_t p = pixelsPer1024Units;
    if (pixels >= 0) return static_cast<int32_t>((2 * scaled + p) / (2 * p)); // nearest, halves upward
    return static_cast<int32_t>(-((-scaled + p - 1) / p));                   // toward minus infinity
}

} // namespace lauvik
