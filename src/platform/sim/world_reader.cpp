// Reading a world file: every member checked for its type and range, then the defaults that depend on
// the rest of the world filled in, then the whole world checked for consistency.

#include "platform/sim/simulated_mac.h"
#include "platform/sim/world_checks.h"
#include "platform/sim/world_json.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace qw::sim {

using namespace world_json;

namespace {

// Held as 64-bit values so they can be passed straight as the bounds of Reader::integer, whose
// range is std::int64_t; 4294967295 would not fit in a signed 32-bit bound.
constexpr std::int64_t maxUInt32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t maxInt32 = std::numeric_limits<std::int32_t>::max();

// A display as read, with what it left to the defaults.
struct DisplayDraft {
    Display display;
    // The member path the display came from; defaultDisplay gives "displays".
    std::string path;
    // Set when the file has a "spaces" member, even an empty array; complete() then adds no
    // default desktop to this display.
    bool spacesGiven = false;
    // Set when the file gives "currentSpace"; complete() then leaves the value as read instead of
    // taking the first desktop.
    bool currentGiven = false;
};

// Whether a window named its spaces; readWindow pushes one for every window, so windowDrafts_[i]
// belongs to world.windows[i].
struct WindowDraft {
    bool spacesGiven = false;
};

// Reads a whole world through one Reader, recording the first failure there. Displays, timeline
// displays and window drafts are held aside so complete() can fill in defaults that depend on the
// rest of the world.
class WorldReader {
public:
    // Only a reference is kept, so the Reader must outlive this object.
    explicit WorldReader(Reader& reader) : r_(reader) {}

    // The order of reads matters: `now` comes first because readEvent bounds each event's `at` by
    // the seconds left after it. After a failure, reading goes on with fallbacks, but only the
    // first failure is reported.
    World read(const json& document) {
        World world;
        ObjectReader top(r_, document, "");
        // A bad date records the failure and leaves the world's own default `now` in place.
        if (const json* v = top.member("now")) world.now = r_.date(*v, "now").value_or(world.now);
        // Saved before the timeline is read, since readEvent uses it for its upper bound.
        now_ = world.now;
        if (const json* v = top.member("processID")) world.processID = readPid(*v, "processID");
        world.accessibility = top.boolean("accessibility", true);
        world.screenRecording = top.boolean("screenRecording", true);
        world.separateSpaces = top.boolean("separateSpaces", true);
        world.desktopFunctions = top.boolean("desktopFunctions", true);
        world.asleep = top.boolean("asleep", false);

        // Only an absent "displays" gives the built-in display; an empty array gives no displays
        // at all.
        if (const json* v = top.member("displays")) {
            forEach(*v, "displays", [&](const json& element, const std::string& path) {
                displays_.push_back(readDisplay(element, path));
            });
        } else {
            displays_.push_back(defaultDisplay());
        }
        if (const json* v = top.member("apps"))
            forEach(*v, "apps", [&](const json& e, const std::string& p) { world.apps.push_back(readApp(e, p)); });
        if (const json* v = top.member("windows"))
            forEach(*v, "windows", [&](const json& e, const std::string& p) {
                world.windows.push_back(readWindow(e, p));
            });
        // A failed dictionary read falls back to an empty one, with the failure already recorded.
        if (const json* v = top.member("defaults"))
            world.defaults = r_.dictionary(*v, "defaults").value_or(PropertyValue::Dictionary{});
        if (const json* v = top.member("preferences")) readPreferences(*v, world);
        if (const json* v = top.member("loginItem")) world.loginItem = readLoginItem(*v, "loginItem");
        // A non-string entry records a failure and is not added; forEach then stops at it.
        if (const json* v = top.member("openedURLs"))
            forEach(*v, "openedURLs", [&](const json& e, const std::string& p) {
                if (auto url = r_.string(e, p)) world.openedURLs.push_back(*url);
            });
        // Either count is 0 when absent.
        world.accessibilityPrompts = readCount(top, "accessibilityPrompts");
        world.screenCaptureRequests = readCount(top, "screenCaptureRequests");
        // Unlike a process's own pid, 0 is accepted here; the range runs from 0 to 2147483647.
        if (const json* v = top.member("lastPID"))
            world.lastPID = static_cast<ProcessID>(r_.integer(*v, "lastPID", 0, maxInt32, "a process id").value_or(0));
        if (const json* v = top.member("lastWindowID"))
            world.lastWindowID = static_cast<WindowID>(
                r_.integer(*v, "lastWindowID", 0, maxUInt32, "an unsigned 32-bit integer").value_or(0));
        if (const json* v = top.member("timeline"))
            forEach(*v, "timeline", [&](const json& e, const std::string& p) {
                world.timeline.push_back(readEvent(e, p));
            });
        // Must come after every member has been asked for, or a known member would be refused; a
        // misspelt member such as "acessibility" fails here.
        top.finish();

        // Skipped after a failure because the drafts may then be incomplete: a connectDisplay
        // event without its "display" leaves no timeline draft for complete() to pair with.
        if (r_.ok()) complete(world);
        return world;
    }

private:
    // Each element gets its own path, e.g. "apps[2]", and the loop stops at the first recorded
    // failure, so nothing after it can add a message. When the value is not an array,
    // Reader::array gives null and nothing is read.
    template <typename F>
    void forEach(const json& value, const std::string& path, F read) {
        const auto* elements = r_.array(value, path);
        if (!elements) return;
        for (std::size_t i = 0; i < elements->size() && r_.ok(); ++i) read((*elements)[i], elementPath(path, i));
    }

