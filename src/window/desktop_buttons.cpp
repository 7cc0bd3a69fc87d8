/*
 * Works out the state of the add and remove buttons for one display and their help texts. Removal
 * depends on the shown desktop being ordinary and not the display's last ordinary one.
 */
#include "window/desktop_buttons.h"

#include "editor/window_actions.h"
#include "window/canvas_sources.h"

#include <algorithm>

namespace qw {

bool canRemove(const std::optional<SpaceInfo>& desktop, const DisplayInfo& display) {
    if (!desktop || desktop->isFullscreen) return false;
    // Counts only ordinary desktops. One ordinary desktop plus two full-screen ones counts as 1,
    // so it is refused.
    return std::count_if(display.spaces.begin(), display.spaces.end(), [](const SpaceInfo& s) { return !s.isFullscreen; }) > 1;
}

std::string removeRefusal(const SpaceInfo& desktop, const DisplayInfo& display) {
    // A full-screen desktop is explained first; otherwise the only remaining reason is that it is
    // the last ordinary desktop.
    if (desktop.isFullscreen) return desktopLabel(desktop) + " is a full-screen app; exit full screen to close it";
    return display.name + " needs at least one desktop";
}

DesktopButtons DesktopButtons::make(const DisplayInfo& d, SpaceID shownSpaceID) {
    DesktopButtons buttons;
    buttons.addHelp = "Add a desktop to " + d.name;
    std::optional<SpaceInfo> shown;
    // When the shown id no longer names one of this display's desktops, `shown` stays empty,
    // removal is off and the remove help stays empty.
    if (const SpaceInfo* s = findDesktop(d, shownSpaceID)) shown = *s;
    buttons.canRemove = qw::canRemove(shown, d);
    if (shown)
        buttons.removeHelp = buttons.canRemove ? "Remove " + desktopLabel(*shown) + " from " + d.name : removeRefusal(*shown, d);
    return buttons;
}

} // namespace qw
