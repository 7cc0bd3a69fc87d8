#pragma once

#include "model/display_info.h"

#include <optional>
#include <string>
#include <vector>

namespace qw {

// The segmented control above a display for picking which of its desktops the canvas shows. A
// display with fewer than two desktops has none.
struct SpacePicker {
    struct Segment {
        SpaceID tag = 0;                     // the desktop's id
        std::string text;                    // "2", "1 Home"; empty for a full-screen space
        std::optional<std::string> image;    // a system image, for a full-screen space
        std::optional<std::string> help;     // the full-screen space's label
        bool operator==(const Segment&) const = default;
    };

    static constexpr const char* help = "Pick a desktop to show it. Right-click to name one.";

    std::string label;               // "Desktop on {name}", read by assistive technologies only
    std::vector<Segment> segments;   // in the display's order
    SpaceID selection = 0;           // the desktop shown
    // Changes exactly when the list of desktops does; the control is made afresh then.
    std::string identity;

    static SpacePicker make(const DisplayInfo& display, SpaceID shownSpaceID);
    bool isEmpty() const { return segments.empty(); }

    bool operator==(const SpacePicker&) const = default;
};

} // namespace qw
