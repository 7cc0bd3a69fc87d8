/*
 * Fits the union of all display frames into the canvas at one uniform scale, centred between the
 * header and footer bands. It also maps points and rectangles between global and view coordinates
 * both ways.
 */
#include "window/canvas_geometry.h"

#include <algorithm>

namespace qw {

CanvasGeometry CanvasGeometry::make(Size canvas, const std::vector<DisplayInfo>& displays, CanvasMetrics metrics) {
    Rect world = Rect::null();
    for (const DisplayInfo& display : displays) world = world.unionWith(display.frame);
    // With no displays, or a union with no area, this returns a zero world rectangle at scale 1 so
    // that callers still get a usable mapping.
    if (world.isNull() || !(world.width() > 0) || !(world.height() > 0)) return CanvasGeometry{Rect(), 1, Point{}};

    const double available = canvas.height - metrics.headerHeight - metrics.footerHeight;
    // The smaller ratio wins so the world fits both ways. For example, a 1000×600 canvas with
    // bands of 30 and 34 leaves 536; a 3840×1080 world gives min(0.496, 0.260) = 0.260.
    const double scale = std::min(available / world.height(), canvas.width / world.width());
    // Centring adds the leftover space on each axis; in the example above y is 30 + (536 − 281.25)
    // / 2 ≈ 157.4.
    const Point inset{(canvas.width - world.width() * scale) / 2,
                      metrics.headerHeight + (available - world.height() * scale) / 2};
    return CanvasGeometry{world, scale, inset};
}

Point CanvasGeometry::toView(Point p) const {
    return Point{inset.x + (p.x - world.minX()) * scale, inset.y + (p.y - world.minY()) * scale};
}

Rect CanvasGeometry::toView(const Rect& r) const {
    // Standardizing first normalizes negative sizes, so the mapped origin is always the top-left
    // corner.
    const Rect s = r.standardized();
    return Rect(toView(s.origin), Size{s.width() * scale, s.height() * scale});
}

Point CanvasGeometry::toWorld(Point v) const {
    // Exact inverse of the point form of toView.
    return Point{(v.x - inset.x) / scale + world.minX(), (v.y - inset.y) / scale + world.minY()};
}

} // namespace qw
