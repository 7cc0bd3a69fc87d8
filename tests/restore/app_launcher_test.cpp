/*
 * Tests that opening an app in a simulated Mac world ends in the expected outcome: Placed,
 * NoWindow or Failed, each carrying its own wording. Each test loads a world from JSON and spawns
 * `AppLauncher::open` as a task on the world's loop. It runs the loop until that task is done,
 * then checks the outcome, the world time the open took, and the launcher pairs kept in user
 * defaults under "launcherApps". The fixture rebuilds the world, SkyLight and inventory together
 * in `load`, because the last two are built from the world's platform. `SetUp` clears the
 * launcher's static record of recently opened apps, so that `justOpened` results do not carry over
 * between tests.
 */
#include "restore/app_launcher.h"

#include "platform/main_loop.h"
#include "platform/user_defaults.h"
#include "platform/workspace.h"
#include "system/inventory.h"
#include "system/simulated_world.h"
#include "system/skylight.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace qw {
namespace {

using AppLauncher::Failed;
using AppLauncher::NoWindow;
using AppLauncher::Outcome;
using AppLauncher::Placed;
using platform::PropertyValue;
using testing::SimulatedWorld;

// The frame each open asks for unless a test passes another; placed frames are compared to it
// exactly.
const Rect target(200, 150, 600, 500);

// One display showing desktop 11, and the apps given.
std::string worldWith(const std::string& apps, const std::string& windows = "") {
    // Apps and windows are spliced in as raw JSON objects, so callers join several of them with ",
    // ". The single 1440×900 display has desktops 11 and 12 and shows 11.
    return R"({"displays": [{"id": 1, "uuid": "D1", "main": true, "frame": [[0, 0], [1440, 900]],
                             "spaces": [{"id": 11}, {"id": 12}], "currentSpace": 11}],
               "apps": [)" + apps + R"(], "windows": [)" + windows + "]}";
}

// An app that shows one window 1 s after it is asked to open.
std::string app(const std::string& name, const std::string& more = "") {
    // The bundle ID is "com.example.<name>" and the path "/Applications/<name>.app"; extra keys
    // are appended after a comma only when `more` is non-empty.
    return R"({"name": ")" + name + R"(", "bundleID": "com.example.)" + name + R"(", "path": "/Applications/)" +
           name + R"(.app")" + (more.empty() ? "" : ", " + more) + "}";
}

class AppLauncherTest : public ::testing::Test {
protected:
    // Without this, an app recorded as just opened by an earlier test could make `justOpened` true
    // in a later one.
    void SetUp() override { AppLauncher::forgetRecentlyOpened(); }

    // Inventory and SkyLight are reset before the world is replaced, since both were built from
    // the old world's platform. They are then rebuilt in dependency order: world, then SkyLight,
    // then inventory.
    void load(const std::string& json) {
        inventory.reset();
        skyLight.reset();
        world.emplace(json);
        world->mac().startTimeline();
        skyLight.emplace(world->platform().desktopFunctions, world->platform().workspace);
        inventory.emplace(world->platform(), *skyLight, [](const SpaceInfo&, std::string_view) { return std::nullopt; });
    }

    // Opens the app and runs the world until the outcome is in; `seconds` is the world time it took.
    Outcome open(const std::string& path, const Rect& frame = target) {
        // The start is taken here so that `seconds` counts only this open, even when a test makes
        // several opens in one world.
        const Duration start = world->loop().now();
        auto task = world->loop().spawn(AppLauncher::open(world->platform(), path, frame, *inventory));
        // If the loop stops before the task finishes, the expectation below fails and a Failed
        // "never finished" is returned, so callers still have an outcome to compare.
        world->loop().runUntil([&] { return task.isDone(); });
        seconds = toSeconds(world->loop().now() - start);
        EXPECT_TRUE(task.isDone());
        return task.isDone() ? *task.result() : Outcome{Failed{"never finished"}};
    }

    // Returns the first listed window whose pid belongs to a running app with this name, or
    // nullptr if there is none.
    const sim::Window* windowOf(const std::string& appName) {
        for (const sim::App& a : world->world().apps)
            if (a.name == appName && a.running)
                for (const sim::Window& w : world->world().windows)
                    if (w.pid == a.pid) return &w;
        return nullptr;
    }

