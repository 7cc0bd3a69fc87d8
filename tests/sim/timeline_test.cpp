/*
 * Plays scripted timelines through the simulated Mac and checks both the resulting world and the
 * notifications posted on the application and workspace centres. The events cover displays
 * connecting, moving and leaving, sleep and wake, apps launching and quitting, windows moving and
 * closing, and desktops being shown. Played builds a world from timelineWorld, attaches an Ear,
 * starts the timeline and runs the loop until it is done. Ear stamps each notification with the
 * loop's time in seconds. The last two tests write a world part-way through, read it back, and
 * check that the remaining timeline survives the round trip.
 */
#include "platform/clock.h"
#include "platform/notification_center.h"
#include "platform/sim/world_changes.h"
#include "platform/window_server.h"
#include "system/simulated_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qw {
namespace {

using sim::Centre;
using testing::SimulatedWorld;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace N = platform::Notifications;

// A laptop showing desktop 11 (12 beside it, Keynote full screen in 13) and an external display on
// its right showing 21 of 21 and 22. Calendar and the Toolbox that launches it are installed.
std::string timelineWorld(const std::string& timeline) {
    // No display names a current space, yet windows 1 and 2 are on screen at the start, so each
    // display begins on its first space, 11 and 21. The external display starts at x 1440, where
    // the laptop ends, and the display tests rely on that offset. The timeline text is placed
    // between the array brackets as given, so several events are passed as one comma-separated
    // string.
    return R"({
      "now": "2026-03-02T09:00:00Z",
      "displays": [
        {"id": 1, "uuid": "LAPTOP", "main": true, "frame": [[0, 0], [1440, 900]],
         "spaces": [{"id": 11}, {"id": 12}, {"id": 13, "fullscreen": true, "pid": 300}]},
        {"id": 2, "uuid": "EXTERNAL", "frame": [[1440, 0], [1920, 1080]], "spaces": [{"id": 21}, {"id": 22}]}
      ],
      "apps": [
        {"name": "Notes", "bundleID": "com.apple.Notes", "path": "/Applications/Notes.app", "pid": 100},
        {"name": "Mail", "bundleID": "com.apple.mail", "path": "/Applications/Mail.app", "pid": 200},
        {"name": "Keynote", "path": "/Applications/Keynote.app", "pid": 300},
        {"name": "Calendar", "bundleID": "com.apple.iCal", "path": "/Applications/Calendar.app", "launchDelay": 3,
         "opensWindows": [{"title": "Calendar", "frame": [[1500, 100], [800, 600]]}, {"title": "Untitled"}]},
        {"name": "Toolbox", "path": "/Applications/Toolbox.app", "launches": "/Applications/Calendar.app",
         "launchDelay": 2, "opensWindows": []}
      ],
      "windows": [
        {"id": 1, "pid": 100, "title": "Groceries", "frame": [[100, 100], [600, 400]], "spaces": [11]},
        {"id": 2, "pid": 200, "title": "Inbox", "frame": [[1600, 200], [800, 600]], "spaces": [21]},
        {"id": 3, "pid": 200, "title": "Draft", "frame": [[1500, 100], [400, 300]], "spaces": [22]},
        {"id": 4, "pid": 300, "title": "Deck", "frame": [[0, 0], [1440, 900]], "spaces": [13]}
      ],
      "timeline": [)" + timeline + "]}";
}

// What a notification centre told its observers, and when (seconds of world time).
struct Heard {
    Centre centre;
    std::string name;
    // Compared with exact equality by the defaulted operator==.
    double at = 0;
    bool operator==(const Heard&) const = default;
};

// Lets GoogleTest print a Heard in failure messages as its centre, name and time.
void PrintTo(const Heard& h, std::ostream* out) {
    *out << (h.centre == Centre::application ? "application " : "workspace ") << h.name << " at " << h.at;
}

