#pragma once

#include "editor/planned_app.h"

#include <QIcon>

namespace qw {

// The icon of an app that is to be opened, as the desktop's icon theme has it: by the app's
// identifier, else its name, else the theme's generic application icon.
QIcon appIcon(const PlannedApp& app);

} // namespace qw