    // Held in optionals so that `load` can destroy and rebuild them in place for a second world
    // within one test.
    std::optional<SimulatedWorld> world;
    std::optional<SkyLight> skyLight;
    std::optional<Inventory> inventory;
    // World seconds taken by the most recent `open`, as a double so that sums like 1.0 + 0.7 + 1.0
    // compare exactly.
    double seconds = 0;
};

TEST_F(AppLauncherTest, OpensAnAppWaitsForItsWindowAndPlacesIt) {
    load(worldWith(app("Editor")));
    const Outcome outcome = open("/Applications/Editor.app");

    const auto* placed = std::get_if<Placed>(&outcome);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->window.frame, target);
    EXPECT_EQ(placed->window.appName, "Editor");
    EXPECT_EQ(placed->note, std::nullopt);
    EXPECT_EQ(windowOf("Editor")->frame, target);
    // Seen at the fourth search (1 s), settled for 0.7 s, checked 1 s after the placement.
    EXPECT_DOUBLE_EQ(seconds, 1.0 + 0.7 + 1.0);
    // A successful open records the app's bundle ID, so it counts as just opened at the finish
    // time.
    EXPECT_TRUE(AppLauncher::justOpened("com.example.Editor", world->loop().wallTime()));
}

TEST_F(AppLauncherTest, ARunningAppsExistingWindowQualifiesAtOnce) {
    load(worldWith(app("Mail", R"("pid": 300, "hidden": true)"),
                   R"({"id": 7, "pid": 300, "title": "Inbox", "frame": [[0, 25], [600, 500]], "spaces": [11]})"));
    const Outcome outcome = open("/Applications/Mail.app");
    ASSERT_TRUE(std::holds_alternative<Placed>(outcome));
    EXPECT_EQ(std::get<Placed>(outcome).window.id, 7u);
    // The existing window is found at the first search, 0.25 s in, rather than waiting 1 s for a
    // new one; the hidden app is also unhidden.
    EXPECT_DOUBLE_EQ(seconds, 0.25 + 0.7 + 1.0);
    EXPECT_FALSE(world->world().apps[0].hidden);
}

TEST_F(AppLauncherTest, ChoosesATitledWindowOverALargerUntitledOne) {
    load(worldWith(app("Editor", R"("opensWindows": [{"frame": [[0, 25], [1000, 800]]},
                                                     {"title": "Document", "frame": [[50, 50], [300, 200]]}])")));
    const Outcome outcome = open("/Applications/Editor.app");
    ASSERT_TRUE(std::holds_alternative<Placed>(outcome));
    // The titled 300×200 window wins over the untitled 1000×800 one.
    EXPECT_EQ(std::get<Placed>(outcome).window.title, "Document");
}

TEST_F(AppLauncherTest, ALauncherWaitsThreeSecondsForItsOtherAppAndRemembersThePair) {
    load(worldWith(R"({"name": "Launcher", "path": "/Applications/Launcher.app", "launches": "/Applications/Game.app",
                       "launchDelay": 0.5}, )" +
                   app("Game")));
    const Outcome outcome = open("/Applications/Launcher.app");

    ASSERT_TRUE(std::holds_alternative<Placed>(outcome));
    EXPECT_EQ(std::get<Placed>(outcome).window.appName, "Game");
    // Game's window is there at 1.5 s, but another app's window counts only after 3 s: 3.25 s.
    EXPECT_DOUBLE_EQ(seconds, 3.25 + 0.7 + 1.0);
    // The pair is stored under the launcher's path, with the bundle ID of the app whose window was
    // placed.
    EXPECT_EQ(AppLauncher::launchedAppKey(world->platform().defaults, "/Applications/Launcher.app"), "com.example.Game");
    EXPECT_EQ(world->world().defaults.at("launcherApps"),
              PropertyValue(PropertyValue::Dictionary{{"/Applications/Launcher.app", "com.example.Game"}}));
}

