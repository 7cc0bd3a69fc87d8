#pragma once

#include "model/rect.h"

#include <array>

namespace qw {

// How the picture of a window resized on the canvas fills its tile, since it no longer fits: the
// picture stretched and blurred behind, when the tile outgrew it, and the four corners of the real
// window in the four corners of the tile. All in view points, from the tile's top-left corner.
struct ResizedPreview {
    // One corner of the picture drawn at its own size: `source` in the picture as drawn at `size`,
    // `target` in the tile.
    struct Piece {
        Rect source;
        Rect target;
        bool operator==(const Piece&) const = default;
    };

    bool blurredFill = false;
    std::array<Piece, 4> corners; // top-left, top-right, bottom-left, bottom-right

    // `size`: the whole picture at the canvas's scale; `tile`: the tile's size.
    static ResizedPreview make(Size size, Size tile);

    bool operator==(const ResizedPreview&) const = default;
};

} // namespace qw
