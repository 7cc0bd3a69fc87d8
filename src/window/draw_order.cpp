/*
 * Decides which windows the canvas draws and stacks them. Listed and planned windows are filtered
 * through isDrawn against the desktop shown on their display. The result is stable-sorted by
 * descending zOrder, with the editor's selected window moved to the end so it is painted on top.
 */
#include "window/draw_order.h"

#include "editor/layout_editor.h"
#include "system/inventory.h"

#include <algorithm>

namespace qw {

bool isDrawn(const WindowInfo& window, const CanvasSources& sources, const Snapper& snapper) {
    const LayoutEditor& editor = sources.editor;
    const auto pending = editor.pending().find(window.id);
    // A window counts as marked when it is in the layout during Arrange mode, or has a planned
    // frame otherwise.
    const bool marked = editor.arranging() ? editor.placed().contains(window.id) : pending != editor.pending().end();

    if (marked) {
        // The planned frame decides the display when there is one; otherwise the live frame is
        // used.
        const Rect frame = pending != editor.pending().end() ? pending->second : window.frame;
        const auto owner = snapper.owner(frame);
        if (!owner) return true; // nowhere to file it: better drawn than lost
        // The window is drawn only when the desktop shown on its owning display is the one the
        // editor assigns it there.
        return shownSpaceID(sources.shownSpace, *owner) == editor.desktop(window.id, *owner);
    }
    // In Arrange mode, windows outside the layout are hidden.
    if (editor.arranging()) return false;
    const auto display = sources.inventory.displayContaining(window);
    if (!display) return false;
    const SpaceID shown = shownSpaceID(sources.shownSpace, *display);
    // An unplanned window is drawn when one of its desktops is the one shown on its display.
    return std::find(window.spaceIDs.begin(), window.spaceIDs.end(), shown) != window.spaceIDs.end();
}

std::vector<WindowInfo> drawOrder(const CanvasSources& sources) {
    const Inventory& inventory = sources.inventory;
    const Snapper snapper{inventory.displays(), {}};

    std::vector<WindowInfo> drawn;
    const auto consider = [&](const WindowInfo& w) {
        if (isDrawn(w, sources, snapper)) drawn.push_back(w);
    };
    for (const WindowInfo& w : inventory.windows()) consider(w);
    // Planned apps go through the same filter, after the listed windows, so ties in zOrder keep
    // that order.
    for (const WindowInfo& w : sources.editor.plannedWindows(inventory.displays())) consider(w);

    const std::optional<WindowID> selected = sources.editor.selected();
    std::stable_sort(drawn.begin(), drawn.end(), [&](const WindowInfo& a, const WindowInfo& b) {
        // Under this ordering the selected window never comes before another, and any window sorts
        // before the selected one; the rest sort by descending zOrder.
        return a.id != selected && (b.id == selected || a.zOrder > b.zOrder);
    });
    return drawn;
}

} // namespace qw
