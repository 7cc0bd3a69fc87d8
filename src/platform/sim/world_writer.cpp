// Writing a world file: the whole state, in the reader's format, leaving out members that hold fixed
// defaults so that the file stays readable. Members whose defaults depend on the rest of the file
// (the displays, a display's spaces, a window's spaces) are always written.

#include "platform/sim/simulated_mac.h"
#include "platform/sim/world_checks.h"
#include "platform/sim/world_json.h"

#include <algorithm>

namespace qw::sim {

using world_json::numberJson;
using world_json::ordered_json;
using world_json::pairJson;
using world_json::propertyJson;
using world_json::rectJson;

namespace {

// Writes the id always and each other member only when it holds a value, so a plain desktop comes
// out as just {"id": n}.
ordered_json spaceJson(const Space& s) {
    ordered_json j;
    j["id"] = s.id;
    if (!s.uuid.empty()) j["uuid"] = s.uuid;
    if (s.fullscreen) j["fullscreen"] = true;
    if (s.pid) j["pid"] = *s.pid;
    return j;
}

// `first`: the reader makes the first display the main one when no display says so.
ordered_json displayJson(const Display& d, bool first) {
    ordered_json j;
    j["id"] = d.id;
    if (d.uuid) j["uuid"] = *d.uuid;
    // The name is left out only when it equals the one derived from the id, so the reader can
    // derive the same string back.
    if (d.name != defaultDisplayName(d.id)) j["name"] = d.name;
    if (d.vendor != 0) j["vendor"] = d.vendor;
    if (d.model != 0) j["model"] = d.model;
    if (d.serial != 0) j["serial"] = d.serial;
    j["frame"] = rectJson(d.frame);
    // The visible frame is compared with the one derived from the frame, which is always written,
    // so the reader can derive it again.
    if (d.visibleFrame != defaultVisibleFrame(d.frame)) j["visibleFrame"] = rectJson(d.visibleFrame);
    // The first display needs no flag when it is main: the reader picks it when no display says
    // so. Any other main display must say so.
    if (d.main && !first) j["main"] = true;
    // A screen is assumed, so only its absence is written.
    if (!d.screen) j["screen"] = false;
    // Set to an array before the loop, so a display with no spaces writes [] rather than leaving
    // the member null.
    j["spaces"] = ordered_json::array();
    for (const Space& s : d.spaces) j["spaces"].push_back(spaceJson(s));
    // The current space is left out only when it is the first desktop, the one the reader falls
    // back to.
    if (d.currentSpace != firstDesktop(d)) j["currentSpace"] = d.currentSpace;
    return j;
}

// Writes into the app's own object, not a nested one. Most flags are written only when true.
// refusesMove is optional, so an explicit false is kept as well.
void putBehaviour(ordered_json& j, const AppBehaviour& b) {
    if (b.refusesMove) j["refusesMove"] = *b.refusesMove;
    if (b.notResponding) j["notResponding"] = true;
    if (b.fixedSize) j["fixedSize"] = true;
    if (b.minSize) j["minSize"] = pairJson(b.minSize->width, b.minSize->height);
    if (b.maxSize) j["maxSize"] = pairJson(b.maxSize->width, b.maxSize->height);
    // The offset is left out only when both coordinates are zero.
    if (b.offset != Point{}) j["offset"] = pairJson(b.offset.x, b.offset.y);
    if (b.snapsBack) j["snapsBack"] = true;
    if (b.hidesWindows) j["hidesWindows"] = true;
    if (b.enhancedUserInterface) j["enhancedUserInterface"] = true;
    // A title bar that is present but has no elements still writes [], which keeps it apart from
    // having no title bar at all.
    if (b.titleBar) {
        ordered_json elements = ordered_json::array();
        for (const TitleBarElement& e : *b.titleBar) {
            ordered_json element;
            element["role"] = e.role;
            element["frame"] = rectJson(e.frame);
            // Actions are left out when the list is empty.
            if (!e.actions.empty()) element["actions"] = e.actions;
            elements.push_back(std::move(element));
        }
        j["titleBar"] = std::move(elements);
    }
    if (b.undraggable) j["undraggable"] = true;
    if (b.asksBeforeClosing) j["asksBeforeClosing"] = true;
}

// A running app's launch date defaults to the world's `now`.
ordered_json appJson(const App& a, Timestamp now) {
    ordered_json j;
    j["name"] = a.name;
    if (a.bundleID) j["bundleID"] = *a.bundleID;
    j["path"] = a.path;
    if (a.running) j["pid"] = a.pid; // running, by default
    if (!a.regular) j["regular"] = false;
    if (a.hidden) j["hidden"] = true;
    // The launch date is omitted both when there is none and when it equals `now`; writeWorld
    // always writes `now`.
    if (a.launchDate && *a.launchDate != now) j["launchDate"] = formatTimestamp(*a.launchDate);
    // The list is compared with a default-constructed App's list. Any other list is written in
    // full, even an empty one.
    if (a.opensWindows != App{}.opensWindows) {
        ordered_json windows = ordered_json::array();
        for (const OpenedWindow& w : a.opensWindows) {
            // Each window starts as an object, so an entry with no title and no frame writes {}
            // rather than null, and the number of windows is kept.
            ordered_json window = ordered_json::object();
            if (!w.title.empty()) window["title"] = w.title;
            if (w.frame) window["frame"] = rectJson(*w.frame);
            windows.push_back(std::move(window));
        }
        j["opensWindows"] = std::move(windows);
    }
    if (a.launchDelay != defaultLaunchDelay) j["launchDelay"] = numberJson(a.launchDelay);
    if (a.launches) j["launches"] = *a.launches;
    // Behaviour members sit beside the app's own members in the same object.
    putBehaviour(j, a.behaviour);
    return j;
}

ordered_json windowJson(const Window& w) {
    ordered_json j;
    j["id"] = w.id;
    j["pid"] = w.pid;
    if (!w.title.empty()) j["title"] = w.title;
    j["frame"] = rectJson(w.frame);
    j["spaces"] = w.spaces;
    if (w.minimized) j["minimized"] = true;
    // Layer 0 and alpha 1 are the values left out.
    if (w.layer != 0) j["layer"] = w.layer;
    if (w.alpha != 1) j["alpha"] = numberJson(w.alpha);
    return j;
}

ordered_json loginItemJson(const LoginItem& item) {
    using Status = platform::LoginItems::Status;
    // Starts as an object, so a login item with only default members still writes {} rather than
    // null.
    ordered_json j = ordered_json::object();
    switch (item.status) {
    // notRegistered writes no status.
    case Status::notRegistered: break;
    case Status::enabled: j["status"] = "enabled"; break;
    case Status::requiresApproval: j["status"] = "requiresApproval"; break;
    case Status::notFound: j["status"] = "notFound"; break;
    }
    // This flag is written apart from the status, so it can be set whatever the status is.
    if (item.requiresApproval) j["requiresApproval"] = true;
    if (item.error) j["error"] = *item.error;
    if (item.settingsOpened != 0) j["settingsOpened"] = item.settingsOpened;
    return j;
}

ordered_json eventJson(const TimelineEvent& event) {
    ordered_json j;
    j["at"] = numberJson(event.at);
    j["event"] = eventName(event.event);
    // Each branch writes only the members of its own event kind. An alternative that no branch
    // matches writes only `at` and `event`.
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, events::ConnectDisplay>) {
                // `first` is false, so a connected display's main flag is written whenever it is
                // set.
                j["display"] = displayJson(e.display, false);
            } else if constexpr (std::is_same_v<E, events::DisconnectDisplay> || std::is_same_v<E, events::CloseWindow>) {
                j["id"] = e.id;
            } else if constexpr (std::is_same_v<E, events::MoveDisplay> || std::is_same_v<E, events::MoveWindow>) {
                j["id"] = e.id;
                j["frame"] = rectJson(e.frame);
            } else if constexpr (std::is_same_v<E, events::LaunchApp>) {
                j["path"] = e.path;
            } else if constexpr (std::is_same_v<E, events::FinishLaunch> || std::is_same_v<E, events::QuitApp>) {
                j["pid"] = e.pid;
            } else if constexpr (std::is_same_v<E, events::ShowDesktop>) {
                j["display"] = e.display;
                j["space"] = e.space;
            }
        },
        event.event);
    return j;
}

} // namespace

