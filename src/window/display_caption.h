#pragma once

#include "model/display_info.h"

#include <string>

namespace qw {

// The two lines under a display on the canvas: its name, then its size and the desktop shown, with
// a word on what Apply does there when that desktop is not the one on screen now.
struct DisplayCaption {
    static constexpr double spacing = 1;

    std::string title;  // caption font, medium weight
    std::string detail; // second caption font, secondary style

    // `shownSpaceID`: the desktop the canvas shows on the display.
    static DisplayCaption make(const DisplayInfo& display, SpaceID shownSpaceID);

    bool operator==(const DisplayCaption&) const = default;
};

} // namespace qw
