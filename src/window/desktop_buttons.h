#pragma once

#include "model/display_info.h"

#include <optional>
#include <string>

namespace qw {

// Whether the desktop can be removed from the display: an ordinary desktop, while the display has
// another ordinary one.
bool canRemove(const std::optional<SpaceInfo>& desktop, const DisplayInfo& display);
// Why it cannot be.
std::string removeRefusal(const SpaceInfo& desktop, const DisplayInfo& display);

// The two small buttons beside a display's desktop picker: add a desktop, remove the one shown.
struct DesktopButtons {
    static constexpr const char* addImage = "plus";
    static constexpr const char* removeImage = "minus";

    std::string addHelp;
    bool canRemove = false;
    std::string removeHelp; // empty when the display shows no desktop of its own

    // `shownSpaceID`: the desktop the canvas shows on the display.
    static DesktopButtons make(const DisplayInfo& display, SpaceID shownSpaceID);

    bool operator==(const DesktopButtons&) const = default;
};

} // namespace qw