std::string writeWorld(const World& world) {
    ordered_json j;
    // Always written: apps' launch dates are left out when they equal it.
    j["now"] = formatTimestamp(world.now);
    if (world.processID != defaultProcessID) j["processID"] = world.processID;
    if (!world.accessibility) j["accessibility"] = false;
    if (!world.screenRecording) j["screenRecording"] = false;
    if (!world.separateSpaces) j["separateSpaces"] = false;
    if (!world.desktopFunctions) j["desktopFunctions"] = false;
    if (world.asleep) j["asleep"] = true;
    // Left out, the list would be the default display; empty, it is no display at all.
    j["displays"] = ordered_json::array();
    // Only index 0 is passed as first, which matches the reader's choice of main display.
    for (std::size_t i = 0; i < world.displays.size(); ++i) j["displays"].push_back(displayJson(world.displays[i], i == 0));
    if (!world.apps.empty()) {
        j["apps"] = ordered_json::array();
        for (const App& a : world.apps) j["apps"].push_back(appJson(a, world.now));
    }
    if (!world.windows.empty()) {
        j["windows"] = ordered_json::array();
        for (const Window& w : world.windows) j["windows"].push_back(windowJson(w));
    }
    if (!world.defaults.empty()) j["defaults"] = propertyJson(world.defaults);
    if (!world.preferences.empty()) {
        ordered_json domains = ordered_json::object();
        for (const auto& [domain, values] : world.preferences) domains[domain] = propertyJson(values);
        j["preferences"] = std::move(domains);
    }
    // The login item is written only when it differs from a default-constructed one.
    if (world.loginItem != LoginItem{}) j["loginItem"] = loginItemJson(world.loginItem);
    if (!world.openedURLs.empty()) j["openedURLs"] = world.openedURLs;
    if (world.accessibilityPrompts != 0) j["accessibilityPrompts"] = world.accessibilityPrompts;
    if (world.screenCaptureRequests != 0) j["screenCaptureRequests"] = world.screenCaptureRequests;
    if (world.lastPID != 0) j["lastPID"] = world.lastPID;
    if (world.lastWindowID != 0) j["lastWindowID"] = world.lastWindowID;
    // Pending events that no longer fit (the product closed the window one names) would do nothing;
    // left in, they would make the file unreadable.
    const std::vector<std::size_t> unfit = unfitTimelineEvents(world);
    // When every event is unfit, the sizes are equal and no timeline is written. For example, with
    // 3 events and unfit {1}, events 0 and 2 are written in their order.
    if (world.timeline.size() > unfit.size()) {
        ordered_json timeline = ordered_json::array();
        for (std::size_t i = 0; i < world.timeline.size(); ++i)
            if (!std::binary_search(unfit.begin(), unfit.end(), i)) timeline.push_back(eventJson(world.timeline[i]));
        j["timeline"] = std::move(timeline);
    }
    // Strings the product stored may not be valid UTF-8; they are written with replacement characters.
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

} // namespace qw::sim
