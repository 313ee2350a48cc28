// The anchoring arithmetic: a recording pass writes one row per verb, every later pass replays the rows.
#include "options/anchor.h"

#include "common/text.h"

namespace lauvik {

namespace {

enum class Verb { initialize, moveV, scaleV, moveH, scaleH, repaint, other };

Verb verbOf(const char* verb) {
    if (!verb) return Verb::other;
    struct Name {
        const char* text;
        Verb verb;
    };
    static const Name names[] = {{"INITIALIZE", Verb::initialize}, {"MOVE-V", Verb::moveV},
                                 {"SCALE-V", Verb::scaleV},        {"MOVE-H", Verb::moveH},
                                 {"SCALE-H", Verb::scaleH},        {"REPAINT", Verb::repaint}};
    const size_t length = std::char_traits<char>::length(verb);
    for (const Name& name : names)
        if (equalsIgnoringCase(verb, length, name.text, std::char_traits<char>::length(name.text))) return name.verb;
    return Verb::other;
}

// Rows 1..maxRows once recording has started; every other row number is out of reach.
bool rowInReach(const AnchorState& state, int32_t row) {
    return state.recordingStarted && row >= 1 && row <= AnchorState::maxRows;
}

void anchorOneControl(AnchorState& state, GeometrySource& geometry, int32_t id, Verb verb) {
    if (!rowInReach(state, state.anchorRow)) return; // more than maxRows calls in one pass, or no recording yet
    const bool recording = !state.anchorReplay;
    if (recording) {
        if (state.rowCount < state.anchorRow) state.rowCount = state.anchorRow; // rows skipped on the way hold zeros
        state.rows[static_cast<size_t>(state.anchorRow - 1)].controlId = id;
    }
    const int32_t control = state.row(state.anchorRow).controlId;
    const bool move = verb == Verb::moveV || verb == Verb::moveH;
    int32_t horizontal = 0, vertical = 0;
    if (move)
        geometry.controlPosition(control, horizontal, vertical);
    else
        geometry.controlSize(control, horizontal, vertical);
    if (recording) {
        AnchorRow& row = state.rows[static_cast<size_t>(state.anchorRow - 1)];
        row.horizontal = horizontal;
        row.vertical = vertical;
    }
    const AnchorRow& row = state.row(state.anchorRow);
    const int32_t deltaW = state.anchorWidth - state.anchorBaseWidth;
    const int32_t deltaH = state.anchorHeight - state.anchorBaseHeight;
    switch (verb) {
    case Verb::moveV: geometry.moveControl(control, horizontal, row.vertical + deltaH); break;
    case Verb::scaleV: geometry.sizeControl(control, horizontal, row.vertical + deltaH); break;
    case Verb::moveH: geometry.moveControl(control, row.horizontal + deltaW, vertical); break;
    case Verb::scaleH: geometry.sizeControl(control, row.horizontal + deltaW, vertical); break;
    default: break;
    }
}

} // namespace

const AnchorRow& AnchorState::row(int32_t n) const {
    static const AnchorRow none{};
    return n >= 1 && n <= rowCount ? rows[static_cast<size_t>(n - 1)] : none;
}

void anchorControl(AnchorState& state, GeometrySource& geometry, int32_t id, const char* verb) {
    geometry.dialogSize(state.anchorWidth, state.anchorHeight);
    const Verb which = verbOf(verb);
    switch (which) {
    case Verb::initialize:
        state.anchorRow = 0;
        if (state.anchorBaseWidth == 0) {
            geometry.dialogSize(state.anchorBaseWidth, state.anchorBaseHeight);
            state.anchorReplay = false;
            state.recordingStarted = true; // rows already recorded stay as they are
        } else {
            state.anchorReplay = true;
        }
        break;
    case Verb::moveV:
    case Verb::scaleV:
    case Verb::moveH:
    case Verb::scaleH: anchorOneControl(state, geometry, id, which); break;
    case Verb::repaint:
        // Ends at the first row with no horizontal value (a control at x 0, or 0 wide), as the recording reads.
        state.anchorRow = 1;
        while (rowInReach(state, state.anchorRow) && state.row(state.anchorRow).horizontal != 0) {
            geometry.repaintControl(state.row(state.anchorRow).controlId);
            ++state.anchorRow;
        }
        geometry.dialogSize(state.anchorWidth, state.anchorHeight);
        state.anchorRow = 0;
        break;
    case Verb::other: break;
    }
    // Past the rows the number stays put: it only has to stay out of reach until the next pass.
    if (state.anchorRow <= AnchorState::maxRows) ++state.anchorRow;
}

int32_t pixelsToDialogUnits(int32_t pixels, int32_t pixelsPer1024Units) {
    if (pixelsPer1024Units <= 0) return 0;
    const int64_t scaled = static_cast<int64_t>(pixels) * 1024;
    const int64_t p = pixelsPer1024Units;
    if (pixels >= 0) return static_cast<int32_t>((2 * scaled + p) / (2 * p)); // nearest, halves upward
    return static_cast<int32_t>(-((-scaled + p - 1) / p));                   // toward minus infinity
}

} // namespace lauvik
