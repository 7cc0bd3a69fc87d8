/*
 * Builds the desktop picker for one display from its spaces, in their order. Full-screen spaces
 * get an image and a help label, the others a number and any nickname. A display with fewer than
 * two spaces leaves it empty.
 */
#include "window/space_picker.h"

#include "editor/window_actions.h"

namespace qw {

SpacePicker SpacePicker::make(const DisplayInfo& d, SpaceID shownSpaceID) {
    SpacePicker picker;
    picker.selection = shownSpaceID;
    for (const SpaceInfo& s : d.spaces) {
        if (!picker.identity.empty()) picker.identity += ",";
        // This is built before the early return, so even a single desktop gets an identity, such
        // as "11:false".
        picker.identity += std::to_string(s.id) + (s.isFullscreen ? ":true" : ":false");
    }
    if (d.spaces.size() < 2) return picker;

    picker.label = "Desktop on " + d.name;
    for (const SpaceInfo& s : d.spaces) {
        Segment segment{s.id, "", std::nullopt, std::nullopt};
        if (s.isFullscreen) {
            segment.image = "arrow.up.left.and.arrow.down.right";
            segment.help = desktopLabel(s);
        } else {
            segment.text = std::to_string(s.number.value_or(s.index));
            if (s.nickname) segment.text += " " + *s.nickname;
        }
        picker.segments.push_back(std::move(segment));
    }
    return picker;
}

} // namespace qw
