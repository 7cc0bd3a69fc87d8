/*
 * Holds one fixed table that maps the system image names the views use to freedesktop theme icons,
 * or to a glyph the views draw themselves when the theme icon is empty. all() hands out the whole
 * table, and find() scans it by name.
 */
#include "window/system_images.h"

#include <algorithm>
#include <array>

namespace qw::SystemImages {

namespace {

// Icon names from the freedesktop naming specification where one fits, else the symbolic icons
// GNOME's Adwaita theme ships (Debian's adwaita-icon-theme).
constexpr std::array entries{
    Entry{"arrow.left.arrow.right.square", "media-playlist-shuffle-symbolic"},
    Entry{"arrow.up.and.down.and.arrow.left.and.right", "", Drawn::moveArrows},
    Entry{"arrow.up.forward.app", "system-run-symbolic"},
    Entry{"arrow.up.left.and.arrow.down.right", "view-fullscreen-symbolic"},
    Entry{"arrow.uturn.backward", "edit-undo-symbolic"},
    Entry{"bolt.fill", "thunderbolt-symbolic"},
    Entry{"checkmark.circle", "emblem-ok-symbolic"},
    Entry{"delete.left", "edit-clear-symbolic"},
    Entry{"exclamationmark.triangle", "dialog-warning-symbolic"},
    Entry{"eye", "view-reveal-symbolic"},
    Entry{"lock", "changes-prevent-symbolic"},
    Entry{"lock.fill", "changes-prevent-symbolic"},
    Entry{"lock.shield", "security-high-symbolic"},
    Entry{"macwindow", "application-x-executable-symbolic"},
    Entry{"minus", "list-remove-symbolic"},
    Entry{"pencil", "document-edit-symbolic"},
    Entry{"plus", "list-add-symbolic"},
    Entry{"plus.rectangle.on.rectangle", "tab-new-symbolic"},
    Entry{"rectangle", "", Drawn::rectangle},
    Entry{"rectangle.3.group", "", Drawn::quilt},
    Entry{"rectangle.split.1x2", "", Drawn::rows},
    Entry{"rectangle.split.3x1", "", Drawn::columns},
    Entry{"square.grid.3x3", "view-app-grid-symbolic"},
    Entry{"square.stack.3d.up", "view-paged-symbolic"},
    Entry{"xmark", "window-close-symbolic"},
    Entry{"xmark.circle", "process-stop-symbolic"},
    Entry{"xmark.circle.fill", "edit-clear-symbolic"},
    Entry{"xmark.square", "window-close-symbolic"},
};

} // namespace

// The span views the namespace-scope array directly, so it stays valid for the whole run of the
// program.
std::span<const Entry> all() { return entries; }

std::optional<Entry> find(std::string_view name) {
    // The match is exact and case-sensitive. Names in the table are distinct, so the first hit is
    // the only one: "lock" and "lock.fill" are separate entries, even though both map to
    // changes-prevent-symbolic.
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    // An unknown name gives none rather than an Entry with empty fields, so callers can tell a
    // missing symbol from a drawn one whose themeIcon is empty.
    if (it == entries.end()) return std::nullopt;
    // The returned Entry's string_views point into the static table, so they outlive this call.
    return *it;
}

} // namespace qw::SystemImages
