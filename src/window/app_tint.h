#pragma once

#include "model/window_info.h"
#include "window/canvas_paint.h"

#include <cstdint>
#include <string_view>

namespace qw {

// Each app's own tint, the same in every run: the hue comes from a hash of the app's key.
namespace AppTint {

inline constexpr double saturation = 0.55;
inline constexpr double brightness = 0.85;

// 64-bit FNV-1a over the bytes of the text.
std::uint64_t fnv1a(std::string_view text);
// From 0 (inclusive) to 1 (exclusive): the hash modulo 360, over 360.
double hue(std::string_view key);
// The tint of an app named by its bundle identifier, or its name when it has none.
Rgb of(std::string_view key);
Rgb of(const WindowInfo& window);
// Hue, saturation and brightness (each 0 to 1) in red, green and blue.
Rgb fromHSB(double hue, double saturation, double brightness);

} // namespace AppTint

} // namespace qw
