#pragma once

#include "model/snapper.h"
#include "model/window_info.h"
#include "window/canvas_sources.h"

#include <vector>

namespace qw {

// Which windows the canvas draws, bottom first: the listed windows and the planned apps on the
// desktop picked for their display, the window furthest back first, the front one last and the
// editor's selected window on top of all.
std::vector<WindowInfo> drawOrder(const CanvasSources& sources);

// Whether the canvas draws the window (a listed one or a planned app). In Arrange mode only the
// layout's windows are drawn; otherwise every window, at its planned place when it has one. Either
// way a display shows the windows of the desktop picked for it. `snapper` is over the displays.
bool isDrawn(const WindowInfo& window, const CanvasSources& sources, const Snapper& snapper);

} // namespace qw
