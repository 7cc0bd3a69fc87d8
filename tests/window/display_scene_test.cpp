/*
 * Checks the text and layout pieces drawn around each display on the canvas: its caption, the
 * picker of its desktops, the add and remove desktop buttons, and the scene placing its face,
 * header and caption. Each maker is a function of a DisplayInfo and a shown space ID, plus the
 * geometry and metrics for the scene.
 */
#include "window/display_scene.h"

#include "window/canvas_fixture.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

using testing::CanvasFixture;

TEST(DisplayCaption, NamesTheDisplayItsSizeAndTheDesktopShown) {
    const CanvasFixture world;
    struct Case {
        std::size_t display;
        SpaceID shown;
        std::string title, detail;
    };
    // Right's only desktop is Desktop 3, after Left's two ordinary ones; a desktop not showing now
    // warns that Apply puts windows there, while a full-screen space or an unknown ID is view
    // only.
    const Case cases[] = {
        {0, 11, "Left  ·  main", "1440×900  ·  Desktop 1"},
        {0, 12, "Left  ·  main", "1440×900  ·  Mail  ·  not showing now; Apply puts windows here"},
        {0, 13, "Left  ·  main", "1440×900  ·  Player, full screen  ·  view only"},
        {0, 99, "Left  ·  main", "1440×900  ·  view only"},
        {1, 21, "Right", "1920×1200  ·  Desktop 3"},
    };
    for (const Case& c : cases) {
        const DisplayCaption caption = DisplayCaption::make(world.display(c.display), c.shown);
        EXPECT_EQ(caption.title, c.title) << c.shown;
        EXPECT_EQ(caption.detail, c.detail) << c.shown;
    }

    // The size is cut, not rounded: 1279.9 × 719.5 shows as 1279×719, and with no desktops nothing
    // follows it.
    DisplayInfo odd; // no desktops reported, a fractional size
    odd.name = "Projector";
    odd.frame = Rect(0, 0, 1279.9, 719.5);
    EXPECT_EQ(DisplayCaption::make(odd, 0).detail, "1279×719");
}

TEST(SpacePicker, OneSegmentPerDesktopAndNoneForASingleDesktop) {
    const CanvasFixture world;
    const SpacePicker left = SpacePicker::make(world.display(0), 12);
    EXPECT_EQ(left.label, "Desktop on Left");
    EXPECT_EQ(left.selection, 12u);
    // The identity lists each space's ID and full-screen flag, so a change of desktops changes it
    // even when the picker shows no segments.
    EXPECT_EQ(left.identity, "11:false,12:false,13:true");
    ASSERT_EQ(left.segments.size(), 3u);
    EXPECT_EQ(left.segments[0], (SpacePicker::Segment{11, "1", std::nullopt, std::nullopt}));
    EXPECT_EQ(left.segments[1], (SpacePicker::Segment{12, "2 Mail", std::nullopt, std::nullopt}));
    EXPECT_EQ(left.segments[2], (SpacePicker::Segment{13, "", "arrow.up.left.and.arrow.down.right", "Player"}));

    const SpacePicker right = SpacePicker::make(world.display(1), 21);
    EXPECT_TRUE(right.isEmpty());
    EXPECT_EQ(right.identity, "21:false") << "still told apart, so that a second desktop brings a picker";

    DisplayInfo unnumbered = world.display(0); // desktops without numbers show their positions
    for (SpaceInfo& s : unnumbered.spaces) s.number.reset();
    // Without numbers the label uses the desktop's position, second here, and once index is set it
    // uses that instead.
    EXPECT_EQ(SpacePicker::make(unnumbered, 11).segments[1].text, "2 Mail");
    unnumbered.spaces[1].index = 7;
    EXPECT_EQ(SpacePicker::make(unnumbered, 11).segments[1].text, "7 Mail");
}

TEST(DesktopButtons, RemovingNeedsAnotherOrdinaryDesktopAndSaysWhyNot) {
    const CanvasFixture world;
    struct Case {
        std::size_t display;
        SpaceID shown;
        bool canRemove;
        std::string help;
    };
    // Left has two ordinary desktops, so either can go; Right has only one, the full-screen space
    // cannot be removed, and an unknown ID gives no help at all.
    const Case cases[] = {
        {0, 11, true, "Remove Desktop 1 from Left"},
        {0, 12, true, "Remove Mail from Left"},
        {0, 13, false, "Player is a full-screen app; exit full screen to close it"},
        {0, 99, false, ""},
        {1, 21, false, "Right needs at least one desktop"},
    };
    for (const Case& c : cases) {
        const DesktopButtons buttons = DesktopButtons::make(world.display(c.display), c.shown);
        EXPECT_EQ(buttons.canRemove, c.canRemove) << c.shown;
        EXPECT_EQ(buttons.removeHelp, c.help) << c.shown;
    }
    EXPECT_EQ(DesktopButtons::make(world.display(1), 21).addHelp, "Add a desktop to Right");
}

TEST(DisplayScene, PlacesTheFaceTheHeaderAboveAndTheCaptionBelow) {
    const CanvasFixture world;
    const CanvasGeometry half = CanvasGeometry::make(Size{1680, 664}, world.live.inventory.displays(), CanvasMetrics{});
    const DisplayScene left = DisplayScene::make(world.display(0), 11, half, CanvasMetrics{});
    EXPECT_EQ(left.tile, Rect(0, 180, 720, 450));
    EXPECT_DOUBLE_EQ(left.menuBarHeight, 12.5) << "25 points of menu bar at half scale";
    // The 26-point header ends at 176, four points above the tile's top at 180.
    EXPECT_EQ(left.header, Rect(0, 150, 720, 26));
    // The tile ends at 180 + 450 = 630, so the caption starts four points below it.
    EXPECT_EQ(left.caption.origin, (Point{0, 634}));
    EXPECT_DOUBLE_EQ(left.caption.width(), 720);

    const DisplayScene right = DisplayScene::make(world.display(1), 21, half, CanvasMetrics{});
    // Right's visible frame equals its frame, so it has no band; a visible frame starting above
    // the display also gives zero, not a negative band.
    EXPECT_DOUBLE_EQ(right.menuBarBand(), 0);
    DisplayInfo odd = world.display(1); // a visible frame reaching above the display
    odd.visibleFrame = odd.frame.offsetBy(0, -10);
    EXPECT_DOUBLE_EQ(DisplayScene::make(odd, 21, half, CanvasMetrics{}).menuBarBand(), 0);
}

} // namespace
} // namespace qw
