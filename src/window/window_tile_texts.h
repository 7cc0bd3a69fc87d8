#pragma once

#include "model/window_info.h"

#include <optional>
#include <string>

namespace qw {

// Why a window cannot be placed on the canvas; given only to windows that cannot be edited.
std::string lockReason(const WindowInfo& window);

// The tile's help text, one fact a line: the app and title, where the window is and its size, that
// it is on every desktop, and why it is locked.
std::string tileHelpText(const WindowInfo& window, const std::optional<std::string>& lockReason);

// The first line of the help text, which also names the tile to assistive technologies:
// "{appName}" or "{appName} — {title}".
std::string tileName(const WindowInfo& window);

} // namespace qw
