#include "window/canvas_geometry.h"

#include "window/canvas_fixture.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

constexpr CanvasMetrics metrics{30, 34};

TEST(CanvasGeometry, WithoutDisplaysTheWorldIsEmptyAndNothingIsScaled) {
    EXPECT_EQ(CanvasGeometry::make(Size{800, 600}, {}, metrics), (CanvasGeometry{Rect(), 1, Point{}}));

    DisplayInfo flat; // a display without height cannot set a scale either
    flat.frame = Rect(0, 0, 1440, 0);
    EXPECT_EQ(CanvasGeometry::make(Size{800, 600}, {flat}, metrics), (CanvasGeometry{Rect(), 1, Point{}}));
}

TEST(CanvasGeometry, FitsTheDisplaysBetweenTheBandsAndCentresThem) {
    const testing::CanvasFixture world;
    const auto& displays = world.live.inventory.displays();
    // The world: 0…3360 wide, −300…900 high.
    struct Case {
        Size canvas;
        double scale;
        Point inset;
    };
    const Case cases[] = {
        // Wide: the height decides. Available 1200 − 64; scale 1136 / 1200.
        {{4000, 1200}, 1136.0 / 1200, {(4000 - 3360 * (1136.0 / 1200)) / 2, 30}},
        // Narrow: the width decides; the rest of the height is shared above and below.
        {{560, 400}, 560.0 / 3360, {0, 30 + (336 - 1200 * (560.0 / 3360)) / 2}},
    };
    for (const Case& c : cases) {
        const CanvasGeometry g = CanvasGeometry::make(c.canvas, displays, metrics);
        EXPECT_EQ(g.world, Rect(0, -300, 3360, 1200));
        EXPECT_DOUBLE_EQ(g.scale, c.scale);
        EXPECT_DOUBLE_EQ(g.inset.x, c.inset.x);
        EXPECT_DOUBLE_EQ(g.inset.y, c.inset.y);
    }
}

TEST(CanvasGeometry, MapsPointsAndRectanglesBothWaysWithoutFlipping) {
    const testing::CanvasFixture world;
    const CanvasGeometry g = CanvasGeometry::make(Size{1680, 664}, world.live.inventory.displays(), metrics);
    ASSERT_DOUBLE_EQ(g.scale, 0.5);
    ASSERT_EQ(g.inset, (Point{0, 30}));

    // The shorter display sits at its own height: its top is 300 world points below the taller one's.
    EXPECT_EQ(g.toView(world.display(0).frame), Rect(0, 180, 720, 450));
    EXPECT_EQ(g.toView(world.display(1).frame), Rect(720, 30, 960, 600));
    EXPECT_EQ(g.toView(Point{1440, 0}), (Point{720, 180}));
    EXPECT_EQ(g.toWorld(Point{720, 180}), (Point{1440, 0}));
    EXPECT_EQ(g.toWorld(g.toView(Point{-17.5, 333})), (Point{-17.5, 333}));
}

} // namespace
} // namespace qw