// Listens on both centres for every notification the simulated Mac posts.
class Ear {
public:
    explicit Ear(SimulatedWorld& world) : world_(world) {
        auto platform = world.platform();
        // Only screenParametersChanged is watched on the application centre; the other six names
        // are registered on the workspace centre, and the Centre tag recorded follows where each
        // name was registered.
        listen(platform.notifications, Centre::application, N::screenParametersChanged);
        for (const char* name : {N::activeSpaceDidChange, N::didLaunchApplication, N::didTerminateApplication,
                                 N::didWake, N::screensDidWake, N::willSleep})
            listen(platform.workspaceNotifications, Centre::workspace, name);
    }

    std::vector<Heard> heard;
    std::vector<platform::Notification> notifications;

private:
    void listen(platform::NotificationCenter& centre, Centre which, const char* name) {
        // The callback captures this, so an Ear must stay where it was constructed while its
        // registrations are held. heard and notifications gain one entry each per post, so the
        // same index refers to the same notification in both.
        registrations_.push_back(centre.addObserver(name, [this, which](const platform::Notification& n) {
            heard.push_back(Heard{which, n.name, toSeconds(world_.loop().now())});
            notifications.push_back(n);
        }));
    }

    SimulatedWorld& world_;
    std::vector<platform::NotificationCenter::Registration> registrations_;
};

// Plays a world's timeline to its end.
struct Played {
    // world must stay declared before ear, because members are initialised in declaration order
    // and Ear's constructor asks the world for its platform. startTimeline comes after the Ear is
    // listening, so even the first event's notifications are heard.
    explicit Played(const std::string& timeline) : world(timelineWorld(timeline)), ear(world) {
        world.mac().startTimeline();
        world.loop().run();
    }
    const sim::World& now() const { return world.world(); }
    // Dereferences findWindow's result, so it is only for windows still present at the end of the
    // timeline.
    Rect frameOf(WindowID id) const { return sim::findWindow(now(), id)->frame; }
    std::vector<SpaceID> spacesOf(WindowID id) const { return sim::findWindow(now(), id)->spaces; }

    SimulatedWorld world;
    Ear ear;
};

// Ids in the world's list order, which runs front to back.
std::vector<WindowID> windowIds(const sim::World& world) {
    std::vector<WindowID> ids;
    for (const auto& w : world.windows) ids.push_back(w.id);
    return ids;
}

// The windows the window server lists as on screen.
std::vector<WindowID> onScreen(SimulatedWorld& world) {
    std::vector<WindowID> ids;
    // Keeps the number of each window-list entry that has an isOnscreen key, in the list's own
    // order, which puts newly opened windows first. Only the key's presence is tested, not its
    // value.
    const auto list = world.platform().windowServer.copyWindowList(platform::WindowServer::ListOption::allWindows);
    for (const auto& entry : *list) {
        const auto& d = *entry.asDictionary();
        if (d.contains(platform::WindowKeys::isOnscreen))
            ids.push_back(*d.at(platform::WindowKeys::number).asUInt32());
    }
    return ids;
}

// ---- Notifications -------------------------------------------------------------------------------------

