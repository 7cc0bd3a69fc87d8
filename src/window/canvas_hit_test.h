#pragma once

#include "model/ids.h"
#include "model/rect.h"
#include "window/canvas_scene.h"

#include <cstddef>
#include <optional>

namespace qw {

// What lies under a view point, the topmost thing first. Window tiles take hits; display faces,
// captions and the ghost outline are drawn for the eye only, so a point over them that misses every
// window lands on the background.
struct WindowHit {
    WindowID window = 0;
    std::size_t index = 0; // in the scene's tiles
    bool operator==(const WindowHit&) const = default;
};

// The topmost window tile under the point.
std::optional<WindowHit> windowAt(const CanvasScene& scene, Point view);
// The display whose face is under the point (for assistive technologies, which see the faces).
std::optional<std::size_t> displayAt(const CanvasScene& scene, Point view);

} // namespace qw
