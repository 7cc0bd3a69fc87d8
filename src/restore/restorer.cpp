/*
 * Plans a restore without acting on it: saved displays are paired with connected ones, and each
 * saved window's frame is translated onto its partner display. Every pairing of a saved window
 * with an open window of the same app key is then scored, and pairs are taken greedily, best
 * first. A taken window gets a move, a desktop change, or counts as already in place, depending on
 * its reachability, its movability and the `desktops` flag. Saved windows left unpaired become
 * launches when `openApps` allows, or are sorted into kinds of missing. Everything lands in the
 * RestorePlan, together with readable notes.
 */
#include "restore/restorer.h"

#include "model/display_matcher.h"
#include "model/snapper.h"
#include "system/inventory.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace qw::Restorer {

namespace {

// Scores of a candidate pairing.
constexpr double sameTitleScore = 1000;
// The title weights outweigh everything else: a same title (1000) beats a similar title plus saved
// desktop plus showing (400 + 200 + 50). Distance costs 1 per 50 points of origin offset, and size
// costs 1 per 100 points of summed width and height difference.
constexpr double similarTitleScore = 400;
constexpr double savedDesktopScore = 200;
constexpr double showingScore = 50;
constexpr double distanceDivisor = 50;
constexpr double sizeDivisor = 100;
// How close a window must be to its target to need no move.
constexpr double inPlaceEdgeTolerance = 2;
// A frame counts as in place within 2 points at its origin and 10 points in each dimension; the
// far edges are not compared separately.
constexpr double inPlaceSizeTolerance = 10;

// A saved window that has a connected display, with where it should go there.
struct Placeable {
    // Points into the layout's windows, so the layout must outlive the placeables.
    const SavedWindow* saved;
    std::size_t position; // in the layout's windows
    Rect target;
    const DisplayInfo* dest;
    std::optional<SpaceInfo> desktop; // its saved desktop on dest
};

// What scoring needs to know of an open window, worked out once.
struct OpenWindow {
    const WindowInfo* window;
    // Points into inventory.displays(); null when no display holds the window.
    const DisplayInfo* holder; // the display with the largest share of it
    bool showing;              // on the ordinary desktop its display shows
};

// `placeable` indexes placeables, and `window` indexes both `open` and the inventory's windows,
// which run in step.
struct Candidate {
    double score;
    std::size_t placeable;
    std::size_t window;
};

// An empty saved title never scores. Containment counts either way, so "Report" against "Report —
// Edited" gives 400, while an empty open title gives 0.
double titleScore(const std::string& saved, const std::string& open) {
    if (!saved.empty() && saved == open) return sameTitleScore;
    if (!saved.empty() && !open.empty() &&
        (saved.find(open) != std::string::npos || open.find(saved) != std::string::npos))
        return similarTitleScore;
    return 0;
}

bool contains(const std::vector<SpaceID>& spaces, SpaceID id) {
    return std::find(spaces.begin(), spaces.end(), id) != spaces.end();
}

// Example: same title, on its saved desktop, showing, origin off by (30, 40) and size off by (20,
// 10). That gives 1000 + 200 + 50 − 50/50 − 30/100 = 1248.7. The desktop bonus needs the window on
// exactly one space, held by the destination display, on the saved desktop's id.
double score(const Placeable& p, const OpenWindow& open) {
    const WindowInfo& w = *open.window;
    double total = titleScore(p.saved->title, w.title);
    if (open.holder && open.holder->id == p.dest->id && w.spaceIDs.size() == 1 && p.desktop &&
        p.desktop->id == w.spaceIDs.front())
        total += savedDesktopScore;
    if (open.showing) total += showingScore;
    total -= std::hypot(w.frame.minX() - p.target.minX(), w.frame.minY() - p.target.minY()) / distanceDivisor;
    total -= (std::abs(w.frame.width() - p.target.width()) + std::abs(w.frame.height() - p.target.height())) / sizeDivisor;
    return total;
}

bool isInPlace(const Rect& frame, const Rect& target) {
    return std::abs(frame.minX() - target.minX()) <= inPlaceEdgeTolerance &&
           std::abs(frame.minY() - target.minY()) <= inPlaceEdgeTolerance &&
           std::abs(frame.width() - target.width()) <= inPlaceSizeTolerance &&
           std::abs(frame.height() - target.height()) <= inPlaceSizeTolerance;
}

// The holding display among `displays` (the Inventory's), by pointer.
const DisplayInfo* holderOf(const Inventory& inventory, const WindowInfo& window) {
    // The display is looked up again by id so that the pointer refers into inventory.displays()
    // and can be compared by identity. The result is null when nothing contains the window or the
    // id is not listed.
    const auto display = inventory.displayContaining(window);
    if (!display) return nullptr;
    for (const auto& d : inventory.displays())
        if (d.id == display->id) return &d;
    return nullptr;
}

} // namespace

