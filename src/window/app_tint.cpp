/*
 * Gives each app key a steady colour: the key's 64-bit FNV-1a hash, modulo 360, picks a
 * whole-degree hue. That hue becomes RGB through fromHSB with the fixed saturation and brightness,
 * so a key always maps to the same colour.
 */
#include "window/app_tint.h"

#include <cmath>

namespace qw::AppTint {

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const char c : text) {
        // Each byte is cast to uint8 first so that a negative char does not sign-extend into the
        // hash.
        h ^= static_cast<std::uint8_t>(c);
        h *= 0x100000001B3ULL;
    }
    return h;
}

// The hue falls in [0, 359/360] in steps of one degree.
double hue(std::string_view key) { return static_cast<double>(fnv1a(key) % 360) / 360.0; }

Rgb of(std::string_view key) { return fromHSB(hue(key), saturation, brightness); }

Rgb of(const WindowInfo& window) { return of(window.appKey()); }

Rgb fromHSB(double hue, double saturation, double brightness) {
    // Hue is wrapped into [0, 1) and scaled to six sectors. For example, hue 0.5 gives h = 3,
    // sector 3 and f = 0, which yields (p, v, v).
    const double h = (hue - std::floor(hue)) * 6;
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double v = brightness;
    const double p = v * (1 - saturation);
    const double q = v * (1 - saturation * f);
    const double t = v * (1 - saturation * (1 - f));
    switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

} // namespace qw::AppTint
