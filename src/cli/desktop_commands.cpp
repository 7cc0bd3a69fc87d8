/*
 * Provides two desktop commands, send and desktops. Each one checks its arguments first and
 * reports misuse through the session's usage error before it touches the system. Once the
 * arguments pass, it starts the simulated Mac's timeline and refreshes the inventory, so that
 * lookups see the current windows and displays. It then drives a SpaceMover or DesktopManager task
 * to completion on the main loop through runToEnd. The variant outcome becomes one output line
 * with a success exit, or a failure message.
 */
#include "cli/desktop_commands.h"

#include "cli/run.h"
#include "cli/session.h"
#include "cli/text.h"
#include "cli/window_arguments.h"
#include "desktops/desktop_manager.h"
#include "desktops/space_mover.h"
#include "platform/main_loop.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

namespace qw::cli {

namespace {

// Builds the wrong-count message, for example "expected WINDOW INDEX, got " followed by count's
// wording for 3 arguments.
std::string wrongCount(std::string_view expected, std::size_t given) {
    return "expected " + std::string(expected) + ", got " + count(given, "argument");
}

// A whole decimal number in [min, max], nothing else.
template <typename T>
std::optional<T> parseNumber(std::string_view text, T min, T max) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects a from_chars error (an empty string, a leading "+", or a value too large for T). It
    // also rejects trailing text ("12a" stops at 'a') and values outside [min, max]. For example,
    // with min 1, "0" gives nullopt.
    if (error != std::errc{} || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

// Runs a task of the desktop operations on the run's loop, with the world's timeline playing.
template <typename T>
std::optional<T> runToEnd(System& system, Task<T> task) {
    auto handle = system.loop().spawn(std::move(task));
    // runUntil can return with the task still pending, so completion is checked again below and an
    // unfinished task yields nullopt instead of a read of a missing result.
    system.loop().runUntil([&] { return handle.isDone(); });
    if (!handle.isDone()) return std::nullopt;
    return *handle.result();
}

// Linear search over the displays from the last refresh; the match is returned by value, so the
// caller keeps it even if the inventory refreshes again.
std::optional<DisplayInfo> displayWithUUID(Inventory& inventory, std::string_view uuid) {
    for (const DisplayInfo& d : inventory.displays())
        if (d.uuid == uuid) return d;
    return std::nullopt;
}

int sendWindow(Session& session, const std::vector<std::string>& args) {
    if (args.size() != 2) return session.usageError("send", wrongCount("WINDOW INDEX", args.size()));
    const auto id = parseWindowID(args[0]);
    if (!id) return session.usageError("send", id.message());
    constexpr int maxIndex = std::numeric_limits<int>::max();
    // INDEX is a 1-based position on the window's display, so 0 and negative numbers are refused
    // here, before any system work.
    const auto index = parseNumber<int>(args[1], 1, maxIndex);
    if (!index)
        return session.usageError("send", "INDEX must be a desktop's position on its display, from 1 to " +
                                              std::to_string(maxIndex) + ", not " + quote(args[1]));

    System& system = session.system();
    // The timeline starts before the refresh, so the window is looked up in a list of the world as
    // it is now playing; an id that merely parses is not enough.
    system.mac().startTimeline();
    system.inventory().refresh();
    const auto window = system.inventory().window(*id);
    if (!window) return session.fail("no window " + std::to_string(*id) + " among the windows listed");

    const auto outcome = runToEnd(system, SpaceMover::move(system.platform(), system.skyLight(), *window, *index,
                                                           system.inventory()));
    if (!outcome) return session.fail("sending window " + std::to_string(*id) + " did not finish");
    if (const auto* moved = std::get_if<SpaceMover::Moved>(&*outcome)) {
        session.out() << "moved to desktop " << moved->index << "\n";
        return exitSuccess;
    }
    // Every outcome other than Moved is read as Failed; std::get throws if the variant holds
    // anything else.
    return session.fail(printable(std::get<SpaceMover::Failed>(*outcome).sentence));
}

int desktops(Session& session, const std::vector<std::string>& args) {
    const bool adding = !args.empty() && args[0] == "add";
    const bool removing = !args.empty() && args[0] == "remove";
    if (!adding && !removing)
        return session.usageError("desktops", args.empty() ? "expected add or remove"
                                                            : "expected add or remove, not " + quote(args[0]));
    // Counts in these messages leave out the subcommand itself: "desktops add" with no UUID
    // reports 0 arguments against "add DISPLAY_UUID".
    if (adding && args.size() != 2)
        return session.usageError("desktops", wrongCount("add DISPLAY_UUID", args.size() - 1));
    if (removing && args.size() != 3)
        return session.usageError("desktops", wrongCount("remove DISPLAY_UUID SPACE_ID", args.size() - 1));
    std::optional<SpaceID> spaceID;
    if (removing) {
        // Any value of the SpaceID type is accepted here, 0 included; whether it names a desktop
        // is checked later against the chosen display.
        spaceID = parseNumber<SpaceID>(args[2], 0, std::numeric_limits<SpaceID>::max());
        if (!spaceID) return session.usageError("desktops", "SPACE_ID must be a desktop's id, not " + quote(args[2]));
    }

    System& system = session.system();
    system.mac().startTimeline();
    system.inventory().refresh();
    const std::optional<DisplayInfo> display = displayWithUUID(system.inventory(), args[1]);
    if (!display) return session.fail("no display with UUID " + quote(args[1]) + " is connected");

    std::optional<DesktopManager::Outcome> outcome;
    if (adding) {
        outcome = runToEnd(system, DesktopManager::addDesktop(system.platform(), *display, system.inventory()));
    } else {
        // The id must be one of this display's spaces, so an id that belongs to another display is
        // refused. The space's name travels with its id to removeDesktop.
        const auto space = std::find_if(display->spaces.begin(), display->spaces.end(),
                                        [&](const SpaceInfo& s) { return s.id == *spaceID; });
        if (space == display->spaces.end())
            return session.fail("no desktop " + std::to_string(*spaceID) + " on " + printable(display->name));
        outcome = runToEnd(system, DesktopManager::removeDesktop(system.platform(), space->id, space->name, *display,
                                                                 system.inventory()));
    }
    if (!outcome) return session.fail("Mission Control did not finish");
    if (const auto* added = std::get_if<DesktopManager::Added>(&*outcome)) {
        session.out() << "added " << printable(added->space.name) << " (id " << added->space.id << ", index "
                      << added->space.index << ") on " << printable(display->name) << "\n";
        return exitSuccess;
    }
    if (std::holds_alternative<DesktopManager::Removed>(*outcome)) {
        session.out() << "removed desktop " << *spaceID << " from " << printable(display->name) << "\n";
        return exitSuccess;
    }
    // Added and Removed are handled above; whatever remains is read as Failed and its sentence
    // printed.
    return session.fail(printable(std::get<DesktopManager::Failed>(*outcome).sentence));
}

} // namespace

// Each entry gives name, usage, summary and handler; the usage strings match the argument counts
// checked above.
std::vector<Command> desktopCommands() {
    return {
        {"send", "WINDOW INDEX", "carry a window to the desktop at INDEX on its display", sendWindow},
        {"desktops", "add DISPLAY_UUID | remove DISPLAY_UUID SPACE_ID",
         "add a desktop to a display, or remove one, through Mission Control", desktops},
    };
}

} // namespace qw::cli