    // Accepts 1 to 2147483647; on failure 1 is returned, and the recorded failure keeps the world
    // from being returned.
    ProcessID readPid(const json& value, const std::string& path) {
        return static_cast<ProcessID>(r_.integer(value, path, 1, maxInt32, "a process id from 1 to 2147483647").value_or(1));
    }

    // With min 1, as for display and window ids, 0 is refused and the message says so; the
    // fallback on failure is 0.
    std::uint32_t readUInt32(const json& value, const std::string& path, std::int64_t min = 0) {
        return static_cast<std::uint32_t>(
            r_.integer(value, path, min, maxUInt32,
                       min == 0 ? "an unsigned 32-bit integer" : "an unsigned 32-bit integer other than 0")
                .value_or(0));
    }

    // An absent member counts as 0; a present one must be a whole number from 0 to 2147483647.
    int readCount(ObjectReader& object, std::string_view key) {
        const json* v = object.member(key);
        if (!v) return 0;
        return static_cast<int>(r_.integer(*v, object.path(key), 0, maxInt32, "a count").value_or(0));
    }

    // ---- Displays and desktops -------------------------------------------------------------------

    static DisplayDraft defaultDisplay() {
        // Needs no reader, since nothing is read. Both Given flags stay false, so complete() gives
        // it a desktop and a current space, and makes it main when no other display is main.
        DisplayDraft draft;
        Display& d = draft.display;
        d.id = 1;
        d.uuid = "37D8832A-2D66-02CA-B9F7-8F30A301B230";
        d.vendor = 1552; // Apple
        d.model = 41018;
        d.name = "Built-in Retina Display";
        d.frame = Rect(0, 0, 1440, 900);
        d.visibleFrame = defaultVisibleFrame(d.frame);
        draft.path = "displays";
        return draft;
    }

    // Used both for top-level displays and for a connectDisplay event's display. The name's
    // default is made from the id and the visible frame's default from the frame, so those reads
    // must come first.
    DisplayDraft readDisplay(const json& value, const std::string& path) {
        DisplayDraft draft;
        draft.path = path;
        Display& d = draft.display;
        ObjectReader object(r_, value, path);
        if (const json* v = object.required("id")) d.id = readUInt32(*v, object.path("id"), 1);
        if (const json* v = object.member("uuid")) d.uuid = r_.nonEmptyString(*v, object.path("uuid"));
        if (const json* v = object.member("vendor")) d.vendor = readUInt32(*v, object.path("vendor"));
        if (const json* v = object.member("model")) d.model = readUInt32(*v, object.path("model"));
        if (const json* v = object.member("serial")) d.serial = readUInt32(*v, object.path("serial"));
        if (const json* v = object.required("frame")) d.frame = r_.rect(*v, object.path("frame")).value_or(Rect{});
        // Set from the id read above, before a "name" member may replace it; a failed name read
        // keeps this default.
        d.name = defaultDisplayName(d.id);
        if (const json* v = object.member("name")) d.name = r_.string(*v, object.path("name")).value_or(d.name);
        // Derived from the frame just read, so a file giving only a frame still gets a visible
        // frame.
        d.visibleFrame = defaultVisibleFrame(d.frame);
        if (const json* v = object.member("visibleFrame"))
            d.visibleFrame = r_.rect(*v, object.path("visibleFrame")).value_or(d.visibleFrame);
        d.main = object.boolean("main", false);
        d.screen = object.boolean("screen", true);
        if (const json* v = object.member("spaces")) {
            draft.spacesGiven = true;
            forEach(*v, object.path("spaces"),
                    [&](const json& e, const std::string& p) { d.spaces.push_back(readSpace(e, p)); });
        }
        // 0 is refused as a space id. The check runs only while no failure is recorded, because
        // after a failed read the 0 is merely the fallback.
        if (const json* v = object.member("currentSpace")) {
            draft.currentGiven = true;
            d.currentSpace = r_.unsigned64(*v, object.path("currentSpace")).value_or(0);
            if (r_.ok() && d.currentSpace == 0) r_.fail(object.path("currentSpace"), "0 is not a space id");
        }
        object.finish();
        return draft;
    }

