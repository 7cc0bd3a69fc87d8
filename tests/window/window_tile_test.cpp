/*
 * Checks how windowTile turns a live or planned window into a drawable tile on a canvas at half
 * scale. It covers clipping to the display, mapping to view points, pending frames, the resize
 * threshold, minimum size, borders, labels, locking and help text. Each test builds a fresh
 * CanvasFixture, optionally sets pending frames or selection on its editor, then calls windowTile
 * with the shared geometry and optional pictures.
 */
#include "window/window_tile.h"

#include "window/app_tint.h"
#include "window/canvas_fixture.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

using testing::CanvasFixture;

// Half a world point to the view point: the world (0, −300, 3360, 1200) fills 1680 × 600 below
// the 30-point header band.
const CanvasGeometry half = [] {
    // The fixture here only supplies displays for the geometry; a world point (x, y) lands at view
    // (x × 0.5, (y + 300) × 0.5 + 30).
    const CanvasFixture world;
    return CanvasGeometry::make(Size{1680, 664}, world.live.inventory.displays(), CanvasMetrics{});
}();

// Each picture is 4 × 3 with 48 bytes, four per pixel, every byte 255; only its presence matters
// to these tests.
PreviewImages picturesOf(std::initializer_list<WindowID> ids) {
    PreviewImages images;
    for (const WindowID id : ids) images[id] = std::make_shared<const platform::Picture>(platform::Picture{4, 3, std::vector<std::uint8_t>(48, 255)});
    return images;
}

// Window 2 sits at (-200, 700, 400 × 400), so 200 points hang off the display's left edge.
TEST(WindowTile, AWindowHangingOffItsDisplayIsCutToItAndItsPictureShiftedToLineUp) {
    CanvasFixture world;
    ASSERT_DOUBLE_EQ(half.scale, 0.5);
    const WindowTile tile = windowTile(world.window(2), world.sources(), half, picturesOf({2}));
    EXPECT_EQ(tile.shownFrame, Rect(0, 700, 200, 200));
    // (700 + 300) × 0.5 + 30 gives y 530; the clipped 200 × 200 halves to 100 × 100.
    EXPECT_EQ(tile.frame, Rect(0, 530, 100, 100));
    // Sized for the whole window, 400 × 400 at half scale, so the picture is shifted rather than
    // squashed.
    EXPECT_EQ(tile.previewSize, (Size{200, 200}));
    // -200 world points × 0.5 gives -100, so the picture's visible half lines up with the clipped
    // frame.
    EXPECT_EQ(tile.previewOffset, (Point{-100, 0})) << "the window's left half lies off the display";
    EXPECT_TRUE(tile.showsPicture());
    EXPECT_FALSE(tile.isPending);
}

TEST(WindowTile, APendingWindowShowsItsPlannedFrameWithItsWholePicture) {
    CanvasFixture world;
    world.editor.setPending({{2, Rect(2000, 0, 400, 400)}});
    const WindowTile tile = windowTile(world.window(2), world.sources(), half, picturesOf({2}));
    EXPECT_EQ(tile.shownFrame, Rect(2000, 0, 400, 400));
    // 2000 × 0.5 gives x 1000; (0 + 300) × 0.5 + 30 gives y 180.
    EXPECT_EQ(tile.frame, Rect(1000, 180, 200, 200));
    EXPECT_EQ(tile.previewOffset, (Point{0, 0}));
    EXPECT_TRUE(tile.isPending);
    EXPECT_TRUE(tile.label.pending);
    EXPECT_FALSE(tile.isResized);
}

TEST(WindowTile, IsResizedOnlyBeyondTwoPointsEitherWay) {
    CanvasFixture world; // window 1 is 800 × 600
    struct Case {
        Size planned;
        bool resized;
    };
    // The threshold is strictly more than 2 points in either dimension, so 802 × 598 stays
    // unresized while 802.5 or 597.5 counts.
    const Case cases[] = {{{800, 600}, false}, {{802, 598}, false}, {{802.5, 600}, true}, {{800, 597.5}, true}, {{1200, 900}, true}};
    for (const Case& c : cases) {
        world.editor.setPending({{1, Rect(Point{100, 100}, c.planned)}});
        const WindowTile tile = windowTile(world.window(1), world.sources(), half, picturesOf({1}));
        EXPECT_EQ(tile.isResized, c.resized) << c.planned.width << "×" << c.planned.height;
        EXPECT_EQ(tile.resizedPreview().has_value(), c.resized);
    }
}

TEST(WindowTile, ATinyTileGrowsToTwentyFourBySixteenFromItsCorner) {
    CanvasFixture world;
    world.editor.setPending({{1, Rect(100, 100, 30, 20)}});
    const WindowTile tile = windowTile(world.window(1), world.sources(), half, {});
    // 30 × 20 halves to 15 × 10, which is raised to 24 × 16 while the origin (50, 230) stays put.
    EXPECT_EQ(tile.frame, Rect(50, 230, 24, 16));
}