TEST_F(AppLauncherTest, AnOtherAppThatLaunchedBeforeTheRequestDoesNotCount) {
    // Clock shows no window. Old has run since long before; its window, minimized when the request
    // is made (so not listed then), comes back at 2 s: a new window, but not of an app the request
    // could have started.
    load(worldWith(app("Clock", R"("opensWindows": [])") + ", " +
                       app("Old", R"("pid": 300, "launchDate": "2020-01-01T00:00:00Z")"),
                   R"({"id": 7, "pid": 300, "frame": [[0, 25], [600, 500]], "spaces": [11], "minimized": true})"));
    // Old's window becomes listed at 2 s, but Old launched long before the request, so the search
    // still ends empty.
    world->loop().after(std::chrono::seconds(2), [&] { world->mutableWorld().windows[0].minimized = false; });
    EXPECT_EQ(open("/Applications/Clock.app"), Outcome{NoWindow{"It didn't show a window to place"}});
    // 80 searches 0.25 s apart: 20 s of searching before NoWindow.
    EXPECT_DOUBLE_EQ(seconds, 80 * 0.25);

    // The same window of an app launched just before the request counts once 3 s have passed.
    load(worldWith(app("Clock", R"("opensWindows": [])") + ", " + app("Recent", R"("pid": 300)"),
                   R"({"id": 7, "pid": 300, "frame": [[0, 25], [600, 500]], "spaces": [11], "minimized": true})"));
    world->loop().after(std::chrono::seconds(2), [&] { world->mutableWorld().windows[0].minimized = false; });
    const Outcome outcome = open("/Applications/Clock.app");
    ASSERT_TRUE(std::holds_alternative<Placed>(outcome));
    EXPECT_EQ(std::get<Placed>(outcome).window.id, 7u);
}

// An app that shows no window takes, after a while, the window of an app launched meanwhile, as it
// would a launcher's. When Quiltwright itself was opening that app, the two are no launcher pair.
TEST_F(AppLauncherTest, AnAppQuiltwrightIsOpeningIsNotRememberedAsAnotherAppsLaunch) {
    // Pages appears only after its 2 s launch delay, while both opens run at once on the same
    // loop.
    load(worldWith(app("Stub", R"("opensWindows": [])") + ", " + app("Pages", R"("launchDelay": 2)")));
    auto stub = world->loop().spawn(AppLauncher::open(world->platform(), "/Applications/Stub.app", target, *inventory));
    auto pages = world->loop().spawn(
        AppLauncher::open(world->platform(), "/Applications/Pages.app", Rect(700, 100, 600, 500), *inventory));
    world->loop().runUntil([&] { return stub.isDone() && pages.isDone(); });
    ASSERT_TRUE(stub.isDone() && pages.isDone());
    // Stub takes Pages's window, yet no pair is stored, because Pages was itself being opened.
    EXPECT_EQ(std::get<Placed>(*stub.result()).window.appName, "Pages");
    EXPECT_EQ(AppLauncher::launchedAppKey(world->platform().defaults, "/Applications/Stub.app"), std::nullopt);
    EXPECT_FALSE(world->world().defaults.contains("launcherApps"));
}

// A launcher that later shows a window of its own was no launcher: its pair goes.
TEST_F(AppLauncherTest, ALauncherThatOpensAWindowOfItsOwnLosesItsPair) {
    // `substr(1)` drops worldWith's opening brace, so the defaults key joins the same JSON object.
    load(R"({"defaults": {"launcherApps": {"/Applications/Editor.app": "com.example.Game",
                                           "/Applications/Other.app": "com.example.Else"}},)" +
         worldWith(app("Editor")).substr(1));
    ASSERT_TRUE(std::holds_alternative<Placed>(open("/Applications/Editor.app")));
    EXPECT_EQ(AppLauncher::launchedAppKey(world->platform().defaults, "/Applications/Editor.app"), std::nullopt);
    // Only the pair of the app that showed its own window is removed; Other's pair survives.
    EXPECT_EQ(AppLauncher::launchedAppKey(world->platform().defaults, "/Applications/Other.app"), "com.example.Else");
}

TEST_F(AppLauncherTest, AWindowThatKeepsMovingBackIsPlacedThreeTimes) {
    load(worldWith(app("Stubborn", R"("snapsBack": true)")));
    const Outcome outcome = open("/Applications/Stubborn.app");
    EXPECT_EQ(outcome, Outcome{Failed{"It kept moving its window back to where it wanted it"}});
    // One placement and two re-placements, each checked 1 s later; the window is left off target.
    EXPECT_DOUBLE_EQ(seconds, 1.0 + 0.7 + 3 * 1.0);
    EXPECT_NE(windowOf("Stubborn")->frame, target);
}

