/*
 * Checks WindowPreviews, which takes pictures of the given windows through simulated screen
 * capture and keeps them by window ID. A refresh runs as a task on the simulated loop: it lists
 * what is on screen, then captures the visible windows one after another, keeping pictures of
 * windows still given but off screen and dropping the rest. A refresh started while one runs
 * returns at once. The tests measure simulated time, count image notifications, and turn off
 * screen recording or minimize a window during a refresh.
 */
#include "window/window_previews.h"

#include "platform/sim/sim_screen_capture.h"
#include "system/simulated_world.h"

#include <gtest/gtest.h>

#include <optional>

namespace qw {
namespace {

using testing::SimulatedWorld;

// One display with two desktops. Windows 1 and 2 are on the shown desktop, 3 on the other one;
// 4 is a sliver one point high.
constexpr std::string_view previewWorld = R"({
  "displays": [{"id": 1, "uuid": "D1", "main": true, "frame": [[0, 0], [2560, 1440]],
                "spaces": [{"id": 11}, {"id": 12}], "currentSpace": 11}],
  "apps": [{"name": "Editor", "path": "/Applications/Editor.app", "running": true, "pid": 100}],
  "windows": [
    {"id": 1, "pid": 100, "title": "Wide", "frame": [[0, 30], [1920, 1080]], "spaces": [11]},
    {"id": 2, "pid": 100, "title": "Small", "frame": [[100, 100], [300, 200]], "spaces": [11]},
    {"id": 3, "pid": 100, "title": "Elsewhere", "frame": [[100, 100], [400, 300]], "spaces": [12]},
    {"id": 4, "pid": 100, "title": "Sliver", "frame": [[100, 600], [500, 1]], "spaces": [11]}
  ]
})";

// A window with only its ID set; refresh is given no frames or titles.
WindowInfo given(WindowID id) {
    WindowInfo w;
    w.id = id;
    return w;
}

class WindowPreviewsTest : public ::testing::Test {
protected:
    // Runs a refresh of the given windows to its end; returns the world time it took.
    Duration refresh(std::vector<WindowID> ids) {
        // The loop's clock moves only in simulated steps, so the difference counts the listing and
        // capture times exactly.
        const Duration start = world.loop().now();
        const TaskHandle<void> done = world.loop().spawn(previews.refresh(windowsOf(ids)));
        // run() drains the loop, so the refresh and anything it started finish before the checks.
        world.loop().run();
        EXPECT_TRUE(done.isDone());
        return world.loop().now() - start;
    }
    static std::vector<WindowInfo> windowsOf(const std::vector<WindowID>& ids) {
        std::vector<WindowInfo> windows;
        for (const WindowID id : ids) windows.push_back(given(id));
        return windows;
    }
    std::shared_ptr<const platform::Picture> picture(WindowID id) const {
        const auto it = previews.images().find(id);
        // Null stands for a window without a picture, so tests can check absence as a boolean.
        return it == previews.images().end() ? nullptr : it->second;
    }

    SimulatedWorld world{previewWorld};
    platform::Platform platform = world.platform();
    WindowPreviews previews{platform};
};

TEST(WindowPreviewsSize, KeepsTheAspectWithinFourHundredEightyPixelsAndNeverEnlarges) {
    struct Case {
        Size points;
        std::optional<std::pair<int, int>> pixels;
    };
    // Pictures keep the ratio within 480 pixels on the longer side and never grow: 480 × 481 gives
    // 479 × 480, 1.5 × 1.5 gives 1 × 1 and 2000 × 3 still gives one pixel of height, but a side of
    // one point gives no capture.
    const Case cases[] = {
        {{1920, 1080}, {{480, 270}}},
        {{300, 200}, {{300, 200}}},
        {{2000, 3}, {{480, 1}}},
        {{1080, 1920}, {{270, 480}}},
        {{480, 481}, {{479, 480}}},
        {{1, 500}, std::nullopt},
        {{500, 1}, std::nullopt},
        {{1.5, 1.5}, {{1, 1}}},
    };
    for (const Case& c : cases) {
        const auto options = WindowPreviews::captureSize(c.points);
        ASSERT_EQ(options.has_value(), c.pixels.has_value()) << c.points.width << "×" << c.points.height;
        if (!options) continue;
        EXPECT_EQ(std::make_pair(options->width, options->height), *c.pixels) << c.points.width << "×" << c.points.height;
        EXPECT_FALSE(options->showsCursor);
        EXPECT_TRUE(options->ignoresShadow);
    }
}