TEST(TimelineTest, EachEventPostsWhatAMacPostsOnItsCentreAtItsTime) {
    // The replies most cases expect to a single event at time 4: a screen change on the
    // application centre, or a desktop change on the workspace centre.
    const Heard screens{Centre::application, N::screenParametersChanged, 4};
    const Heard space{Centre::workspace, N::activeSpaceDidChange, 4};
    struct Case {
        const char* event;
        std::vector<Heard> heard;
    };
    // Each case pairs its event text with exactly the notifications expected. An empty list
    // asserts that nothing is posted on either centre, as when an already-running app is launched
    // again or an ordinary window is moved or closed.
    const Case cases[] = {
        {R"({"at": 4, "event": "connectDisplay", "display": {"id": 3, "frame": [[-800, 0], [800, 600]]}})", {screens}},
        {R"({"at": 4, "event": "disconnectDisplay", "id": 2})", {screens}},
        {R"({"at": 4, "event": "moveDisplay", "id": 2, "frame": [[1440, 200], [1920, 1080]]})", {screens}},
        {R"({"at": 4, "event": "sleep"})", {{Centre::workspace, N::willSleep, 4}}},
        // The system wakes, and so do its screens.
        {R"({"at": 4, "event": "wake"})", {{Centre::workspace, N::didWake, 4}, {Centre::workspace, N::screensDidWake, 4}}},
        {R"({"at": 4, "event": "launchApp", "path": "/Applications/Calendar.app"})",
         {{Centre::workspace, N::didLaunchApplication, 4}}},
        {R"({"at": 4, "event": "launchApp", "path": "/Applications/Notes.app"})", {}}, // running: it comes forward
        {R"({"at": 4, "event": "quitApp", "pid": 100})", {{Centre::workspace, N::didTerminateApplication, 4}}},
        {R"({"at": 4, "event": "moveWindow", "id": 1, "frame": [[0, 30], [600, 400]]})", {}},
        {R"({"at": 4, "event": "closeWindow", "id": 1})", {}},
        {R"({"at": 4, "event": "showDesktop", "display": 1, "space": 12})", {space}},
        {R"({"at": 4, "event": "showDesktop", "display": 1, "space": 11})", {}}, // shown already
        // The full-screen app quits while its space is shown: the display goes back to a desktop.
        {R"({"at": 2, "event": "showDesktop", "display": 1, "space": 13}, {"at": 4, "event": "quitApp", "pid": 300})",
         {{Centre::workspace, N::activeSpaceDidChange, 2}, {Centre::workspace, N::didTerminateApplication, 4}, space}},
        // So does closing the last window of a full-screen space being shown.
        {R"({"at": 2, "event": "showDesktop", "display": 1, "space": 13}, {"at": 4, "event": "closeWindow", "id": 4})",
         {{Centre::workspace, N::activeSpaceDidChange, 2}, space}},
    };
    // Each case gets its own Played, so no state carries over between cases, and SCOPED_TRACE
    // labels any failure with the event text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        Played played(c.event);
        EXPECT_EQ(played.ear.heard, c.heard);
    }
}

// The launch's userInfo names the pid the simulator assigned, plus the bundle identifier and path
// from the installed entry; the termination's names the quitting app's pid and name.
TEST(TimelineTest, LaunchAndTerminateTellWhichApp) {
    Played played(R"({"at": 1, "event": "launchApp", "path": "/Applications/Calendar.app"},
                           {"at": 2, "event": "quitApp", "pid": 200})");
    ASSERT_EQ(played.ear.notifications.size(), 2u);
    const auto& launched = played.ear.notifications[0].userInfo;
    EXPECT_EQ(launched.at("pid").asInt64(), sim::installedApp(played.now(), "/Applications/Calendar.app")->pid);
    EXPECT_EQ(*launched.at("NSApplicationBundleIdentifier").asString(), "com.apple.iCal");
    EXPECT_EQ(*launched.at("NSApplicationPath").asString(), "/Applications/Calendar.app");
    const auto& terminated = played.ear.notifications[1].userInfo;
    EXPECT_EQ(terminated.at("pid").asInt64(), 200);
    EXPECT_EQ(*terminated.at("NSApplicationName").asString(), "Mail");
}

// The time-5 events are listed before the time-1 wake. Events are ordered by time with ties kept
// in file order, so the display ends on 11; run the other way round, it would end on 12.
TEST(TimelineTest, EventsAtOneTimeRunInTheFilesOrder) {
    Played played(R"({"at": 5, "event": "showDesktop", "display": 1, "space": 12},
                           {"at": 5, "event": "showDesktop", "display": 1, "space": 11},
                           {"at": 1, "event": "wake"})");
    EXPECT_EQ(played.now().displays[0].currentSpace, 11u);
    EXPECT_THAT(played.ear.heard, ElementsAre(Heard{Centre::workspace, N::didWake, 1},
                                              Heard{Centre::workspace, N::screensDidWake, 1},
                                              Heard{Centre::workspace, N::activeSpaceDidChange, 5},
                                              Heard{Centre::workspace, N::activeSpaceDidChange, 5}));
}

