/*
 * Finds what lies under a view point by scanning the scene's lists from last to first, so the item
 * drawn last, and so on top, wins.
 */
#include "window/canvas_hit_test.h"

namespace qw {

std::optional<WindowHit> windowAt(const CanvasScene& scene, Point view) {
    // `i-- > 0` tests before it decrements, so an empty list is skipped without the unsigned index
    // wrapping.
    for (std::size_t i = scene.tiles.size(); i-- > 0;)
        if (scene.tiles[i].frame.contains(view)) return WindowHit{scene.tiles[i].window.id, i};
    return std::nullopt;
}

std::optional<std::size_t> displayAt(const CanvasScene& scene, Point view) {
    for (std::size_t i = scene.displays.size(); i-- > 0;)
        if (scene.displays[i].tile.contains(view)) return i;
    return std::nullopt;
}

} // namespace qw
