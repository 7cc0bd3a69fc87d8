/*
 * Builds the scene for one redraw. The geometry comes first because every display and tile is
 * placed through it. Then come one DisplayScene per display in the Inventory's order, the window
 * tiles in draw order, and last the ghost outline of the selected window.
 */
#include "window/canvas_scene.h"

#include "editor/layout_editor.h"
#include "system/inventory.h"
#include "window/draw_order.h"

namespace qw {

std::optional<GhostOutline> ghostOutline(const CanvasSources& sources, const CanvasGeometry& geometry) {
    const LayoutEditor& editor = sources.editor;
    // No ghost in Arrange mode, without a selection, or when the selected window has no planned
    // frame.
    if (editor.arranging() || !editor.selected() || !editor.pending().contains(*editor.selected())) return std::nullopt;
    const auto window = sources.inventory.window(*editor.selected());
    if (!window) return std::nullopt;

    // The outline is clipped to the display that holds the window. When the two do not overlap,
    // the full frame is kept so that something is still outlined.
    Rect real = window->frame;
    if (const auto display = sources.inventory.displayContaining(*window)) {
        const Rect visible = real.intersection(display->frame);
        if (!visible.isNull()) real = visible;
    }
    return GhostOutline{window->id, geometry.toView(real)};
}

CanvasScene CanvasScene::make(const CanvasSources& sources, const PreviewImages& previews, Size canvas,
                              CanvasMetrics metrics) {
    CanvasScene scene;
    const auto& displays = sources.inventory.displays();
    // The scale and inset set here are reused by every display and tile below.
    scene.geometry = CanvasGeometry::make(canvas, displays, metrics);
    scene.displays.reserve(displays.size());
    for (const DisplayInfo& d : displays)
        scene.displays.push_back(DisplayScene::make(d, shownSpaceID(sources.shownSpace, d), scene.geometry, metrics));

    const std::vector<WindowInfo> order = drawOrder(sources);
    scene.tiles.reserve(order.size());
    for (const WindowInfo& w : order) scene.tiles.push_back(windowTile(w, sources, scene.geometry, previews));

    scene.ghost = ghostOutline(sources, scene.geometry);
    return scene;
}

} // namespace qw
