#pragma once

#include "model/rect.h"

#include <string>

namespace qw::viewTexts {

// A coordinate in whole points, cut toward zero: "-458".
std::string whole(double value);
// "{width}×{height}" in whole points: "1512×982".
std::string size(Size size);

} // namespace qw::viewTexts
