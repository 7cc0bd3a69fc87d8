#pragma once

#include <QIcon>

#include <string_view>

namespace qw {

// The icon of a system image (see SystemImages): the freedesktop theme's icon, or the glyph drawn
// here where the table says so. A null icon for a name the table does not know.
QIcon systemIcon(std::string_view name);

// Lets Qt find the freedesktop icon themes where the platform integration does not say where they
// are (the offscreen and minimal platforms), and falls back to Adwaita when the desktop names no
// theme. systemIcon calls it; idempotent.
void useFreedesktopIcons();

} // namespace qw
