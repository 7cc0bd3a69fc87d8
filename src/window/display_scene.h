#pragma once

#include "model/display_info.h"
#include "model/rect.h"
#include "window/canvas_geometry.h"
#include "window/desktop_buttons.h"
#include "window/display_caption.h"
#include "window/space_picker.h"

namespace qw {

// One display as the canvas draws it, in view points: its face with a band for its menu bar, the
// header row above it (desktop picker and buttons) and the caption below it.
struct DisplayScene {
    static constexpr double cornerRadius = 6;
    static constexpr double menuBarOpacity = 0.06; // of the primary colour
    static constexpr double borderWidth = 1;
    static constexpr double headerGap = 4;     // between the header row and the face
    static constexpr double captionGap = 4;    // between the face and the caption
    static constexpr double headerSpacing = 4; // between the picker and the buttons

    DisplayInfo display;
    Rect tile;                 // the display's frame, mapped
    double menuBarHeight = 0;  // may be negative for an odd visible frame; the band is never less than 0
    Rect header;               // the tile's width, directly above it
    Rect caption;              // the tile's width from below it to the footer's end
    SpaceID shownSpaceID = 0;
    DisplayCaption captionText;
    SpacePicker picker;
    DesktopButtons buttons;

    static DisplayScene make(const DisplayInfo& display, SpaceID shownSpaceID, const CanvasGeometry& geometry,
                             CanvasMetrics metrics);
    // The band across the top of the tile.
    double menuBarBand() const { return menuBarHeight > 0 ? menuBarHeight : 0; }

    bool operator==(const DisplayScene&) const = default;
};

} // namespace qw