TEST(WindowTile, APlannedAppShowsItsIconOnItsTintWithADashedBorderAndItsTitle) {
    CanvasFixture world;
    const WindowID id = world.plan(Rect(200, 200, 600, 400));
    // Clearing selection keeps the border from taking the accent style, so the dashed tint border
    // can be checked.
    world.editor.setSelected(std::nullopt);
    const WindowInfo planned = world.editor.plannedWindows(world.live.inventory.displays()).front();
    const WindowTile tile = windowTile(planned, world.sources(), half, picturesOf({id}));

    ASSERT_TRUE(tile.plannedApp);
    EXPECT_EQ(tile.plannedApp->name, "Calendar");
    EXPECT_FALSE(tile.preview) << "a planned app is never pictured";
    EXPECT_FALSE(tile.showsPicture());
    EXPECT_EQ(tile.border, (TileBorder{Paint{tile.tint, 0.9}, 1, true}));
    EXPECT_EQ(tile.label.title, std::optional<std::string>("Opens on Apply"));
    EXPECT_FALSE(tile.label.overPicture);
    EXPECT_TRUE(tile.isEditable);
    // The tile is 300 × 200 in view points: 0.4 × 200 is 80, capped at 64, then centred as (300 −
    // 64) / 2 and (200 − 64) / 2, relative to the tile.
    EXPECT_EQ(tile.iconRect(), Rect(118, 68, 64, 64)) << "centred; 0.4 of the shorter side (80), at most 64";
}

TEST(WindowTile, AFullScreenWindowIsLockedAndSaysWhy) {
    CanvasFixture world;
    const WindowTile tile = windowTile(world.window(6), world.sources(), half, {});
    EXPECT_FALSE(tile.isEditable);
    EXPECT_EQ(tile.lockReason, std::optional<std::string>("Player is full screen. Exit full screen to place it in a layout."));
    EXPECT_TRUE(tile.label.locked);
    // The lock reason becomes a third help line after the name and frame lines.
    EXPECT_EQ(tile.helpText, "Player — Movie\n0, 0   1440×900\nPlayer is full screen. Exit full screen to place it in a layout.");
}

TEST(WindowTile, SelectionTakesTheAccentBorder) {
    CanvasFixture world;
    const TileBorder tinted = windowTile(world.window(1), world.sources(), half, {}).border;
    // Unselected tiles take their app's tint at 0.9 with a one-point border.
    EXPECT_EQ(tinted, (TileBorder{Paint{AppTint::of("com.example.editor"), 0.9}, 1, false}));

    world.editor.setSelected(1);
    EXPECT_EQ(windowTile(world.window(1), world.sources(), half, {}).border, (TileBorder{Paint{SystemColour::accent, 1}, 2, false}));
    world.editor.setSelected(std::nullopt);
    // Membership in a multi-selection alone also marks the tile selected.
    world.editor.setMultiSelection({1, 4});
    EXPECT_TRUE(windowTile(world.window(1), world.sources(), half, {}).isSelected);
}

TEST(WindowTile, LabelsTheAppAndTitleAboveOrBesideThePicture) {
    CanvasFixture world;
    const WindowTile bare = windowTile(world.window(1), world.sources(), half, {});
    EXPECT_EQ(bare.label, (TileLabel{false, "Editor", false, "Doc", false}));
    const WindowTile pictured = windowTile(world.window(1), world.sources(), half, picturesOf({1}));
    // With a picture, the title is dropped and the label is drawn over the picture.
    EXPECT_EQ(pictured.label, (TileLabel{false, "Editor", false, std::nullopt, true}));
    const WindowTile untitled = windowTile(world.window(3), world.sources(), half, {});
    EXPECT_EQ(untitled.label.title, std::nullopt);
}

TEST(WindowTile, HelpTextNamesTheWindowWhereItIsAndWhetherItIsEverywhere) {
    CanvasFixture world;
    struct Case {
        WindowID id;
        std::string help;
    };
    const Case cases[] = {
        {1, "Editor — Doc\n100, 100   800×600"},
        {2, "Editor — Half off\n-200, 700   400×400"},
        {3, "Notes\n1500, 0   600×400"},
        {4, "Editor — Everywhere\n200, 200   300×300\nOn all desktops"},
    };
    for (const Case& c : cases) {
        const WindowTile tile = windowTile(world.window(c.id), world.sources(), half, {});
        EXPECT_EQ(tile.helpText, c.help);
        // name() is always the help text's first line, the app and title or the app alone when
        // untitled.
        EXPECT_EQ(tile.name(), c.help.substr(0, c.help.find('\n')));
    }
}

} // namespace
} // namespace qw
