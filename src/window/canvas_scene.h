#pragma once

#include "model/rect.h"
#include "window/canvas_geometry.h"
#include "window/canvas_sources.h"
#include "window/display_scene.h"
#include "window/window_previews.h"
#include "window/window_tile.h"

#include <optional>
#include <vector>

namespace qw {

// The selected window's real place, outlined while it is planned elsewhere.
struct GhostOutline {
    static constexpr double cornerRadius = 4;
    static constexpr double opacity = 0.8; // of the accent colour
    static constexpr double lineWidth = 1.5;
    static constexpr double dashOn = 5, dashOff = 3;

    WindowID window = 0;
    Rect frame; // view points

    bool operator==(const GhostOutline&) const = default;
};

// Everything the canvas draws, back to front, as values in view points: the displays (each with its
// header row and caption), the window tiles bottom first, and the ghost outline. Made afresh from
// the shared objects for every redraw; the view keeps nothing of it but caches of pixels.
struct CanvasScene {
    CanvasGeometry geometry;
    std::vector<DisplayScene> displays; // the Inventory's order
    std::vector<WindowTile> tiles;      // draw order: the bottom one first
    std::optional<GhostOutline> ghost;

    static CanvasScene make(const CanvasSources& sources, const PreviewImages& previews, Size canvas,
                            CanvasMetrics metrics);

    bool operator==(const CanvasScene&) const = default;
};

// The outline of the selected window's real place, while it is planned elsewhere and the canvas
// mirrors the live windows.
std::optional<GhostOutline> ghostOutline(const CanvasSources& sources, const CanvasGeometry& geometry);

} // namespace qw
