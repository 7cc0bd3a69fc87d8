#pragma once

#include "editor/window_actions.h"
#include "model/display_info.h"

#include <algorithm>

namespace qw {

class Inventory;
class LayoutEditor;

// What the canvas draws from: the live picture of the system, the editor's plan, and which desktop
// the editor window shows on each display. Plain references, read afresh on every redraw.
struct CanvasSources {
    const Inventory& inventory;
    const LayoutEditor& editor;
    const ShownSpaces& shownSpace;
};

// The display's desktop with that id; none when it has no such desktop (any more).
inline const SpaceInfo* findDesktop(const DisplayInfo& display, SpaceID id) {
    const auto it = std::find_if(display.spaces.begin(), display.spaces.end(), [&](const SpaceInfo& s) { return s.id == id; });
    return it == display.spaces.end() ? nullptr : &*it;
}

} // namespace qw
