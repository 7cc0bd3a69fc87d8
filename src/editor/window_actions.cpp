/*
 * Implements the canvas-side half of WindowActions: working out which desktop the canvas shows on
 * each display, gathering the selection, and making edits that go only to the LayoutEditor. The
 * shown desktop per display comes from the shared ShownSpaces map, which putOnShownDesktop also
 * prunes. The selection comes from the editor's ⌘-selection, or its single selection when that is
 * empty, matched against both real and planned windows. undoMove and untile take an editor
 * checkpoint before they change anything, and tiling then places every chosen window on the shown
 * desktop. bringToFront is the one action here that touches a real window.
 */
#include "editor/window_actions.h"

#include "editor/layout_editor.h"
#include "platform/workspace.h"
#include "restore/window_mover.h"
#include "system/inventory.h"

#include <algorithm>
#include <set>

namespace qw {

std::string desktopLabel(const SpaceInfo& space) {
    return space.nickname ? *space.nickname : space.name;
}

// ---- Desktop bookkeeping ---------------------------------------------------------------------------

SpaceID shownSpaceID(const ShownSpaces& shownSpace, const DisplayInfo& display) {
    // A display with no entry in the map falls back to its current desktop.
    const auto entry = shownSpace.find(display.uuid);
    return entry != shownSpace.end() ? entry->second : display.currentSpaceID;
}

SpaceID WindowActions::shownSpaceID(const DisplayInfo& display) const { return qw::shownSpaceID(*shownSpace_, display); }

void WindowActions::putOnShownDesktop(const std::vector<WindowID>& ids, const DisplayInfo& display) {
    SpaceID shown = shownSpaceID(display);
    const auto space = std::find_if(display.spaces.begin(), display.spaces.end(),
                                    [&](const SpaceInfo& s) { return s.id == shown; });
    // A recorded desktop that no longer exists on the display, or is full screen, is erased from
    // the shared map, so later lookups for this display also get the current desktop.
    if (space == display.spaces.end() || space->isFullscreen) {
        shown = display.currentSpaceID;
        shownSpace_->erase(display.uuid);
    }
    // No checkpoint: the edit that placed the windows made one.
    for (const WindowID id : ids) editor_->setDesktop(id, shown, display);
}

// ---- Lookups ---------------------------------------------------------------------------------------

std::vector<WindowInfo> WindowActions::selection() const {
    std::set<WindowID> ids = editor_->multiSelection();
    // With no ⌘-selection, the single selected window stands in; with neither, the result is empty
    // and no lists are scanned.
    if (ids.empty() && editor_->selected()) ids.insert(*editor_->selected());
    std::vector<WindowInfo> selected;
    if (ids.empty()) return selected;
    for (const WindowInfo& w : inventory_->windows())
        if (ids.contains(w.id)) selected.push_back(w);
    // Planned apps come after real windows; moving elements out is fine because the planned list
    // is a temporary that lives only for this loop.
    for (WindowInfo& w : editor_->plannedWindows(inventory_->displays()))
        if (ids.contains(w.id)) selected.push_back(std::move(w));
    return selected;
}

std::optional<DesktopTargets> WindowActions::desktopTargets(const WindowInfo& window) const {
    if (editor_->isPlanned(window.id) || !inventory_->isMovable(window) || window.spaceIDs.size() != 1)
        return std::nullopt;
    auto display = inventory_->displayContaining(window);
    if (!display) return std::nullopt;
    DesktopTargets targets{*display, {}};
    // The window's own desktop and full-screen desktops are left out; an empty list still yields
    // targets.
    for (const SpaceInfo& space : display->spaces)
        if (!space.isFullscreen && space.id != window.spaceIDs.front()) targets.spaces.push_back(space);
    return targets;
}

std::optional<std::string> WindowActions::fetchNote(const WindowInfo& window) const {
    // Planned apps, windows on no display, and apps that are not running give no note.
    if (editor_->isPlanned(window.id) || !inventory_->displayContaining(window)) return std::nullopt;
    const auto app = platform_.workspace.runningApplication(window.pid);
    if (app && app->isHidden) return "Its app is hidden. Apply shows it.";
    return std::nullopt;
}

// ---- Canvas-only actions ---------------------------------------------------------------------------

void WindowActions::remove(const WindowInfo& window) {
    const auto& multi = editor_->multiSelection();
    // If the clicked window belongs to the ⌘-selection, the whole set is removed, otherwise only
    // that window.
    editor_->remove(multi.contains(window.id) ? multi : std::set<WindowID>{window.id}, *inventory_);
}

void WindowActions::undoMove(const WindowInfo& window) {
    editor_->checkpoint();
    editor_->detach(window.id);
    // The pending frames are copied, this window's entry is dropped, and the whole map is set
    // back; both edits follow the one checkpoint.
    FrameMap pending = editor_->pending();
    pending.erase(window.id);
    editor_->setPending(std::move(pending));
}

void WindowActions::untile(const WindowInfo& window) {
    editor_->checkpoint();
    editor_->detach(window.id);
}

void WindowActions::tileSelection(TileAxis axis) {
    const std::set<WindowID> chosen = editor_->multiSelection();
    // When tiling reports no display, no desktop is assigned.
    const auto display = editor_->tileSelection(*inventory_, axis);
    // Every chosen window goes to the shown desktop, also those the tiling left out.
    if (display) putOnShownDesktop({chosen.begin(), chosen.end()}, *display);
}

void WindowActions::deselect() {
    // Clears both the single selection and the ⌘-selection.
    editor_->setSelected(std::nullopt);
    editor_->setMultiSelection({});
}

void WindowActions::bringToFront(const WindowInfo& window) {
    WindowMover::raise(platform_, window.pid, window.id);
}

} // namespace qw
