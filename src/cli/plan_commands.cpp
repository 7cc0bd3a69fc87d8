/*
 * Implements plan, which reports what restoring a saved layout would do without moving any window.
 * planLayout parses its flags, finds the layout in the session's store and asks Restorer::plan for
 * a RestorePlan against the system's inventory. It then renders the plan either as JSON through
 * planJson or as text through printPlan. No timeline is started and no refresh is made, so the
 * plan uses the inventory as the system currently holds it.
 */
#include "cli/plan_commands.h"

#include "cli/layout_argument.h"
#include "cli/run.h"
#include "cli/session.h"
#include "cli/text.h"
#include "model/saved_layout_json.h"
#include "restore/restorer.h"

#include <nlohmann/json.hpp>

#include <string>

namespace qw::cli {

namespace {

// Window ids become string keys, because JSON object keys are strings: window 42 appears as "42".
// The optional bundleID and desktop are left out when unset instead of being written as null.
nlohmann::json planJson(const RestorePlan& plan) {
    nlohmann::json moves = nlohmann::json::object();
    for (const auto& [id, frame] : plan.moves) moves[std::to_string(id)] = toJson(frame);
    nlohmann::json desktops = nlohmann::json::object();
    for (const auto& [id, space] : plan.desktops) desktops[std::to_string(id)] = space;
    nlohmann::json launches = nlohmann::json::array();
    for (const auto& launch : plan.launches) {
        nlohmann::json item = {{"app", launch.app}, {"name", launch.name}, {"frame", toJson(launch.frame)}};
        if (launch.bundleID) item["bundleID"] = *launch.bundleID;
        if (launch.desktop) item["desktop"] = *launch.desktop;
        launches.push_back(std::move(item));
    }
    return {{"moves", moves},
            {"inPlace", plan.inPlace},
            {"notes", plan.notes},
            {"matched", plan.matched},
            {"launches", launches},
            {"desktops", desktops}};
}

// A header line of counts comes first, then one line for each move, desktop change, launch and
// note, in that order.
void printPlan(std::ostream& out, const SavedLayout& layout, const RestorePlan& plan) {
    out << "Plan for " << quote(layout.name) << ": " << count(plan.moves.size(), "move") << ", " << plan.inPlace
        << " in place, " << count(plan.desktops.size(), "desktop change") << ", "
        << count(plan.launches.size(), "app") << " to open\n";
    for (const auto& [id, frame] : plan.moves) out << "move " << id << " to " << frameText(frame) << "\n";
    for (const auto& [id, space] : plan.desktops) out << "carry " << id << " to desktop " << space << "\n";
    for (const auto& launch : plan.launches) {
        out << "open " << printable(launch.name) << " (" << printable(launch.app) << ") at " << frameText(launch.frame);
        if (launch.desktop) out << " on desktop " << *launch.desktop;
        out << "\n";
    }
    for (const auto& note : plan.notes) out << "- " << printable(note) << "\n";
}

int planLayout(Session& session, const std::vector<std::string>& args) {
    std::optional<std::string> argument;
    bool json = false;
    bool desktops = true;
    for (const auto& arg : args) {
        // Each flag is taken once, so a repeated flag falls through to the error. Any word
        // starting with "--" (even "--" alone) is an error instead of becoming LAYOUT, as is a
        // second positional word; "-" can still be a layout name.
        if (arg == "--json" && !json)
            json = true;
        else if (arg == "--no-desktops" && desktops)
            desktops = false;
        else if (!argument && !(arg.size() > 1 && arg.starts_with("--")))
            argument = arg;
        else
            return session.usageError("plan", "unexpected argument " + quote(arg));
    }
    if (!argument) return session.usageError("plan", "expected LAYOUT");
    const auto layout = findLayout(session.store(), *argument);
    if (!layout) return session.fail(layout.message());

    System& system = session.system();
    const auto plan = Restorer::plan(*layout, system.inventory(), desktops, true, system.restorerApps());
    // The replace error handler makes dump substitute invalid UTF-8 in names instead of throwing;
    // the output is indented by two spaces.
    if (json)
        session.out() << planJson(plan).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    else
        printPlan(session.out(), *layout, plan);
    return exitSuccess;
}

} // namespace

std::vector<Command> planCommands() {
    return {
        {"plan", "LAYOUT [--json] [--no-desktops]", "what restoring a layout would do, touching no window", &planLayout},
    };
}

} // namespace qw::cli