RestorePlan plan(const SavedLayout& layout, const Inventory& inventory, bool desktops, bool openApps,
                 const Apps& apps) {
    RestorePlan plan;
    const auto& displays = inventory.displays();
    const auto& windows = inventory.windows();

    // Step 1: pair saved displays with connected ones.
    const auto partners = DisplayMatcher::map(layout.displays, displays);
    // When two saved displays share a UUID, emplace keeps the first one.
    std::unordered_map<std::string, const SavedDisplay*> savedByUUID;
    for (const auto& display : layout.displays) savedByUUID.emplace(display.uuid, &display); // the first counts
    // A partner counts only when a connected display matches it on both id and UUID; the result
    // points into `displays`.
    const auto connected = [&](const DisplayInfo& partner) -> const DisplayInfo* {
        for (const auto& d : displays)
            if (d.id == partner.id && d.uuid == partner.uuid) return &d;
        return nullptr;
    };

    // Step 2: targets.
    const Snapper snapper{displays, {}};
    std::vector<Placeable> placeables;
    // A saved window whose display UUID is absent from the layout is tallied under "a display".
    // One whose display has no connected partner, or whose frame does not translate, is tallied
    // under that display's name.
    std::map<std::string, int> unconnected; // by display name, sorted for the notes
    for (std::size_t position = 0; position < layout.windows.size(); ++position) {
        const SavedWindow& saved = layout.windows[position];
        const auto savedDisplay = savedByUUID.find(saved.display);
        if (savedDisplay == savedByUUID.end()) {
            ++unconnected["a display"];
            continue;
        }
        const auto partner = partners.find(saved.display);
        const DisplayInfo* dest = partner != partners.end() ? connected(partner->second) : nullptr;
        const auto translated = dest ? translate(saved.frame, *savedDisplay->second, *dest) : std::nullopt;
        if (!translated) {
            ++unconnected[savedDisplay->second->name];
            continue;
        }
        // `position` is the index in layout.windows, which is what plan.represented records.
        placeables.push_back({&saved, position, snapper.keepReachable(*translated), dest, savedDesktop(saved, *dest)});
    }

    // Step 3: candidates, grouped by app key in front-to-back order.
    std::vector<OpenWindow> open;
    open.reserve(windows.size());
    std::unordered_map<std::string, std::vector<std::size_t>> byApp;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto& window = windows[i];
        const auto* holder = holderOf(inventory, window);
        const auto current = holder ? holder->currentSpace() : std::nullopt;
        // Showing needs a holding display whose current space is not full screen and is among the
        // window's spaces.
        const bool showing = current && !current->isFullscreen && contains(window.spaceIDs, current->id);
        open.push_back({&window, holder, showing});
        // Indices are appended in inventory order, so each app's group, and each placeable's run
        // of candidates, follows the front-to-back order.
        byApp[window.appKey()].push_back(i);
    }
    const auto launchedKey = [&](const SavedWindow& saved) -> std::optional<std::string> {
        if (!saved.appPath || !apps.launchedAppKey) return std::nullopt;
        return apps.launchedAppKey(*saved.appPath);
    };
    // The key whose windows stand for a saved window's: a launcher's app's, else its own.
    const auto lookupKey = [&](const SavedWindow& saved) { return launchedKey(saved).value_or(saved.appKey()); };
    std::vector<Candidate> candidates;
    for (std::size_t p = 0; p < placeables.size(); ++p) {
        const auto& saved = *placeables[p].saved;
        const auto group = byApp.find(lookupKey(saved));
        if (group == byApp.end()) continue;
        // Each placeable gets one candidate per open window of its key, so the count is the
        // product of the group sizes.
        for (const std::size_t w : group->second) candidates.push_back({score(placeables[p], open[w]), p, w});
    }

    // Step 4: greedy assignment, best first; equal scores keep their order of creation.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    // After the stable sort, tied scores fall to the earlier saved window first, then to the
    // front-most open window.
    std::vector<bool> placeableTaken(placeables.size(), false);
    std::vector<bool> windowTaken(windows.size(), false);
    std::vector<std::string> leftAlone;
    std::vector<std::string> placedOnShowing;
    for (const auto& candidate : candidates) {
        // Each placeable and each window is taken at most once; a candidate whose either side is
        // already taken is passed over.
        if (placeableTaken[candidate.placeable] || windowTaken[candidate.window]) continue;
        placeableTaken[candidate.placeable] = true;
        windowTaken[candidate.window] = true;
        const Placeable& p = placeables[candidate.placeable];
        const WindowInfo& w = *open[candidate.window].window;

        const bool inPlace = isInPlace(w.frame, p.target);
        // Hidden means the saved window has a saved desktop and the destination display is
        // currently showing a different one.
        const bool savedDesktopHidden = p.desktop && p.desktop->id != p.dest->currentSpaceID;
        const bool desktopMove = desktops && p.saved->keepsDesktop.value_or(false) && savedDesktopHidden;

        // For a reachable window with a desktop move, the desktop entry comes with a move that
        // keeps the present frame when it is already in place. Otherwise it counts as in place or
        // is moved to its target, and it is noted when its saved desktop is hidden.
        if (inventory.isReachable(w)) {
            plan.matched.insert(w.id);
            plan.represented.insert(p.position);
            if (desktopMove) {
                plan.desktops[w.id] = p.desktop->id;
                plan.moves[w.id] = inPlace ? w.frame : p.target;
            } else {
                if (inPlace)
                    ++plan.inPlace;
                else
                    plan.moves[w.id] = p.target;
                if (savedDesktopHidden) placedOnShowing.push_back(w.appName);
            }
        } else if (desktops && inventory.isMovable(w)) {
            plan.matched.insert(w.id);
            plan.represented.insert(p.position);
            // Already in place on its saved desktop, which is not showing: nothing to do. Out of
            // place, it keeps its desktop entry, so that it is moved there and left there rather
            // than brought to the desktop showing.
            const bool onSavedDesktop = desktopMove && w.spaceIDs.size() == 1 && w.spaceIDs.front() == p.desktop->id;
            if (onSavedDesktop && inPlace) {
                ++plan.inPlace;
            } else {
                if (desktopMove) plan.desktops[w.id] = p.desktop->id;
                plan.moves[w.id] = p.target;
            }
        } else {
            // A window left alone still stays taken, so its saved window is neither launched nor
            // reported missing.
            leftAlone.push_back(w.appName);
        }
    }

    // Step 5: launches.
    std::unordered_set<std::string> running;
    // Only listed windows count, so an app whose windows are not listed reads as not running.
    for (const auto& window : windows) running.insert(window.appKey());
    std::unordered_set<std::string> launched;
    for (std::size_t i = 0; i < placeables.size() && openApps; ++i) {
        if (placeableTaken[i]) continue;
        const Placeable& p = placeables[i];
        const SavedWindow& saved = *p.saved;
        const std::string& key = saved.appKey();
        // A running app is launched again only for a saved window that came from a known launcher;
        // its launcher path is what gets opened.
        if (!launchedKey(saved) && running.contains(key)) continue;
        // There is at most one launch per app key. Later unpaired windows of that key are skipped
        // here and again when missing windows are sorted below.
        if (launched.contains(key)) continue;
        // A launch needs a saved path and an `exists` callback that confirms it.
        if (!saved.appPath || !apps.exists || !apps.exists(*saved.appPath)) continue;
        RestorePlan::Launch launch{*saved.appPath, saved.appName, saved.bundleID, p.target, std::nullopt};
        // A launch is sent to the saved desktop under the same conditions as desktopMove above.
        if (desktops && saved.keepsDesktop.value_or(false) && p.desktop && p.desktop->id != p.dest->currentSpaceID)
            launch.desktop = p.desktop->id;
        plan.launches.push_back(std::move(launch));
        plan.represented.insert(p.position);
        launched.insert(key);
    }

    // Step 6: what stays missing. The windows of a hidden app are not listed, so its app looks
    // as if it were not running; it is left as it is.
    std::vector<std::string> hiddenApps;
    std::vector<std::string> notRunning;
    std::vector<std::string> noLongerOpen;
    // An unpaired window whose app is running counts as no longer open. Otherwise it counts as
    // hidden if runsHidden says so, else as not running.
    for (std::size_t i = 0; i < placeables.size(); ++i) {
        if (placeableTaken[i]) continue;
        const SavedWindow& saved = *placeables[i].saved;
        if (launched.contains(saved.appKey())) continue;
        if (running.contains(lookupKey(saved)))
            noLongerOpen.push_back(saved.appName);
        else if (apps.runsHidden && apps.runsHidden(saved))
            hiddenApps.push_back(saved.appName);
        else
            notRunning.push_back(saved.appName);
    }

    if (!leftAlone.empty())
        plan.notes.push_back(count(leftAlone) + " on another desktop or full screen, left where " +
                             (leftAlone.size() == 1 ? "it is" : "they are") + " (" + names(leftAlone, true) + ")");
    if (!placedOnShowing.empty())
        plan.notes.push_back(count(placedOnShowing) + " saved on a different desktop, placed on the one showing (" +
                             names(placedOnShowing, true) + ")");
    if (!hiddenApps.empty()) {
        // The wording hinges on distinct names: two windows of one hidden app read "of a hidden
        // app".
        const bool oneApp = std::set<std::string>(hiddenApps.begin(), hiddenApps.end()).size() == 1;
        plan.notes.push_back(count(hiddenApps) + " of " + (oneApp ? "a hidden app" : "hidden apps") + ", left where " +
                             (hiddenApps.size() == 1 ? "it is" : "they are") + " (" + names(hiddenApps, true) + ")");
    }
    if (!notRunning.empty()) plan.notes.push_back("Not running: " + names(notRunning, false));
    if (!noLongerOpen.empty())
        plan.notes.push_back(count(noLongerOpen) + " no longer open (" + names(noLongerOpen, true) + ")");
    // `unconnected` is an ordered map, so these notes follow display-name order; a tally of 1
    // reads "1 window was on …".
    for (const auto& [name, tally] : unconnected)
        plan.notes.push_back((tally == 1 ? std::string("1 window was") : std::to_string(tally) + " windows were") +
                             " on " + name + ", which isn't connected");
    return plan;
}

} // namespace qw::Restorer
