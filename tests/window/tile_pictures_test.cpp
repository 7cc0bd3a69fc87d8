/*
 * Checks two image helpers for window tiles: ResizedPreview, which maps the four corners of a
 * window's picture into the corners of a tile of another size, and boxBlur, which blurs RGBA bytes
 * in place with a given radius and row stride.
 */
#include "window/box_blur.h"
#include "window/resized_preview.h"

#include <gtest/gtest.h>

#include <vector>

namespace qw {
namespace {

TEST(ResizedPreview, PutsTheWindowsCornersInTheTilesCornersOverABlurWhenTheTileGrew) {
    const ResizedPreview grown = ResizedPreview::make(Size{200, 100}, Size{300, 150});
    EXPECT_TRUE(grown.blurredFill);
    // Each piece maps a source rectangle of the 200 × 100 picture to one of the 300 × 150 tile:
    // corners keep their 100 × 50 size and move outward, leaving a middle gap for the blur.
    EXPECT_EQ(grown.corners[0], (ResizedPreview::Piece{Rect(0, 0, 100, 50), Rect(0, 0, 100, 50)}));
    EXPECT_EQ(grown.corners[1], (ResizedPreview::Piece{Rect(100, 0, 100, 50), Rect(200, 0, 100, 50)}));
    EXPECT_EQ(grown.corners[2], (ResizedPreview::Piece{Rect(0, 50, 100, 50), Rect(0, 100, 100, 50)}));
    EXPECT_EQ(grown.corners[3], (ResizedPreview::Piece{Rect(100, 50, 100, 50), Rect(200, 100, 100, 50)}));

    const ResizedPreview shrunk = ResizedPreview::make(Size{200, 100}, Size{100, 60});
    EXPECT_FALSE(shrunk.blurredFill) << "the corners cover the whole tile";
    // Shrunk to 100 × 60, the last corner takes the picture's bottom-right 50 × 30 and fills the
    // tile's bottom-right quarter.
    EXPECT_EQ(shrunk.corners[3], (ResizedPreview::Piece{Rect(150, 70, 50, 30), Rect(50, 30, 50, 30)}));

    // One extra point is ignored, yet 1.5 points of extra height are enough to need the blurred
    // fill.
    EXPECT_FALSE(ResizedPreview::make(Size{200, 100}, Size{201, 101}).blurredFill) << "a point is no gap";
    EXPECT_TRUE(ResizedPreview::make(Size{200, 100}, Size{100, 101.5}).blurredFill);
}

// A width × height RGBA buffer with every byte set to value.
std::vector<std::uint8_t> image(int width, int height, std::uint8_t value) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), value);
}

TEST(BoxBlur, SpreadsAPointEvenlyAndLeavesAnEvenImageAlone) {
    auto even = image(20, 10, 200);
    boxBlur(even.data(), 20, 10, 20 * 4, 8);
    EXPECT_EQ(even, image(20, 10, 200)) << "edges repeat their pixels: nothing darkens at the border";

    // A bright square in the middle of a dark image.
    constexpr int side = 41;
    auto point = image(side, side, 0);
    const auto at = [&](int x, int y) { return static_cast<int>(point[static_cast<std::size_t>((y * side + x) * 4)]); };
    // The square covers pixels 16…24 on both axes, centred on 20 of the 41.
    for (int y = 16; y <= 24; ++y)
        for (int x = 16; x <= 24; ++x)
            for (int c = 0; c < 4; ++c) point[static_cast<std::size_t>((y * side + x) * 4 + c)] = 255;
    auto wide = point;
    boxBlur(point.data(), side, side, side * 4, 8);
    EXPECT_LT(at(20, 20), 255);
    EXPECT_GT(at(20, 20), at(24, 20));
    EXPECT_GT(at(24, 20), at(28, 20));
    EXPECT_GT(at(28, 20), 0) << "spread beyond the square";
    EXPECT_EQ(at(30, 20), at(10, 20)) << "evenly left and right";
    EXPECT_NEAR(at(20, 28), at(28, 20), 1) << "and up and down, give or take rounding";
    EXPECT_EQ(at(0, 0), 0) << "far away nothing changes";

    boxBlur(wide.data(), side, side, side * 4, 1);
    EXPECT_EQ(wide[static_cast<std::size_t>((20 * side + 16) * 4)], 255) << "too small a radius to blur";
}

} // namespace
} // namespace qw
