/*
 * Turns one window into a WindowTile value, drawing on the editor's pending frames, planned apps
 * and selection, the inventory's displays, and the captured pictures. The tile holds its world and
 * view frames, the picture's size and offset, its border, label and help text. The tile's helpers
 * then derive the resize overlay and the icon's place from those fields.
 */
#include "window/window_tile.h"

#include "editor/layout_editor.h"
#include "system/inventory.h"
#include "window/app_tint.h"
#include "window/window_tile_texts.h"

#include <algorithm>
#include <cmath>

namespace qw {

namespace {

// Resizing by this much or less in each direction keeps the picture as it is.
constexpr double resizeTolerance = 2;

} // namespace

bool isEditable(const WindowInfo& window, const CanvasSources& sources) {
    return sources.editor.isPlanned(window.id) || sources.inventory.isMovable(window);
}

// isResized is set only for a pending frame that differs by more than the tolerance. The overlay
// then maps the picture, still at the window's old size, into the new tile.
std::optional<ResizedPreview> WindowTile::resizedPreview() const {
    if (!showsPicture() || !isResized) return std::nullopt;
    return ResizedPreview::make(previewSize, frame.size);
}

Rect WindowTile::iconRect() const {
    // The icon side is 40% of the tile's shorter side, clamped to 16–64: a 100×60 tile gives 24, a
    // 30×16 tile 16, and a 400×300 tile 64.
    const double side = std::max(16.0, std::min(64.0, 0.4 * std::min(frame.width(), frame.height())));
    return Rect((frame.width() - side) / 2, (frame.height() - side) / 2, side, side);
}

std::string WindowTile::name() const { return tileName(window); }

WindowTile windowTile(const WindowInfo& w, const CanvasSources& sources, const CanvasGeometry& geometry,
                      const PreviewImages& previews) {
    const LayoutEditor& editor = sources.editor;
    WindowTile tile;
    tile.window = w;

    const auto pending = editor.pending().find(w.id);
    tile.isPending = pending != editor.pending().end();
    if (tile.isPending) {
        tile.shownFrame = pending->second;
    } else {
        tile.shownFrame = w.frame;
        if (const auto display = sources.inventory.displayContaining(w)) {
            const Rect visible = w.frame.intersection(display->frame);
            // An empty intersection keeps the whole frame, so a window off its display is still
            // drawn.
            if (!visible.isEmpty()) tile.shownFrame = visible;
        }
    }

    const Rect mapped = geometry.toView(tile.shownFrame);
    // The minimum size grows the tile to the right and down from the mapped origin.
    tile.frame = Rect(mapped.origin, Size{std::max(mapped.width(), WindowTile::minimumWidth),
                                          std::max(mapped.height(), WindowTile::minimumHeight)});

    tile.previewSize = Size{w.frame.width() * geometry.scale, w.frame.height() * geometry.scale};
    // The offset is how far the window's corner lies outside the shown part. For example, a window
    // at x −100 clipped to a display starting at 0 gives −100 × scale. Pending tiles show the
    // pending frame whole, so they keep a zero offset.
    if (!tile.isPending)
        tile.previewOffset = Point{(w.frame.minX() - tile.shownFrame.minX()) * geometry.scale,
                                   (w.frame.minY() - tile.shownFrame.minY()) * geometry.scale};
    // A change of 2 points or less in both width and height counts as a move only, and the picture
    // stays unscaled.
    tile.isResized = tile.isPending && (std::abs(pending->second.width() - w.frame.width()) > resizeTolerance ||
                                        std::abs(pending->second.height() - w.frame.height()) > resizeTolerance);

    // A planned app never takes a captured picture, even when one exists for its id.
    if (const auto planned = editor.plannedApps().find(w.id); planned != editor.plannedApps().end()) {
        tile.plannedApp = planned->second;
    } else if (const auto picture = previews.find(w.id); picture != previews.end()) {
        tile.preview = picture->second;
    }

    tile.isSelected = editor.selected() == w.id || editor.multiSelection().contains(w.id);
    tile.isEditable = isEditable(w, sources);
    if (!tile.isEditable) tile.lockReason = lockReason(w);
    tile.tint = AppTint::of(w);

    tile.border = tile.isSelected ? TileBorder{Paint{SystemColour::accent, 1}, 2, false}
                                  : TileBorder{Paint{tile.tint, WindowTile::borderOpacity}, 1, false};
    // Dashing is set after the border is chosen, so planned apps are dashed whether selected or
    // not.
    tile.border.dashed = tile.plannedApp.has_value();

    tile.label.locked = tile.lockReason.has_value();
    tile.label.appName = w.appName;
    tile.label.pending = tile.isPending;
    tile.label.overPicture = tile.preview != nullptr;
    if (!tile.preview && !w.title.empty()) tile.label.title = w.title;

    tile.helpText = tileHelpText(w, tile.lockReason);
    return tile;
}

} // namespace qw
