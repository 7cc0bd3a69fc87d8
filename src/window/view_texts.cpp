/*
 * Formats values as whole points, truncated toward zero; a non-finite value prints as "0".
 */
#include "window/view_texts.h"

#include <cmath>
#include <cstdint>

namespace qw::viewTexts {

std::string whole(double value) {
    if (!std::isfinite(value)) return "0";
    return std::to_string(static_cast<std::int64_t>(value));
}

std::string size(Size s) { return whole(s.width) + "×" + whole(s.height); }

} // namespace qw::viewTexts
