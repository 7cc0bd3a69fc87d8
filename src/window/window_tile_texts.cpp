/*
 * Builds a tile's help and accessibility texts from its WindowInfo; the help text starts with the
 * tile's name and adds one line per fact.
 */
#include "window/window_tile_texts.h"

#include "window/view_texts.h"

namespace qw {

std::string lockReason(const WindowInfo& window) {
    return window.appName + " is full screen. Exit full screen to place it in a layout.";
}

std::string tileName(const WindowInfo& window) {
    return window.title.empty() ? window.appName : window.appName + " — " + window.title;
}

std::string tileHelpText(const WindowInfo& window, const std::optional<std::string>& lock) {
    const Rect& f = window.frame;
    std::string text = tileName(window);
    // The position and size come from the window's own frame, not any pending one: "100, 100
    // 800×600".
    text += "\n" + viewTexts::whole(f.x()) + ", " + viewTexts::whole(f.y()) + "   " + viewTexts::size(f.size);
    // More than one space id is taken to mean the window is on every desktop.
    if (window.spaceIDs.size() > 1) text += "\nOn all desktops";
    if (lock) text += "\n" + *lock;
    return text;
}

} // namespace qw
