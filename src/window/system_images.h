#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace qw {

// The symbols the views name (the system's own image names, such as "lock.fill"), each mapped to
// an icon of a freedesktop icon theme, or drawn by the views themselves where no theme icon says
// the same thing. One table, shared by every view.
namespace SystemImages {

// Glyphs the views draw themselves.
enum class Drawn {
    none,
    moveArrows, // four arrows pointing out: the window is planned to move
    rectangle,  // one window on its own
    columns,    // windows side by side
    rows,       // windows stacked
    quilt,      // three rectangles pieced together: the app's own mark
};

struct Entry {
    std::string_view name;      // the system image's name
    std::string_view themeIcon; // the freedesktop icon name; empty when drawn
    Drawn drawn = Drawn::none;
};

// Every system image the views use.
std::span<const Entry> all();
// The entry of that name; none for a name the views do not use.
std::optional<Entry> find(std::string_view name);

} // namespace SystemImages

} // namespace qw