    // A space's pid and its full-screen flag must agree: {"id": 3, "pid": 500} fails with "only a
    // full-screen space has a pid", and {"id": 3, "fullscreen": true} fails at the space's own
    // path. The flag is read first so the pid check can use it.
    Space readSpace(const json& value, const std::string& path) {
        Space s;
        ObjectReader object(r_, value, path);
        if (const json* v = object.required("id")) {
            s.id = r_.unsigned64(*v, object.path("id")).value_or(0);
            if (r_.ok() && s.id == 0) r_.fail(object.path("id"), "0 is not a space id");
        }
        if (const json* v = object.member("uuid")) s.uuid = r_.string(*v, object.path("uuid")).value_or("");
        s.fullscreen = object.boolean("fullscreen", false);
        if (const json* v = object.member("pid")) {
            s.pid = readPid(*v, object.path("pid"));
            if (!s.fullscreen) r_.fail(object.path("pid"), "only a full-screen space has a pid");
        } else if (s.fullscreen) {
            r_.fail(path, "a full-screen space needs the pid of its app");
        }
        object.finish();
        return s;
    }

    // ---- Apps ------------------------------------------------------------------------------------

    App readApp(const json& value, const std::string& path) {
        App a;
        ObjectReader object(r_, value, path);
        if (const json* v = object.required("name")) a.name = r_.nonEmptyString(*v, object.path("name")).value_or("");
        if (const json* v = object.member("bundleID")) a.bundleID = r_.nonEmptyString(*v, object.path("bundleID"));
        if (const json* v = object.required("path")) a.path = r_.nonEmptyString(*v, object.path("path")).value_or("");
        const json* pid = object.member("pid");
        // The default follows the pid, so {"pid": 500} alone means a running app, while
        // {"running": true} with no pid fails at the app's path.
        a.running = object.boolean("running", pid != nullptr);
        if (pid) {
            a.pid = readPid(*pid, object.path("pid"));
            if (!a.running) r_.fail(object.path("pid"), "only a running app has a pid");
        } else if (a.running) {
            r_.fail(path, "a running app needs a pid");
        }
        a.regular = object.boolean("regular", true);
        a.hidden = object.boolean("hidden", false);
        if (a.hidden && !a.running) r_.fail(object.path("hidden"), "only a running app can be hidden");
        // An app that runs without a launch date gets the world's `now` in complete().
        if (const json* v = object.member("launchDate")) {
            a.launchDate = r_.date(*v, object.path("launchDate"));
            if (!a.running) r_.fail(object.path("launchDate"), "only a running app has a launch date");
        }
        // Cleared first, so a given list, even an empty one, replaces whatever list the App starts
        // with.
        if (const json* v = object.member("opensWindows")) {
            a.opensWindows.clear();
            forEach(*v, object.path("opensWindows"),
                    [&](const json& e, const std::string& p) { a.opensWindows.push_back(readOpenedWindow(e, p)); });
        }
        // Must lie within 0 to 3600; a failed read falls back to defaultLaunchDelay.
        if (const json* v = object.member("launchDelay"))
            a.launchDelay = r_.number(*v, object.path("launchDelay"), 0, 3600).value_or(defaultLaunchDelay);
        if (const json* v = object.member("launches")) a.launches = r_.nonEmptyString(*v, object.path("launches"));
        // Behaviour members sit in the app's own object, so they are read through the same
        // ObjectReader and finish() sees them as asked for.
        readBehaviour(object, a.behaviour);
        object.finish();
        return a;
    }