TEST_F(AppLauncherTest, ASizeThatDoesNotHoldBecomesANote) {
    load(worldWith(app("Small", R"("maxSize": [500.9, 450])")));
    const Outcome outcome = open("/Applications/Small.app");
    ASSERT_TRUE(std::holds_alternative<Placed>(outcome));
    // A maximum width of 500.9 is reported as 500 in the note.
    EXPECT_EQ(std::get<Placed>(outcome).note, "Small kept a size of 500×450");
}

TEST_F(AppLauncherTest, FailuresAndMissingWindowsAreReportedInTheirOwnWords) {
    load(worldWith(app("Refuser", R"("refusesMove": -25204)") + ", " + app("Shy", R"("opensWindows": [])") + ", " +
                   app("Brief")));
    // Nowhere.app is not in the world, so the open fails before any world time passes.
    EXPECT_EQ(open("/Applications/Nowhere.app"), Outcome{Failed{"macOS couldn't open it"}});
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(open("/Applications/Refuser.app"), Outcome{Failed{"Refuser refused the move (app not responding)"}});
    EXPECT_EQ(open("/Applications/Shy.app"), Outcome{NoWindow{"It didn't show a window to place"}});

    // Brief's window closes while the placement is being checked.
    const WindowID next = world->world().lastWindowID + 1;
    world->mac().addEvent(sim::TimelineEvent{2.0, sim::events::CloseWindow{next}});
    EXPECT_EQ(open("/Applications/Brief.app"), Outcome{NoWindow{"Its window closed"}});
}

TEST_F(AppLauncherTest, JustOpenedLastsTwentySecondsFromTheFinish) {
    load(worldWith(app("Shy", R"("opensWindows": [])")));
    EXPECT_FALSE(AppLauncher::justOpened("com.example.Shy", world->loop().wallTime()));
    open("/Applications/Shy.app"); // 20 s of searching
    const WallTime finished = world->loop().wallTime();
    // The 20 s run from when the open finished, not from the request: 19 s after the finish still
    // counts, 21 s does not.
    EXPECT_TRUE(AppLauncher::justOpened("com.example.Shy", finished + std::chrono::seconds(19)));
    EXPECT_FALSE(AppLauncher::justOpened("com.example.Shy", finished + std::chrono::seconds(21)));
}

TEST(AppLauncherKeyTest, NamesAnAppByBundleIdentifierElseByDisplayNameWithoutDotApp) {
    SimulatedWorld world(worldWith(app("Editor") + R"(, {"name": "Foo", "path": "/Applications/Foo.app"})"));
    auto& workspace = world.platform().workspace;
    EXPECT_EQ(AppLauncher::appKey(workspace, "/Applications/Editor.app"), "com.example.Editor");
    EXPECT_EQ(AppLauncher::appKey(workspace, "/Applications/Foo.app"), "Foo");
    // "My.app.app" gives "My", so both ".app" endings are removed.
    EXPECT_EQ(AppLauncher::appKey(workspace, "/Applications/My.app.app"), "My");
}

TEST(AppLauncherPairsTest, AnUnreadableStoreCountsAsEmptyAndIsReplacedOnTheNextWrite) {
    // The stored value 3 is not a string, so A's entry reads as absent.
    SimulatedWorld world(R"({"defaults": {"launcherApps": {"/Applications/A.app": 3}}})");
    auto& defaults = world.platform().defaults;
    EXPECT_EQ(AppLauncher::launchedAppKey(defaults, std::nullopt), std::nullopt);
    EXPECT_EQ(AppLauncher::launchedAppKey(defaults, "/Applications/A.app"), std::nullopt);

    AppLauncher::remember(defaults, "/Applications/B.app", "com.example.B");
    AppLauncher::remember(defaults, "/Applications/C.app", "C");
    EXPECT_EQ(AppLauncher::launchedAppKey(defaults, "/Applications/B.app"), "com.example.B");
    EXPECT_EQ(AppLauncher::launchedAppKey(defaults, "/Applications/C.app"), "C");
    // After the two writes, A is still absent: the unreadable store was replaced rather than
    // merged.
    EXPECT_EQ(AppLauncher::launchedAppKey(defaults, "/Applications/A.app"), std::nullopt);
}

} // namespace
} // namespace qw
