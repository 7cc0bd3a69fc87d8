#pragma once

#include <cstdint>

namespace qw {

// Blurs 32-bit pixels (four 8-bit channels, in any order, premultiplied when there is alpha) in
// place with three box passes each way, close to a Gaussian of standard deviation `radius` / 2.
// Edges repeat the outermost pixels, so an opaque picture stays opaque. `stride` is in bytes.
void boxBlur(std::uint8_t* pixels, int width, int height, int stride, double radius);

} // namespace qw
