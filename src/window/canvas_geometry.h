#pragma once

#include "model/display_info.h"
#include "model/rect.h"

#include <vector>

namespace qw {

// The bands the editor window keeps free above and below the displays: each display's header row
// (its desktop picker) above it and its caption below it, in view points.
struct CanvasMetrics {
    double headerHeight = 30;
    double footerHeight = 34;
    bool operator==(const CanvasMetrics&) const = default;
};

// How global coordinates map into the canvas: every display to one scale, side by side as the
// window server arranges them, centred in the canvas between the header and footer bands. View
// coordinates have their origin at the canvas's top-left corner, y downward, like global ones.
struct CanvasGeometry {
    Rect world;        // the union of the displays' frames; the zero rectangle without displays
    double scale = 1;  // view points per world point
    Point inset;       // where the world rectangle's top-left corner lies in the view

    // Recomputed from the canvas size and the displays on every layout pass; nothing is kept.
    static CanvasGeometry make(Size canvas, const std::vector<DisplayInfo>& displays, CanvasMetrics metrics);

    Point toView(Point world) const;
    // Corner and size alike; no axis is flipped.
    Rect toView(const Rect& world) const;
    Point toWorld(Point view) const;

    bool operator==(const CanvasGeometry&) const = default;
};

} // namespace qw
