#pragma once

#include "editor/layout_editor.h"
#include "platform/sim/simulated_mac.h"
#include "restore/auto_restorer.h"
#include "restore/live_editor_system.h"
#include "restore/live_world.h"
#include "store/layout_store.h"
#include "support/temp_folder.h"
#include "system/permissions.h"
#include "window/qt/canvas_view.h"
#include "window/view_environment.h"
#include "window/window_previews.h"

#include <QApplication>

#include <memory>
#include <string>
#include <string_view>

namespace qw::testing {

// A simulated Mac with every long-lived object the app makes, and a canvas over them.
class CanvasWorld {
public:
    explicit CanvasWorld(std::string_view json) : live(json) {}
    // The built-in demo world.
    static std::string demo() { return sim::writeWorld(sim::demoWorld()); }

    // Takes the windows' pictures as the editor window does when it opens.
    void takePictures() {
        const TaskHandle<void> done = live.world.loop().spawn(previews.refresh(live.inventory.windows()));
        live.world.loop().runUntil([&] { return done.isDone(); });
    }
    // Lets the canvas follow what changed (its header rows follow after the other events).
    static void settle() { QApplication::processEvents(); }

    LiveWorld live;
    platform::Platform platform = live.world.platform();
    test_support::TempFolder folder;
    LayoutEditor editor;
    LayoutStore store{folder / "layouts.json"};
    AutoRestorer autoRestorer{editorSystem(live), store, editor, false};
    Permissions permissions{platform};
    WindowPreviews previews{platform};
    ViewEnvironment env{platform, live.inventory, editor, store, autoRestorer, permissions, previews};
};

} // namespace qw::testing