    // Every member is optional. refusesMove must be a whole number from -25214 to -25200, e.g.
    // -25204; a failed read falls back to -25200.
    void readBehaviour(ObjectReader& object, AppBehaviour& b) {
        if (const json* v = object.member("refusesMove"))
            b.refusesMove = static_cast<std::int32_t>(
                r_.integer(*v, object.path("refusesMove"), -25214, -25200,
                           "an Accessibility error code from -25214 to -25200")
                    .value_or(-25200));
        b.notResponding = object.boolean("notResponding", false);
        b.fixedSize = object.boolean("fixedSize", false);
        if (const json* v = object.member("minSize")) b.minSize = r_.size(*v, object.path("minSize"));
        if (const json* v = object.member("maxSize")) b.maxSize = r_.size(*v, object.path("maxSize"));
        if (const json* v = object.member("offset")) b.offset = r_.offset(*v, object.path("offset")).value_or(Point{});
        b.snapsBack = object.boolean("snapsBack", false);
        b.hidesWindows = object.boolean("hidesWindows", false);
        b.enhancedUserInterface = object.boolean("enhancedUserInterface", false);
        // Engaged before reading, so an empty array still gives an empty title bar, which differs
        // from leaving the member out.
        if (const json* v = object.member("titleBar")) {
            b.titleBar.emplace();
            forEach(*v, object.path("titleBar"),
                    [&](const json& e, const std::string& p) { b.titleBar->push_back(readTitleBarElement(e, p)); });
        }
        b.undraggable = object.boolean("undraggable", false);
        b.asksBeforeClosing = object.boolean("asksBeforeClosing", false);
    }

    // Both members are optional; without "frame" the frame stays unset rather than becoming an
    // empty rect.
    OpenedWindow readOpenedWindow(const json& value, const std::string& path) {
        OpenedWindow w;
        ObjectReader object(r_, value, path);
        if (const json* v = object.member("title")) w.title = r_.string(*v, object.path("title")).value_or("");
        if (const json* v = object.member("frame")) w.frame = r_.rect(*v, object.path("frame"));
        object.finish();
        return w;
    }

    // Role and frame are required; each action must be a non-empty string, and a bad one records a
    // failure instead of being added.
    TitleBarElement readTitleBarElement(const json& value, const std::string& path) {
        TitleBarElement e;
        ObjectReader object(r_, value, path);
        if (const json* v = object.required("role")) e.role = r_.nonEmptyString(*v, object.path("role")).value_or("");
        if (const json* v = object.required("frame")) e.frame = r_.rect(*v, object.path("frame")).value_or(Rect{});
        if (const json* v = object.member("actions"))
            forEach(*v, object.path("actions"), [&](const json& a, const std::string& p) {
                if (auto action = r_.nonEmptyString(a, p)) e.actions.push_back(*action);
            });
        object.finish();
        return e;
    }

    // ---- Windows ---------------------------------------------------------------------------------

    Window readWindow(const json& value, const std::string& path) {
        Window w;
        WindowDraft draft;
        ObjectReader object(r_, value, path);
        if (const json* v = object.required("id")) w.id = readUInt32(*v, object.path("id"), 1);
        if (const json* v = object.required("pid")) w.pid = readPid(*v, object.path("pid"));
        if (const json* v = object.member("title")) w.title = r_.string(*v, object.path("title")).value_or("");
        if (const json* v = object.required("frame")) w.frame = r_.rect(*v, object.path("frame")).value_or(Rect{});
        if (const json* v = object.member("spaces")) {
            draft.spacesGiven = true;
            forEach(*v, object.path("spaces"), [&](const json& e, const std::string& p) {
                // Elements that fail become 0, with the failure recorded and forEach stopping
                // there.
                w.spaces.push_back(r_.unsigned64(e, p).value_or(0));
            });
        }
        w.minimized = object.boolean("minimized", false);
        if (const json* v = object.member("layer"))
            w.layer = static_cast<std::int32_t>(
                r_.integer(*v, object.path("layer"), std::numeric_limits<std::int32_t>::min(), maxInt32,
                           "a signed 32-bit integer")
                    .value_or(0));
        // Must lie within 0 to 1; the fallback is 1.
        if (const json* v = object.member("alpha")) w.alpha = r_.number(*v, object.path("alpha"), 0, 1).value_or(1);
        object.finish();
        windowDrafts_.push_back(draft);
        return w;
    }

    // ---- Settings and the rest -------------------------------------------------------------------