TEST_F(WindowPreviewsTest, PicturesTheGivenOnScreenWindowsOneAfterAnother) {
    const Duration took = refresh({1, 2, 3, 4});
    ASSERT_TRUE(picture(1));
    // Window 1 at 1920 × 1080 points is scaled to 480 × 270; window 2 is small enough to keep 300
    // × 200.
    EXPECT_EQ(picture(1)->width, 480);
    EXPECT_EQ(picture(1)->height, 270);
    ASSERT_TRUE(picture(2));
    EXPECT_EQ(picture(2)->width, 300);
    EXPECT_EQ(picture(2)->height, 200);
    EXPECT_FALSE(picture(3)) << "on a desktop that is not showing";
    EXPECT_FALSE(picture(4)) << "one point high";
    EXPECT_FALSE(previews.refreshing());
    // The listing, then two captures in a row, not side by side.
    EXPECT_EQ(took, sim::SimScreenCapture::listingTime + 2 * sim::SimScreenCapture::captureTime);
}

TEST_F(WindowPreviewsTest, KeepsPicturesOfWindowsOffScreenAndDropsThoseNoLongerGiven) {
    refresh({1, 2});
    const auto first = picture(1);
    ASSERT_TRUE(first && picture(2));

    // Another desktop comes up: window 1 is still given but not on screen, window 2 is gone.
    world.mutableWorld().displays[0].currentSpace = 12;
    refresh({1, 3});
    // Comparing the shared pointers shows the same picture object was kept, not a new capture.
    EXPECT_EQ(picture(1), first) << "kept from when it was visible";
    EXPECT_FALSE(picture(2));
    EXPECT_TRUE(picture(3));
}

TEST_F(WindowPreviewsTest, ARefreshWhileAnotherRunsReturnsAtOnceAndCapturesNothing) {
    int changes = 0;
    const Subscription counting = previews.observeImages([&](const PreviewImages&) { ++changes; });

    const TaskHandle<void> first = world.loop().spawn(previews.refresh(windowsOf({1, 2})));
    const TaskHandle<void> second = world.loop().spawn(previews.refresh(windowsOf({1})));
    // One millisecond is enough for the second refresh to find the first one running and end,
    // while the first is still listing.
    world.loop().runFor(std::chrono::milliseconds(1));
    EXPECT_TRUE(previews.refreshing());
    EXPECT_FALSE(first.isDone());
    EXPECT_TRUE(second.isDone()) << "skipped, not queued";
    world.loop().run();

    // Each stored picture notifies once, so two notifications mean windows 1 and 2 were each
    // captured once.
    EXPECT_EQ(changes, 2) << "one picture for each of the first refresh's windows, and nothing else";
    EXPECT_TRUE(picture(2)) << "the skipped refresh forgot nothing";
    EXPECT_FALSE(previews.refreshing());
}

TEST_F(WindowPreviewsTest, WithoutScreenRecordingNothingChanges) {
    refresh({1, 2});
    const PreviewImages before = previews.images();

    world.mutableWorld().screenRecording = false;
    EXPECT_EQ(refresh({1}), Duration::zero()) << "not even the listing is asked for";
    EXPECT_EQ(previews.images(), before) << "window 2 keeps its picture although it was not given";
    EXPECT_FALSE(previews.refreshing());
}

TEST_F(WindowPreviewsTest, AFailedCaptureKeepsThatWindowsPictureAndTheOthersGoOn) {
    refresh({1, 2});
    const auto oldFirst = picture(1), oldSecond = picture(2);

    const TaskHandle<void> done = world.loop().spawn(previews.refresh(windowsOf({1, 2})));
    // Listed, and window 1 being taken: window 2 is minimized before its turn, so taking it fails.
    world.loop().runFor(sim::SimScreenCapture::listingTime + sim::SimScreenCapture::captureTime / 2);
    // windows[1] is window 2 in the world's list, minimized before its capture starts.
    world.mutableWorld().windows[1].minimized = true;
    world.loop().run();
    ASSERT_TRUE(done.isDone());

    EXPECT_NE(picture(1), oldFirst) << "retaken";
    EXPECT_EQ(picture(2), oldSecond) << "the earlier picture stays";
}

TEST_F(WindowPreviewsTest, AFailedListingEndsTheRefreshWithPicturesUnchanged) {
    refresh({1, 2});
    const PreviewImages before = previews.images();

    // The permission goes while the listing is under way: the system refuses it.
    const TaskHandle<void> done = world.loop().spawn(previews.refresh(windowsOf({})));
    // After one millisecond the listing has started but not finished, so turning recording off
    // makes it fail.
    world.loop().runFor(std::chrono::milliseconds(1));
    world.mutableWorld().screenRecording = false;
    world.loop().run();
    ASSERT_TRUE(done.isDone());
    EXPECT_EQ(previews.images(), before) << "not even the windows no longer given are dropped";
    EXPECT_FALSE(previews.refreshing());
}

} // namespace
} // namespace qw
