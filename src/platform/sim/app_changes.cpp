/*
 * Applies app lifecycle and power changes to the simulated World and returns what they cause:
 * notification postings for the workspace centre and follow-up timeline events, or a Failure with
 * a message. launchApp marks an installed app running under a fresh pid, posts the launch
 * notification and schedules a FinishLaunch event after the app's launchDelay. finishLaunch then
 * opens the app's windows at the front of the window list, unless the app launches another app
 * instead. quitApp posts termination, clears the app's running state and removes its windows and
 * full-screen spaces. sleep and wake flip world.asleep and post the matching notifications.
 */
#include "platform/sim/world_changes.h"

#include <algorithm>

namespace qw::sim {

namespace {

// The members NSWorkspace's launch and terminate notifications carry.
platform::PropertyValue::Dictionary applicationInfo(const App& app) {
    platform::PropertyValue::Dictionary info{
        {"pid", app.pid}, {"NSApplicationName", app.name}, {"NSApplicationPath", app.path}};
    // The bundle identifier is included only when the app has one; the other three members are
    // always present.
    if (app.bundleID) info.emplace("NSApplicationBundleIdentifier", *app.bundleID);
    return info;
}

std::string pidText(ProcessID pid) { return std::to_string(pid) + " is not the pid of a running app"; }

// Where the system puts a new window that does not say: centred on the main display's visible frame.
Rect placedFrame(const World& world) {
    const Display* main = mainDisplay(world);
    // With no main display the window goes at the origin, still at the default size.
    if (!main) return Rect(0, 0, defaultOpenedWindowSize.width, defaultOpenedWindowSize.height);
    const Rect& area = main->visibleFrame;
    // With a visible frame centred on (720, 450) and a default size of 400 by 300, the origin is
    // (520, 300).
    return Rect(area.midX() - defaultOpenedWindowSize.width / 2, area.midY() - defaultOpenedWindowSize.height / 2,
                defaultOpenedWindowSize.width, defaultOpenedWindowSize.height);
}

// An app opened again with none of its windows on screen brings back its first minimized one, as
// AppKit's answer to a reopen request does.
void reopen(World& world, const App& app) {
    const std::vector<SpaceID> shown = shownSpaces(world);
    // Any of the app's windows already on screen means nothing changes.
    for (const Window& w : world.windows)
        if (w.pid == app.pid && isOnScreen(w, &app, shown)) return;
    for (Window& w : world.windows) {
        // Only the first minimized window in world.windows order is restored.
        if (w.pid == app.pid && w.minimized) {
            w.minimized = false;
            return;
        }
    }
}

} // namespace

void Effects::add(Effects&& other) {
    // The other's postings and follow-ups are moved in after this one's, keeping both orders.
    for (auto& p : other.postings) postings.push_back(std::move(p));
    for (auto& f : other.followUps) followUps.push_back(std::move(f));
}

ProcessID allocatePID(World& world) {
    // The new pid is one above lastPID, world.processID and every running app's pid. With lastPID
    // 500, processID 100 and a running app at 612, the result is 613, which is also stored in
    // lastPID.
    ProcessID highest = std::max(world.lastPID, world.processID);
    for (const App& app : world.apps)
        if (app.running) highest = std::max(highest, app.pid);
    world.lastPID = highest + 1;
    return world.lastPID;
}

WindowID allocateWindowID(World& world) {
    WindowID highest = world.lastWindowID;
    // Every window's id counts, so with lastWindowID 10 and a window numbered 40 the next id is
    // 41.
    for (const Window& w : world.windows) highest = std::max(highest, w.id);
    world.lastWindowID = highest + 1;
    return world.lastWindowID;
}

Change launchApp(World& world, const std::string& path, Timestamp now) {
    // The first installed app whose path matches exactly is the one launched.
    const auto it = std::find_if(world.apps.begin(), world.apps.end(), [&](const App& a) { return a.path == path; });
    if (it == world.apps.end()) return Failure{"no app is installed at " + path};
    Effects effects;
    if (it->running) { // opening a running app brings it forward
        // An app that is already running keeps its pid and posts nothing.
        it->hidden = false;
        reopen(world, *it);
        return effects;
    }
    const ProcessID pid = allocatePID(world);
    App& app = *it;
    app.running = true;
    app.pid = pid;
    app.hidden = false;
    app.launchDate = now;
    // applicationInfo reads the app after its new pid is set, so the notification carries that
    // pid.
    effects.postings.push_back(
        Posting{Centre::workspace, {platform::Notifications::didLaunchApplication, applicationInfo(app)}});
    // The event names the pid, not the app. If the app quits or relaunches before it fires,
    // runningApp no longer finds that pid and finishLaunch returns a Failure.
    effects.followUps.push_back(TimelineEvent{app.launchDelay, events::FinishLaunch{pid}});
    return effects;
}

Change finishLaunch(World& world, ProcessID pid, Timestamp now) {
    const App* app = runningApp(world, pid);
    if (!app) return Failure{pidText(pid)};
    // An app that launches another opens none of its own windows and returns that launch's result.
    if (app->launches) return launchApp(world, *app->launches, now);

    // Shown in order, the first one in front.
    std::vector<Window> opened;
    for (const OpenedWindow& spec : app->opensWindows) {
        Window w;
        w.id = allocateWindowID(world);
        w.pid = pid;
        w.title = spec.title;
        w.frame = spec.frame.value_or(placedFrame(world));
        // A space is recorded only when the one returned tests true; otherwise the window has no
        // space.
        if (const SpaceID space = spaceForNewWindow(world, w.frame)) w.spaces.push_back(space);
        opened.push_back(std::move(w));
    }
    // The whole batch goes in front of every existing window, in spec order.
    world.windows.insert(world.windows.begin(), opened.begin(), opened.end());
    return Effects{};
}

Change quitApp(World& world, ProcessID pid) {
    App* app = runningApp(world, pid);
    if (!app) return Failure{pidText(pid)};
    Effects effects;
    effects.postings.push_back(
        Posting{Centre::workspace, {platform::Notifications::didTerminateApplication, applicationInfo(*app)}});
    app->running = false;
    app->pid = 0;
    app->hidden = false;
    app->launchDate.reset();

    // The pid parameter is used here because app->pid is already 0.
    std::erase_if(world.windows, [&](const Window& w) { return w.pid == pid; });
    // Ids are gathered first, so removeFullscreenSpace, which receives the world, runs outside the
    // loop over its displays and spaces.
    std::vector<SpaceID> ownSpaces;
    for (const Display& d : world.displays)
        for (const Space& s : d.spaces)
            if (s.fullscreen && s.pid == pid) ownSpaces.push_back(s.id);
    for (const SpaceID space : ownSpaces) removeFullscreenSpace(world, space, effects);
    return effects;
}

Change sleep(World& world) {
    world.asleep = true;
    Effects effects;
    effects.postings.push_back(Posting{Centre::workspace, {platform::Notifications::willSleep, {}}});
    return effects;
}

// The system wakes, then its screens do.
Change wake(World& world) {
    world.asleep = false;
    Effects effects;
    effects.postings.push_back(Posting{Centre::workspace, {platform::Notifications::didWake, {}}});
    // didWake is pushed before screensDidWake, so it comes first.
    effects.postings.push_back(Posting{Centre::workspace, {platform::Notifications::screensDidWake, {}}});
    return effects;
}

} // namespace qw::sim
