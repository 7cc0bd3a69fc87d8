/*
 * Lays out one display in view points: its face, its menu bar band, the header row above and the
 * caption below. It also fills in the caption text, picker and buttons from the same shown
 * desktop.
 */
#include "window/display_scene.h"

namespace qw {

DisplayScene DisplayScene::make(const DisplayInfo& d, SpaceID shownSpaceID, const CanvasGeometry& geometry,
                                CanvasMetrics metrics) {
    DisplayScene scene;
    scene.display = d;
    scene.tile = geometry.toView(d.frame);
    // The menu bar is the gap between the top of the visible frame and the top of the full frame,
    // scaled; 25 points at scale 0.5 gives 12.5.
    scene.menuBarHeight = geometry.scale * (d.visibleFrame.minY() - d.frame.minY());
    // The header ends headerGap above the face, so it takes the band's height minus that gap.
    scene.header = Rect(scene.tile.minX(), scene.tile.minY() - metrics.headerHeight, scene.tile.width(),
                        metrics.headerHeight - headerGap);
    // The caption starts captionGap below the face and fills the rest of the footer band.
    scene.caption = Rect(scene.tile.minX(), scene.tile.maxY() + captionGap, scene.tile.width(),
                         metrics.footerHeight - captionGap);
    scene.shownSpaceID = shownSpaceID;
    scene.captionText = DisplayCaption::make(d, shownSpaceID);
    scene.picker = SpacePicker::make(d, shownSpaceID);
    scene.buttons = DesktopButtons::make(d, shownSpaceID);
    return scene;
}

} // namespace qw
