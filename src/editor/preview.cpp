// Saved layouts on the canvas: loading a plan, previewing it, saving the preview's edits, and
// restoring at once.
#include "editor/layout_editor.h"

#include "editor/texts.h"
#include "platform/accessibility.h"
#include "store/capture.h"
#include "store/layout_store.h"
#include "system/inventory.h"

#include <algorithm>

namespace qw {

namespace {

// Wraps a layout name in curly quotes for the headlines below.
std::string quoted(const std::string& name) { return "“" + name + "”"; }

} // namespace

RestorePlan LayoutEditor::load(const SavedLayout& layout, EditorSystem& system, bool openApps, bool desktops) {
    system.inventory.refresh();
    // Restorer::plan takes desktops before openApps, the reverse of this method's own parameter
    // order.
    RestorePlan restorePlan = Restorer::plan(layout, system.inventory, desktops, openApps, system.apps);
    // The plan replaces planned apps, tile groups, pending frames and desktops wholesale rather
    // than merging with what the canvas held.
    plannedApps_.set({});
    tileGroups_.set({});
    pending_.set(restorePlan.moves);
    desktops_.set(restorePlan.desktops);
    // plan() selects each app it adds and returns none, changing nothing, once planned ids run
    // out; a launch past that point gets no planned app.
    if (openApps)
        for (const auto& launch : restorePlan.launches)
            plan(PlannedApp{launch.app, launch.name, launch.bundleID}, launch.frame, launch.desktop);
    // Runs after the plan() calls so that neither the earlier canvas edits nor the added apps can
    // be undone.
    clearHistory();
    // Must come after plan(), which left the last planned app selected.
    selected_.set(std::nullopt);
    multiSelection_.set({});
    return restorePlan;
}

void LayoutEditor::stage(const SavedLayout& layout, EditorSystem& system) {
    const RestorePlan restorePlan = load(layout, system, true, true);
    previewing_.set(layout.id);
    // Stored only when none is held yet, so staging a second layout during a preview keeps the
    // mode from before the first one, which endPreview goes back to.
    if (!arrangingBeforePreview()) arrangingBeforePreview_.set(arranging());
    arranging_.set(true);
    // Placed means the plan's matched windows plus every planned app id.
    std::set<WindowID> staged = restorePlan.matched;
    for (const auto& [id, app] : plannedApps()) staged.insert(id);
    placed_.set(std::move(staged));
    // Taken after every property is set; previewEdited compares the canvas against this baseline.
    previewBaseline_.set(snapshot());

    // What the canvas cannot show stays in the layout when the preview is saved.
    unshownWindows_.clear();
    unshownDisplays_.clear();
    // represented holds indices into layout.windows. A display is kept only when some unshown
    // window names its uuid.
    for (std::size_t i = 0; i < layout.windows.size(); ++i)
        if (!restorePlan.represented.contains(i)) unshownWindows_.push_back(layout.windows[i]);
    for (const auto& display : layout.displays)
        if (std::any_of(unshownWindows_.begin(), unshownWindows_.end(),
                        [&](const SavedWindow& w) { return w.display == display.uuid; }))
            unshownDisplays_.push_back(display);

    std::vector<std::string> parts;
    if (!restorePlan.moves.empty()) parts.push_back(texts::counted(restorePlan.moves.size(), "window") + " to move");
    if (!restorePlan.launches.empty()) {
        std::vector<std::string> names;
        for (const auto& launch : restorePlan.launches) names.push_back(launch.name);
        parts.push_back(texts::joined(names) + " to open");
    }
    // Each part is present only when the plan has moves or launches; with neither, the headline
    // says everything is in place.
    const std::string headline =
        parts.empty() ? "Previewing " + quoted(layout.name) + ": everything is already in place"
                      : "Previewing " + quoted(layout.name) + ": " + texts::joined(parts) + ". Nothing has moved yet";
    std::vector<std::string> notes;
    // The in-place count is noted only when at least one window matched where it stands.
    if (restorePlan.inPlace >= 1) notes.push_back(std::to_string(restorePlan.inPlace) + " already in place");
    notes.insert(notes.end(), restorePlan.notes.begin(), restorePlan.notes.end());
    report_.set(Report{0, std::move(notes), headline, std::nullopt, false});
}

std::optional<std::string> LayoutEditor::savePreview(LayoutStore& store, EditorSystem& system) {
    if (!previewing()) return std::nullopt;
    // The layout may have been deleted while it was previewed; then nothing is captured.
    const auto layout = store.layout(*previewing());
    if (!layout) return std::nullopt;
    const CanvasContents canvas = canvasContents(system.inventory.displays());
    Capture::updateToCurrent(store, layout->id, system.inventory, &canvas, Capture::bundlePaths(system.platform.workspace));
    // Resetting the baseline after the capture makes previewEdited false until the next edit.
    previewBaseline_.set(snapshot());
    return layout->name;
}

void LayoutEditor::applySavingEdits(LayoutStore& store, EditorSystem& system,
                                    const std::optional<std::set<ProcessID>>& scope) {
    // Nothing is saved unless the preview differs from its baseline.
    const std::optional<std::string> saved = previewEdited() ? savePreview(store, system) : std::nullopt;
    ReportAdditions additions;
    if (saved) additions.leadingNotes.push_back("Saved the changes to " + quoted(*saved));
    // In Arrange mode the placed ids are the keep set, so everything else is hidden; otherwise
    // nothing is hidden.
    apply(system, arranging() ? std::optional(placed()) : std::nullopt, scope, std::move(additions));
}

void LayoutEditor::restore(const SavedLayout& layout, EditorSystem& system, std::optional<std::string> context,
                           bool openApps, bool hideOthers) {
    // Both refusals leave the canvas untouched and return before load, and their reports set the
    // last field to true.
    if (!system.platform.accessibility.isProcessTrusted()) {
        report_.set(Report{0,
                           {"Allow it in System Settings › Privacy & Security › Accessibility"},
                           "Quiltwright needs Accessibility permission to restore " + quoted(layout.name) +
                               ". Nothing was changed",
                           std::move(context), true});
        return;
    }
    if (hasUnsavedWork()) {
        report_.set(Report{0,
                           {"Save, Apply or Cancel what's on the canvas first"},
                           "Didn't restore " + quoted(layout.name) + ": the editor has unsaved changes",
                           std::move(context), true});
        return;
    }

    // Desktops change exactly when apps may be opened.
    const RestorePlan restorePlan = load(layout, system, openApps, openApps);
    // pending holds only the plan's moves; with none, apply is not called.
    if (pending().empty()) {
        report_.set(Report{0, restorePlan.notes, quoted(layout.name) + " is already in place", std::move(context), false});
        return;
    }
    std::optional<std::set<WindowID>> keep;
    if (hideOthers) {
        // Without hideOthers, keep stays empty and apply hides nothing.
        keep = restorePlan.matched;
        for (const auto& [id, app] : plannedApps()) keep->insert(id);
    }
    // The plan's notes go after apply's own, and the context reaches the final report as well.
    apply(system, keep, std::nullopt, ReportAdditions{{}, restorePlan.notes, std::move(context)});
}

} // namespace qw
