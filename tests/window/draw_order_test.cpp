/*
 * Checks drawOrder, which lists the windows the canvas draws, back to front, from the fixture's
 * inventory, the editor's plans and selection and the desktop each display shows. Cases change
 * Left's shown desktop, the selection, planned frames and arranging mode, then compare the listed
 * IDs.
 */
#include "window/draw_order.h"

#include "window/canvas_fixture.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

using testing::CanvasFixture;

std::vector<WindowID> idsOf(const std::vector<WindowInfo>& windows) {
    std::vector<WindowID> ids;
    for (const WindowInfo& w : windows) ids.push_back(w.id);
    return ids;
}

TEST(DrawOrder, EachDisplayShowsTheWindowsOfItsPickedDesktopFurthestBackFirst) {
    CanvasFixture world;
    struct Case {
        SpaceID shownOnLeft;
        std::vector<WindowID> drawn;
    };
    // Right always shows desktop 21 and so window 3; Left adds the windows of its picked desktop,
    // and window 6 only appears when the full-screen space 13 is picked.
    const Case cases[] = {
        {11, {4, 3, 2, 1}}, // the current desktop; 4 is on every desktop of Left, 3 is on Right
        {12, {5, 4, 3}},
        {13, {6, 3}},       // the full-screen Player
        {99, {3}},          // a desktop that is gone shows nothing
    };
    for (const Case& c : cases) {
        world.shownSpace["L"] = c.shownOnLeft;
        EXPECT_EQ(idsOf(drawOrder(world.sources())), c.drawn) << "Left showing " << c.shownOnLeft;
    }
}

TEST(DrawOrder, TheSelectedWindowIsDrawnLastWhateverItsPlace) {
    CanvasFixture world;
    world.editor.setSelected(4);
    EXPECT_EQ(idsOf(drawOrder(world.sources())), (std::vector<WindowID>{3, 2, 1, 4}));
    world.editor.setSelected(5); // on a desktop not shown: selected, yet not drawn
    EXPECT_EQ(idsOf(drawOrder(world.sources())), (std::vector<WindowID>{4, 3, 2, 1}));
}

TEST(DrawOrder, AWindowPlannedElsewhereLeavesItsDesktopAndShowsWhereItGoes) {
    CanvasFixture world;
    // Window 1 planned onto Right, window 2 onto Left's second desktop.
    world.editor.setPending({{1, Rect(2000, 100, 800, 600)}, {2, Rect(100, 100, 400, 400)}});
    world.editor.setDesktop(2, 12, world.display(0));
    // Window 2 now belongs to desktop 12, which Left is not showing, so it is gone; window 1,
    // planned onto Right, is still drawn.
    EXPECT_EQ(idsOf(drawOrder(world.sources())), (std::vector<WindowID>{4, 3, 1}));

    world.shownSpace["L"] = 12;
    // With desktop 12 shown, window 5 and the moved window 2 join, window 2 at its planned frame.
    EXPECT_EQ(idsOf(drawOrder(world.sources())), (std::vector<WindowID>{5, 4, 3, 2, 1}));
}

TEST(DrawOrder, ArrangingDrawsOnlyTheLayoutsWindowsAndItsPlannedAppsOnTop) {
    CanvasFixture world;
    world.editor.newLayoutFromCurrentWindows(world.live.inventory);
    ASSERT_EQ(world.editor.placed(), (std::set<WindowID>{1, 2, 3, 4}));
    // Unplacing takes window 2 out of the layout; the planned Calendar is then drawn last, on top.
    world.editor.unplace(2);
    const WindowID planned = world.plan(Rect(200, 200, 600, 400));
    EXPECT_EQ(idsOf(drawOrder(world.sources())), (std::vector<WindowID>{4, 3, 1, planned}))
        << "2 is on the shown desktop but not in the layout";
}

TEST(DrawOrder, WithoutDisplaysPlannedAppsAreStillDrawn) {
    CanvasFixture world(R"({"displays": [], "apps": [
        {"name": "Calendar", "bundleID": "com.example.calendar", "path": "/Applications/Calendar.app"}]})");
    ASSERT_TRUE(world.live.inventory.displays().empty());
    const WindowID planned = world.plan(Rect(0, 0, 800, 600));
    EXPECT_EQ(idsOf(drawOrder(world.sources())), (std::vector<WindowID>{planned}));
}

} // namespace
} // namespace qw