// Sleep at 3600 and wake at 3610.5 take the loop's clock straight to the last event. The world's
// own clock moves by the same amount, and formatTimestamp shows it without the half second.
TEST(TimelineTest, AnHourOfWorldTimePassesWithoutWaiting) {
    Played played(R"({"at": 3600, "event": "sleep"}, {"at": 3610.5, "event": "wake"})");
    EXPECT_EQ(played.world.loop().now(), fromSeconds(3610.5));
    EXPECT_EQ(formatTimestamp(played.now().now), "2026-03-02T10:00:10Z");
    EXPECT_FALSE(played.now().asleep);
    EXPECT_EQ(played.ear.heard.back(), (Heard{Centre::workspace, N::screensDidWake, 3610.5}));
}

// ---- Apps --------------------------------------------------------------------------------------------------

TEST(TimelineTest, ALaunchedAppShowsItsWindowsAfterItsLaunchDelay) {
    // Drives the loop by hand instead of through Played, to look at the world between the launch
    // at 4 and the windows appearing at 4 + 3 = 7, the launchDelay being 3.
    SimulatedWorld world(timelineWorld(R"({"at": 4, "event": "launchApp", "path": "/Applications/Calendar.app"})"));
    world.mac().startTimeline();

    world.loop().runFor(fromSeconds(4));
    const auto* calendar = sim::installedApp(world.world(), "/Applications/Calendar.app");
    ASSERT_TRUE(calendar->running);
    EXPECT_EQ(calendar->pid, 1001); // after every pid in use, this process's 1000 included
    EXPECT_EQ(formatTimestamp(*calendar->launchDate), "2026-03-02T09:00:04Z");
    EXPECT_THAT(windowIds(world.world()), ElementsAre(1u, 2u, 3u, 4u));

    // A millisecond short of 7, the app is running but has opened no window yet.
    world.loop().runFor(fromSeconds(2.999));
    EXPECT_EQ(world.world().windows.size(), 4u);

    world.loop().runFor(fromSeconds(0.001));
    const auto& windows = world.world().windows;
    ASSERT_EQ(windows.size(), 6u);
    // In front, in the order the app opens them, on the desktop shown where each one lies.
    EXPECT_EQ(windows[0].title, "Calendar");
    EXPECT_EQ(windows[0].pid, 1001);
    EXPECT_EQ(windows[0].frame, Rect(1500, 100, 800, 600));
    // A frame at x 1500 lies on the external display, whose shown desktop is 21.
    EXPECT_THAT(windows[0].spaces, ElementsAre(21u));
    EXPECT_EQ(windows[1].title, "Untitled");
    // Below the 25-point menu bar, the main visible frame is 0, 25, 1440, 875, so 800 by 600
    // centred gives x (1440 − 800) / 2 = 320 and y 25 + (875 − 600) / 2 = 162.5.
    EXPECT_EQ(windows[1].frame, Rect(320, 162.5, 800, 600)); // centred in the main display's visible frame
    EXPECT_THAT(windows[1].spaces, ElementsAre(11u));
    EXPECT_NE(windows[0].id, windows[1].id);
    EXPECT_GT(windows[0].id, 4u);
    // The two new windows come first, then windows 1 and 2; window 3 on 22 and window 4 on 13 are
    // on desktops not shown.
    EXPECT_THAT(onScreen(world), ElementsAre(windows[0].id, windows[1].id, 1u, 2u));
}

TEST(TimelineTest, ALauncherOpensItsAppInsteadOfAWindow) {
    Played played(R"({"at": 1, "event": "launchApp", "path": "/Applications/Toolbox.app"})");
    // The Toolbox starts at 1 and opens Calendar when it has started, at 3; Calendar shows its
    // windows three seconds later.
    EXPECT_THAT(played.ear.heard, ElementsAre(Heard{Centre::workspace, N::didLaunchApplication, 1},
                                              Heard{Centre::workspace, N::didLaunchApplication, 3}));
    // Nothing is scheduled after the launched app's windows appear at 6, so the loop stops there.
    EXPECT_EQ(played.world.loop().now(), fromSeconds(6));
    const auto* toolbox = sim::installedApp(played.now(), "/Applications/Toolbox.app");
    const auto* calendar = sim::installedApp(played.now(), "/Applications/Calendar.app");
    ASSERT_TRUE(toolbox->running && calendar->running);
    EXPECT_EQ(played.now().windows.size(), 6u);
    // The launcher's opensWindows is empty, so the six windows are the original four plus the two
    // from the app it launched.
    for (const auto& w : played.now().windows) EXPECT_NE(w.pid, toolbox->pid);
}

