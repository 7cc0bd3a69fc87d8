#include "window/resized_preview.h"

#include <algorithm>

namespace qw {

ResizedPreview ResizedPreview::make(Size size, Size tile) {
    ResizedPreview preview;
    // Only where the tile is larger than the picture by more than a point would the fill show.
    preview.blurredFill = size.width + 1 < tile.width || tile.height > size.height + 1;

    const double w = std::min(tile.width, size.width) / 2;
    const double h = std::min(tile.height, size.height) / 2;
    const auto piece = [&](bool right, bool bottom) {
        return Piece{Rect(right ? size.width - w : 0, bottom ? size.height - h : 0, w, h),
                     Rect(right ? tile.width - w : 0, bottom ? tile.height - h : 0, w, h)};
    };
    preview.corners = {piece(false, false), piece(true, false), piece(false, true), piece(true, true)};
    return preview;
}

} // namespace qw