    void readPreferences(const json& value, World& world) {
        if (!value.is_object()) {
            r_.fail("preferences", "expected an object of preference domains");
            return;
        }
        for (const auto& [domain, members] : value.items()) {
            auto dictionary = r_.dictionary(members, memberPath("preferences", domain));
            if (!dictionary) return;
            world.preferences.emplace(domain, std::move(*dictionary));
        }
    }

    // Only the listed status names are accepted; without "status" the LoginItem keeps its own
    // default.
    LoginItem readLoginItem(const json& value, const std::string& path) {
        using Status = platform::LoginItems::Status;
        LoginItem item;
        ObjectReader object(r_, value, path);
        if (const json* v = object.member("status")) {
            const auto text = r_.string(*v, object.path("status"));
            static const std::pair<const char*, Status> names[] = {{"notRegistered", Status::notRegistered},
                                                                   {"enabled", Status::enabled},
                                                                   {"requiresApproval", Status::requiresApproval},
                                                                   {"notFound", Status::notFound}};
            // When the string read failed, text is empty and nothing matches; the else branch then
            // adds no second message.
            const auto it = std::find_if(std::begin(names), std::end(names),
                                         [&](const auto& n) { return text && *text == n.first; });
            if (it != std::end(names))
                item.status = it->second;
            else if (text)
                r_.fail(object.path("status"),
                        "expected one of \"notRegistered\", \"enabled\", \"requiresApproval\", \"notFound\"");
        }
        item.requiresApproval = object.boolean("requiresApproval", false);
        if (const json* v = object.member("error")) item.error = r_.nonEmptyString(*v, object.path("error"));
        item.settingsOpened = readCount(object, "settingsOpened");
        object.finish();
        return item;
    }

    // ---- Timeline --------------------------------------------------------------------------------

    TimelineEvent readEvent(const json& value, const std::string& path) {
        TimelineEvent event;
        ObjectReader object(r_, value, path);
        // No later than a world file's last date, so that the world after it can be written and read.
        if (const json* v = object.required("at"))
            event.at = r_.number(*v, object.path("at"), 0, world_limits::maxWorldSeconds(now_)).value_or(0);
        std::string name;
        if (const json* v = object.required("event")) name = r_.string(*v, object.path("event")).value_or("");
        // Once `at` or the name has failed, no kind-specific members are read, and finish() is not
        // needed because a failure is already recorded.
        if (!r_.ok()) return event;

        // These helpers ask for their member only when called, so only the chosen kind's members
        // count as asked for; a missing one records its failure and gives 0 or an empty rect.
        const auto displayId = [&](const char* key) {
            const json* v = object.required(key);
            return v ? readUInt32(*v, object.path(key), 1) : 0;
        };
        const auto windowId = [&] {
            const json* v = object.required("id");
            return v ? readUInt32(*v, object.path("id"), 1) : 0;
        };
        const auto frame = [&] {
            const json* v = object.required("frame");
            return v ? r_.rect(*v, object.path("frame")).value_or(Rect{}) : Rect{};
        };
        const auto pid = [&] {
            const json* v = object.required("pid");
            return v ? readPid(*v, object.path("pid")) : 0;
        };

        // The display is read as a full draft and stored apart; complete() fills in its defaults
        // and copies it into this event.
        if (name == "connectDisplay") {
            events::ConnectDisplay e;
            if (const json* v = object.required("display")) timelineDisplays_.push_back(readDisplay(*v, object.path("display")));
            event.event = e;
        } else if (name == "disconnectDisplay") {
            event.event = events::DisconnectDisplay{displayId("id")};
        } else if (name == "moveDisplay") {
            // Read into a variable first, so the id is asked for before the frame, fixing which
            // failure is reported when both are wrong.
            const DisplayID id = displayId("id");
            event.event = events::MoveDisplay{id, frame()};
        } else if (name == "sleep") {
            event.event = events::Sleep{};
        } else if (name == "wake") {
            event.event = events::Wake{};
        } else if (name == "launchApp") {
            const json* v = object.required("path");
            event.event = events::LaunchApp{v ? r_.nonEmptyString(*v, object.path("path")).value_or("") : ""};
        } else if (name == "finishLaunch") {
            event.event = events::FinishLaunch{pid()};
        } else if (name == "quitApp") {
            event.event = events::QuitApp{pid()};
        } else if (name == "moveWindow") {
            const WindowID id = windowId();
            event.event = events::MoveWindow{id, frame()};
        } else if (name == "closeWindow") {
            event.event = events::CloseWindow{windowId()};
        } else if (name == "showDesktop") {
            // The display id must be at least 1; the space falls back to 0 when its read fails.
            const DisplayID display = displayId("display");
            SpaceID space = 0;
            if (const json* v = object.required("space")) space = r_.unsigned64(*v, object.path("space")).value_or(0);
            event.event = events::ShowDesktop{display, space};
        } else {
            r_.fail(object.path("event"),
                    "unknown event \"" + name +
                        "\" (expected connectDisplay, disconnectDisplay, moveDisplay, sleep, wake, launchApp, "
                        "quitApp, moveWindow, closeWindow, showDesktop or finishLaunch)");
        }
        object.finish();
        return event;
    }