TEST(TimelineTest, AnAppThatQuitsTakesItsWindowsAndFullScreenSpaceAlong) {
    // Showing space 13 first means the quit ends the shown full-screen space, leaving the laptop
    // with 11 and 12 and showing 11. Quitting pid 200 then removes windows 2 and 3, leaving only
    // window 1.
    Played played(R"({"at": 1, "event": "showDesktop", "display": 1, "space": 13},
                           {"at": 2, "event": "quitApp", "pid": 300}, {"at": 3, "event": "quitApp", "pid": 200})");
    EXPECT_THAT(windowIds(played.now()), ElementsAre(1u));
    const auto& laptop = played.now().displays[0];
    EXPECT_EQ(laptop.spaces.size(), 2u);
    EXPECT_EQ(laptop.currentSpace, 11u);
    const auto* keynote = sim::installedApp(played.now(), "/Applications/Keynote.app");
    EXPECT_FALSE(keynote->running);
    // A quit clears launchDate as well as running.
    EXPECT_EQ(keynote->launchDate, std::nullopt);
}

TEST(TimelineTest, ALaunchThatMeetsAnAppQuitByThenShowsNothing) {
    // Calendar (pid 1001) quits before its windows would show; the world simply goes on.
    Played played(R"({"at": 1, "event": "launchApp", "path": "/Applications/Calendar.app"},
                           {"at": 2, "event": "quitApp", "pid": 1001})");
    // The finish-launch due at 4 finds pid 1001 gone and adds no windows.
    EXPECT_THAT(windowIds(played.now()), ElementsAre(1u, 2u, 3u, 4u));
    EXPECT_FALSE(sim::installedApp(played.now(), "/Applications/Calendar.app")->running);
}

// ---- Displays ------------------------------------------------------------------------------------------

TEST(TimelineTest, DisconnectingADisplayBringsItsWindowsToTheMainDisplaysShownDesktop) {
    // Windows keep their place relative to the display they left: window 2 at x 1600 on the
    // display starting at 1440 lands at 1600 − 1440 = 160, and window 3 at 1500 lands at 60. Both
    // already fit the laptop's visible frame. Window 1 does not move.
    Played played(R"({"at": 1, "event": "disconnectDisplay", "id": 2})");
    ASSERT_EQ(played.now().displays.size(), 1u);
    // Where they were on the external display, kept within the laptop's visible frame.
    EXPECT_EQ(played.frameOf(2), Rect(160, 200, 800, 600));
    EXPECT_EQ(played.frameOf(3), Rect(60, 100, 400, 300));
    EXPECT_THAT(played.spacesOf(2), ElementsAre(11u));
    EXPECT_THAT(played.spacesOf(3), ElementsAre(11u));
    EXPECT_EQ(played.frameOf(1), Rect(100, 100, 600, 400));
}

TEST(TimelineTest, WhenTheMainDisplayGoesTheNextTakesTheMenuBarAndTheOrigin) {
    // Display 1 leaves, so the external display becomes main and moves to the origin, shifting
    // every coordinate by −1440: window 2 goes from 1600 to 160. Its visible frame loses the
    // 25-point menu bar. Window 1 keeps its frame and joins 21, the desktop shown on the remaining
    // display.
    Played played(R"({"at": 1, "event": "disconnectDisplay", "id": 1})");
    ASSERT_EQ(played.now().displays.size(), 1u);
    const auto& external = played.now().displays[0];
    EXPECT_TRUE(external.main);
    EXPECT_EQ(external.frame, Rect(0, 0, 1920, 1080));
    EXPECT_EQ(external.visibleFrame, Rect(0, 25, 1920, 1055));
    EXPECT_EQ(played.frameOf(2), Rect(160, 200, 800, 600)); // moved with the coordinates
    EXPECT_EQ(played.frameOf(1), Rect(100, 100, 600, 400));
    EXPECT_THAT(played.spacesOf(1), ElementsAre(21u));
    // The full-screen space survives on the remaining display, its window filling it.
    EXPECT_EQ(external.spaces.back().id, 13u);
    EXPECT_EQ(played.frameOf(4), external.frame);
}

