/*
 * Checks the pure helpers behind an app's tint: the byte hash of a key, the hue taken from a key,
 * which key names a window's app, and the conversion from hue, saturation and brightness to red,
 * green and blue. Each test calls static helpers with fixed inputs and compares exact results, or
 * near ones for colours.
 */
#include "window/app_tint.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(AppTint, HashesTheKeyWithFnv1a) {
    EXPECT_EQ(AppTint::fnv1a(""), 0xCBF29CE484222325ULL);
    EXPECT_EQ(AppTint::fnv1a("a"), 0xAF63DC4C8601EC8CULL);
    EXPECT_EQ(AppTint::fnv1a("foobar"), 0x85944171F73967E8ULL);
    // Bytes, not characters: past ASCII the UTF-8 bytes count one by one.
    EXPECT_NE(AppTint::fnv1a("é"), AppTint::fnv1a("e"));
    EXPECT_DOUBLE_EQ(AppTint::hue(""), 77.0 / 360);
    EXPECT_DOUBLE_EQ(AppTint::hue("a"), 196.0 / 360);
}

TEST(AppTint, NamesAnAppByItsBundleIdentifierElseItsName) {
    WindowInfo w;
    w.appName = "Mail";
    EXPECT_EQ(AppTint::of(w), AppTint::of("Mail"));
    // Once bundleID is set, the tint follows it and no longer matches the tint of the name alone.
    w.bundleID = "com.apple.mail";
    EXPECT_EQ(AppTint::of(w), AppTint::of("com.apple.mail"));
    EXPECT_NE(AppTint::of(w), AppTint::of("Mail"));
}

TEST(AppTint, TurnsHueSaturationAndBrightnessIntoRedGreenBlue) {
    const auto near = [](Rgb a, Rgb b) {
        return std::abs(a.red - b.red) < 1e-9 && std::abs(a.green - b.green) < 1e-9 && std::abs(a.blue - b.blue) < 1e-9;
    };
    // At a primary hue one channel takes the brightness 0.85 and the others 0.85 × (1 − 0.55) =
    // 0.3825; at hue 0.5 green and blue are both full, and saturation 0 gives grey at the
    // brightness.
    const double low = 0.85 * (1 - 0.55);
    EXPECT_TRUE(near(AppTint::fromHSB(0, 0.55, 0.85), Rgb{0.85, low, low}));
    EXPECT_TRUE(near(AppTint::fromHSB(1.0 / 3, 0.55, 0.85), Rgb{low, 0.85, low}));
    EXPECT_TRUE(near(AppTint::fromHSB(2.0 / 3, 0.55, 0.85), Rgb{low, low, 0.85}));
    EXPECT_TRUE(near(AppTint::fromHSB(0.5, 0.55, 0.85), Rgb{low, 0.85, 0.85}));
    EXPECT_TRUE(near(AppTint::fromHSB(0.25, 0, 0.5), Rgb{0.5, 0.5, 0.5}));
}

} // namespace
} // namespace qw