    // ---- Defaults that depend on the rest of the world -------------------------------------------

    void complete(World& world) {
        // Exactly one display holds the menu bar; unless one says so, it is the first.
        const bool anyMain = std::any_of(displays_.begin(), displays_.end(), [](const auto& d) { return d.display.main; });
        if (!anyMain && !displays_.empty()) displays_.front().display.main = true;

        // Desktops left to the defaults get ids after every id the file names.
        SpaceID highest = 0;
        const auto noteIds = [&](const DisplayDraft& draft) {
            for (const Space& s : draft.display.spaces) highest = std::max(highest, s.id);
        };
        for (const auto& draft : displays_) noteIds(draft);
        for (const auto& draft : timelineDisplays_) noteIds(draft);
        const auto completeDisplay = [&](DisplayDraft& draft) {
            Display& d = draft.display;
            // With separateSpaces off, only the main display gets a default desktop. The current
            // space, when not given, is set by firstDesktop.
            if (!draft.spacesGiven && (world.separateSpaces || d.main)) d.spaces.push_back(Space{++highest, "", false, {}});
            if (!draft.currentGiven) d.currentSpace = firstDesktop(d);
        };
        // The file's displays are completed first and timeline displays after, so default desktop
        // ids rise in that order.
        for (auto& draft : displays_) {
            completeDisplay(draft);
            world.displays.push_back(draft.display);
        }
        // The nth connectDisplay event pairs with the nth timeline draft; this holds because
        // readEvent pushes one draft for each connectDisplay read without failure.
        std::size_t connect = 0;
        for (auto& event : world.timeline) {
            if (!std::holds_alternative<events::ConnectDisplay>(event.event)) continue;
            DisplayDraft& draft = timelineDisplays_[connect++];
            completeDisplay(draft);
            std::get<events::ConnectDisplay>(event.event).display = draft.display;
        }

        for (App& app : world.apps)
            if (app.running && !app.launchDate) app.launchDate = world.now;

        // Runs after world.displays is filled, since spaceForNewWindow receives the world. A
        // window that named its spaces, even none, is left alone, and a result of 0 adds nothing.
        for (std::size_t i = 0; i < world.windows.size(); ++i) {
            Window& w = world.windows[i];
            if (windowDrafts_[i].spacesGiven) continue;
            if (const SpaceID space = spaceForNewWindow(world, w.frame)) w.spaces.push_back(space);
        }
    }

    Reader& r_;
    Timestamp now_; // the world's start, which the timeline's times count from
    // The file's displays, or the built-in one, held until complete() copies them into
    // world.displays.
    std::vector<DisplayDraft> displays_;
    std::vector<DisplayDraft> timelineDisplays_; // one for each connectDisplay, in file order
    // One for each window read, in the order of world.windows.
    std::vector<WindowDraft> windowDrafts_;
};

} // namespace

// Parsing, reading, the world checks and the timeline checks run in that order, and each returns
// its failure before the next starts; the checks see only a world read without failure, defaults
// included.
Result<World> readWorld(std::string_view text) {
    auto document = parseStrictly(text);
    if (!document) return document.failure();
    Reader reader;
    World world = WorldReader(reader).read(*document);
    if (const auto& failure = reader.failure()) return *failure;
    if (auto problem = checkWorld(world)) return *problem;
    if (auto problem = checkTimeline(world)) return *problem;
    return world;
}

Result<World> readWorldFile(const std::filesystem::path& path) {
    // Opened in binary mode so the parser receives the file's bytes as they are, without newline
    // translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) return Failure{std::string("cannot be read: ") + std::strerror(errno)};
    std::ostringstream text;
    text << file.rdbuf();
    // Caught after the whole file has been copied through rdbuf, so a read error partway through
    // is not taken for a short file.
    if (file.bad()) return Failure{"cannot be read"};
    return readWorld(text.str());
}

} // namespace qw::sim
