/*
 * Builds the two caption lines for a display. The title carries its name plus a "main" mark, and
 * the detail carries its size, the shown desktop, and a note when that desktop is not the one on
 * screen now.
 */
#include "window/display_caption.h"

#include "editor/window_actions.h"
#include "window/canvas_sources.h"
#include "window/view_texts.h"

namespace qw {

namespace {
constexpr const char* separator = "  ·  ";
}

DisplayCaption DisplayCaption::make(const DisplayInfo& d, SpaceID shownSpaceID) {
    DisplayCaption caption;
    // The main display's title reads its name, the separator, then "main".
    caption.title = d.isMain ? d.name + separator + "main" : d.name;

    caption.detail = viewTexts::size(d.frame.size);
    const SpaceInfo* shown = findDesktop(d, shownSpaceID);
    if (shown) {
        caption.detail += separator + desktopLabel(*shown);
        if (shown->isFullscreen) caption.detail += ", full screen";
    }
    // This also fires when the shown id matches none of the display's desktops; `shown` is then
    // null and the note says "view only".
    if (shownSpaceID != d.currentSpaceID) {
        // Windows can be planned onto an ordinary desktop; a full-screen one is for looking only.
        const bool placesHere = shown && !shown->isFullscreen;
        caption.detail += placesHere ? "  ·  not showing now; Apply puts windows here" : "  ·  view only";
    }
    return caption;
}

} // namespace qw
