/*
 * Checks the scene the canvas draws, built from the fixture's sources at half scale, and the hit
 * tests run against it. A scene holds one entry per display, the drawn tiles back to front and,
 * only when it applies, a ghost outline of the selected window's real place; windowAt and
 * displayAt map view points back to a tile and a display.
 */
#include "window/canvas_scene.h"

#include "window/canvas_fixture.h"
#include "window/canvas_hit_test.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

using testing::CanvasFixture;

// 1680 view points across the fixture's 3360-point-wide world make the scale one half.
constexpr Size halfScale{1680, 664}; // half a world point to the view point

TEST(CanvasScene, HoldsTheDisplaysAndTheDrawnTilesInOrder) {
    CanvasFixture world;
    const CanvasScene scene = CanvasScene::make(world.sources(), {}, halfScale, CanvasMetrics{});
    ASSERT_EQ(scene.displays.size(), 2u);
    EXPECT_EQ(scene.displays[0].display.name, "Left");
    EXPECT_EQ(scene.displays[1].shownSpaceID, 21u);
    // Windows 4, 3, 2 and 1 are on the shown desktops, and window 1 comes last, so it is on top.
    ASSERT_EQ(scene.tiles.size(), 4u);
    EXPECT_EQ(scene.tiles.back().window.id, 1u);
    EXPECT_FALSE(scene.ghost);
}

TEST(CanvasScene, OutlinesTheSelectedWindowsRealPlaceWhileItIsPlannedElsewhere) {
    CanvasFixture world;
    world.editor.setPending({{2, Rect(2000, 0, 400, 400)}});
    world.editor.setSelected(2);
    const CanvasScene scene = CanvasScene::make(world.sources(), {}, halfScale, CanvasMetrics{});
    ASSERT_TRUE(scene.ghost);
    // Window 2's real frame (−200, 700, 400 × 400) is clipped to Left, leaving 0…200 by 700…900;
    // at half scale below Left's view top of 180 that is (0, 530, 100, 100).
    EXPECT_EQ(scene.ghost->frame, Rect(0, 530, 100, 100)) << "the part of it on its display";

    world.editor.setSelected(1); // not planned anywhere
    EXPECT_FALSE(CanvasScene::make(world.sources(), {}, halfScale, CanvasMetrics{}).ghost);
    world.editor.setSelected(2);
    world.editor.setArranging(true);
    EXPECT_FALSE(CanvasScene::make(world.sources(), {}, halfScale, CanvasMetrics{}).ghost) << "a layout has no real places";
}

TEST(CanvasHitTest, FindsTheTopmostTileAndLooksThroughDisplays) {
    CanvasFixture world;
    world.editor.setSelected(4);
    const CanvasScene scene = CanvasScene::make(world.sources(), {}, halfScale, CanvasMetrics{});
    // Window 4 (200, 200, 300 × 300) lies over window 1 (100, 100, 800 × 600) and is selected.
    EXPECT_EQ(windowAt(scene, scene.geometry.toView(Point{250, 250}))->window, 4u);
    // World x 700 is past window 4's right edge at 500, so the hit falls through to window 1
    // beneath.
    EXPECT_EQ(windowAt(scene, scene.geometry.toView(Point{700, 250}))->window, 1u);
    const auto hit = windowAt(scene, scene.geometry.toView(Point{150, 150}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(scene.tiles[hit->index].window.id, hit->window);

    const Point bare = scene.geometry.toView(Point{1400, 50}); // on Left, where no window is
    EXPECT_FALSE(windowAt(scene, bare));
    EXPECT_EQ(displayAt(scene, bare), std::optional<std::size_t>(0));
    // View point (5, 5) lies above the top edge of every display tile.
    EXPECT_FALSE(displayAt(scene, Point{5, 5})) << "above the displays";
}

} // namespace
} // namespace qw
