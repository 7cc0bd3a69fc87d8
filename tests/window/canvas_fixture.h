#pragma once

#include "editor/layout_editor.h"
#include "restore/live_world.h"
#include "window/canvas_sources.h"

#include <gtest/gtest.h>

#include <string_view>

namespace qw::testing {

// Two displays side by side, of different heights: "Left" (the main one, a 25-point menu bar) with
// two desktops (the second nicknamed "Mail") and a full-screen Player, and "Right", taller,
// reaching 300 points above it, without a menu bar. Window 2 hangs off Left's left and bottom
// edges; window 4 is on both of Left's desktops.
inline constexpr std::string_view canvasWorld = R"({
  "displays": [
    {"id": 1, "uuid": "L", "name": "Left", "main": true, "frame": [[0, 0], [1440, 900]],
     "spaces": [{"id": 11}, {"id": 12, "uuid": "S12"}, {"id": 13, "fullscreen": true, "pid": 200}], "currentSpace": 11},
    {"id": 2, "uuid": "R", "name": "Right", "frame": [[1440, -300], [1920, 1200]],
     "visibleFrame": [[1440, -300], [1920, 1200]], "spaces": [{"id": 21}], "currentSpace": 21}
  ],
  "apps": [
    {"name": "Editor", "bundleID": "com.example.editor", "path": "/Applications/Editor.app", "running": true, "pid": 100},
    {"name": "Player", "path": "/Applications/Player.app", "running": true, "pid": 200},
    {"name": "Notes", "bundleID": "com.example.notes", "path": "/Applications/Notes.app", "running": true, "pid": 300},
    {"name": "Calendar", "bundleID": "com.example.calendar", "path": "/Applications/Calendar.app"}
  ],
  "windows": [
    {"id": 1, "pid": 100, "title": "Doc", "frame": [[100, 100], [800, 600]], "spaces": [11]},
    {"id": 2, "pid": 100, "title": "Half off", "frame": [[-200, 700], [400, 400]], "spaces": [11]},
    {"id": 3, "pid": 300, "title": "", "frame": [[1500, 0], [600, 400]], "spaces": [21]},
    {"id": 4, "pid": 100, "title": "Everywhere", "frame": [[200, 200], [300, 300]], "spaces": [11, 12]},
    {"id": 5, "pid": 100, "title": "Other desktop", "frame": [[300, 300], [500, 400]], "spaces": [12]},
    {"id": 6, "pid": 200, "title": "Movie", "frame": [[0, 0], [1440, 900]], "spaces": [13]}
  ],
  "defaults": {"desktopNames": {"S12": "Mail"}}
})";

// The world above (or another) with an editor and the desktops the canvas shows.
class CanvasFixture {
public:
    explicit CanvasFixture(std::string_view json = canvasWorld) : live(json) {}

    CanvasSources sources() const { return CanvasSources{live.inventory, editor, shownSpace}; }
    WindowInfo window(WindowID id) const {
        const auto w = live.inventory.window(id);
        EXPECT_TRUE(w) << "window " << id << " is not listed";
        return w.value_or(WindowInfo{});
    }
    const DisplayInfo& display(std::size_t index) const { return live.inventory.displays().at(index); }
    // Plans an app (Calendar) at the frame, as dropping it from the sidebar does.
    WindowID plan(const Rect& frame) {
        return *editor.plan(PlannedApp{"/Applications/Calendar.app", "Calendar", "com.example.calendar"}, frame, std::nullopt);
    }

    LiveWorld live;
    LayoutEditor editor;
    ShownSpaces shownSpace;
};

} // namespace qw::testing