TEST(TimelineTest, MovingADisplayMovesItsWindowsAndKeepsTheMainOneAtTheOrigin) {
    // Display 2 moved to x −1920 carries window 2 along, keeping its 160-point offset from the
    // display's left edge: −1920 + 160 = −1760. The visible frame of this non-main display also
    // starts 25 points down.
    Played aside(R"({"at": 1, "event": "moveDisplay", "id": 2, "frame": [[-1920, 0], [1920, 1080]]})");
    EXPECT_EQ(aside.now().displays[1].frame, Rect(-1920, 0, 1920, 1080));
    EXPECT_EQ(aside.now().displays[1].visibleFrame, Rect(-1920, 25, 1920, 1055));
    EXPECT_EQ(aside.frameOf(2), Rect(-1760, 200, 800, 600));
    EXPECT_EQ(aside.frameOf(1), Rect(100, 100, 600, 400));

    // The main display cannot leave the origin: everything else moves the other way.
    Played lowered(R"({"at": 1, "event": "moveDisplay", "id": 1, "frame": [[0, 100], [1440, 900]]})");
    // Asking to lower the main display by 100 leaves it at 0, 0 and shifts the other display and
    // its windows up by 100 instead: display 2 goes to y −100, and window 2 from 200 to 100.
    EXPECT_EQ(lowered.now().displays[0].frame, Rect(0, 0, 1440, 900));
    EXPECT_EQ(lowered.now().displays[1].frame, Rect(1440, -100, 1920, 1080));
    EXPECT_EQ(lowered.frameOf(1), Rect(100, 100, 600, 400));
    EXPECT_EQ(lowered.frameOf(2), Rect(1600, 100, 800, 600));
}

TEST(TimelineTest, AConnectedDisplayJoinsWithItsDesktops) {
    // A display connected without a spaces list gets exactly one desktop, which it shows, and it
    // is not main; the window server lists it after the existing two.
    Played played(R"({"at": 1, "event": "connectDisplay",
                            "display": {"id": 3, "uuid": "PROJECTOR", "frame": [[-800, 0], [800, 600]]}})");
    ASSERT_EQ(played.now().displays.size(), 3u);
    const auto& projector = played.now().displays[2];
    EXPECT_FALSE(projector.main);
    ASSERT_EQ(projector.spaces.size(), 1u);
    EXPECT_EQ(projector.currentSpace, projector.spaces[0].id);
    EXPECT_THAT(*played.world.platform().windowServer.activeDisplayList(32), ElementsAre(1u, 2u, 3u));
}

// ---- Windows and desktops ----------------------------------------------------------------------------

TEST(TimelineTest, ShowingADesktopChangesWhichWindowsAreOnScreen) {
    SimulatedWorld world(timelineWorld(R"({"at": 1, "event": "showDesktop", "display": 2, "space": 22})"));
    // Checked before startTimeline to see the initial state, with 11 and 21 shown; showing 22 then
    // swaps window 2 for window 3.
    EXPECT_THAT(onScreen(world), ElementsAre(1u, 2u));
    world.mac().startTimeline();
    world.loop().run();
    EXPECT_THAT(onScreen(world), ElementsAre(1u, 3u));
}

TEST(TimelineTest, AWindowDraggedToAnotherDisplayJoinsTheDesktopShownThere) {
    // Window 1 moves from the laptop onto the external display and joins 21, the desktop shown
    // there, in place of 11.
    Played played(R"({"at": 1, "event": "moveWindow", "id": 1, "frame": [[1600, 300], [600, 400]]},
                           {"at": 2, "event": "moveWindow", "id": 2, "frame": [[1700, 250], [800, 600]]})");
    EXPECT_EQ(played.frameOf(1), Rect(1600, 300, 600, 400));
    EXPECT_THAT(played.spacesOf(1), ElementsAre(21u));
    EXPECT_THAT(played.spacesOf(2), ElementsAre(21u)); // moved within its display: its desktop stays
}

