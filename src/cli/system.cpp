/*
 * Builds the command line's System by wiring the simulated Mac and its live picture in dependency
 * order, and answers which apps the restorer may launch.
 */
#include "cli/system.h"

#include "platform/clock.h"
#include "restore/app_launcher.h"

#include <memory>

namespace qw::cli {

// Members are built in declaration order: loop_ reads world.now before world is moved into mac_,
// and inventory_'s naming callback captures this to reach names_, which is already built.
System::System(sim::World world)
    : loop_(std::make_unique<WorldClock>(world.now)), mac_(std::move(world), loop_),
      skyLight_(mac_.platform().desktopFunctions, mac_.platform().workspace), names_(mac_.platform().defaults),
      inventory_(mac_.platform(), skyLight_,
                 [this](const SpaceInfo& space, std::string_view displayUUID) {
                     return names_.nickname(space, displayUUID);
                 }) {}

Restorer::Apps System::restorerApps() {
    // The simulated Mac's installed applications are its file system's app bundles.
    return AppLauncher::plannerApps(mac_.platform(),
                                    [this](const std::string& path) { return sim::installedApp(mac_.world(), path) != nullptr; });
}

} // namespace qw::cli