TEST(TimelineTest, ClosingTheLastWindowOfAFullScreenSpaceEndsTheSpace) {
    // Closing window 4 ends full-screen space 13, leaving the laptop two desktops and showing 11;
    // closing window 3 only removes that window.
    Played played(R"({"at": 1, "event": "closeWindow", "id": 4}, {"at": 2, "event": "closeWindow", "id": 3})");
    EXPECT_THAT(windowIds(played.now()), ElementsAre(1u, 2u));
    EXPECT_EQ(played.now().displays[0].spaces.size(), 2u);
    EXPECT_EQ(played.now().displays[0].currentSpace, 11u);
}

// ---- Writing a world mid-way ---------------------------------------------------------------------------

constexpr const char* busyMorning = R"(
    {"at": 5, "event": "showDesktop", "display": 2, "space": 22},
    {"at": 6, "event": "launchApp", "path": "/Applications/Calendar.app"},
    {"at": 20, "event": "moveWindow", "id": 1, "frame": [[300, 300], [600, 400]]})";

TEST(TimelineTest, AWorldWrittenMidTimelineContinuesFromWhereItStopped) {
    // Runs busyMorning to 7.5, writes that world, reads it into a second simulation, and checks
    // that both write identical text once run to the end.
    SimulatedWorld whole(timelineWorld(busyMorning));
    whole.mac().startTimeline();
    whole.loop().runFor(fromSeconds(7.5));

    const sim::World& stopped = whole.world();
    EXPECT_EQ(formatTimestamp(stopped.now), "2026-03-02T09:00:07Z");
    // Calendar shows its windows 3 seconds after its launch at 6: 2 seconds from the written `now`.
    ASSERT_EQ(stopped.timeline.size(), 2u);
    EXPECT_EQ(stopped.timeline[0], (sim::TimelineEvent{2, sim::events::FinishLaunch{1001}}));
    // The move due at 20 likewise sits 20 − 7 = 13 seconds after the written now.
    EXPECT_EQ(stopped.timeline[1].at, 13);

    // The round trip has to carry pending internal events such as FinishLaunch for pid 1001, not
    // only the file's own events.
    const std::string text = sim::writeWorld(stopped);
    auto read = sim::readWorld(text);
    ASSERT_TRUE(read) << read.message();
    SimulatedWorld continued(std::move(read).value());
    continued.mac().startTimeline();
    // Just short of the finish-launch at 2, the continued world still has four windows.
    continued.loop().runFor(fromSeconds(1.999));
    EXPECT_EQ(continued.world().windows.size(), 4u);
    continued.loop().run();

    whole.loop().run();
    // Comparing the written text covers the whole world, not only windows, so any state lost in
    // the round trip shows up here.
    EXPECT_EQ(sim::writeWorld(continued.world()), sim::writeWorld(whole.world()));
}

TEST(TimelineTest, AWorldWrittenAfterTheProductUndidAnEventsSubjectCanStillBeRead) {
    // The product closes window 3 before the file's own closeWindow of it comes due: that event
    // will do nothing, and the world written meanwhile must not be refused for it.
    SimulatedWorld world(timelineWorld(R"({"at": 10, "event": "closeWindow", "id": 3}, {"at": 11, "event": "sleep"})"));
    world.mac().startTimeline();
    world.loop().runFor(fromSeconds(5));
    auto& windows = world.mutableWorld().windows;
    // Removing window 3 outside the timeline leaves the pending closeWindow aimed at a window that
    // no longer exists.
    std::erase_if(windows, [](const sim::Window& w) { return w.id == 3; });

    const auto read = sim::readWorld(sim::writeWorld(world.world()));
    ASSERT_TRUE(read) << read.message();
    ASSERT_EQ(read->timeline.size(), 1u);
    // After the round trip only the sleep remains, 11 − 5 = 6 seconds after the written now; the
    // closeWindow for the missing window is dropped rather than causing the read to fail.
    EXPECT_EQ(read->timeline[0], (sim::TimelineEvent{6, sim::events::Sleep{}}));
}

} // namespace
} // namespace qw
