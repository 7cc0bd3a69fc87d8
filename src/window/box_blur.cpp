/*
 * Blurs a 32-bit pixel buffer in place by running three sliding box averages along every row and
 * then down every column. Each row or column is copied into a scratch line, blurred back and forth
 * between two lines, and copied back, so a pass never reads pixels it has already written. The
 * same two lines serve rows and columns.
 */
#include "window/box_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qw {

namespace {

// One box pass over `count` pixels `step` bytes apart, reading from `in` and writing to `out`.
void boxPass(const std::uint8_t* in, std::uint8_t* out, int count, int step, int r) {
    // Number of pixels averaged per output pixel, e.g. r = 2 gives 5.
    const int window = 2 * r + 1;
    for (int channel = 0; channel < 4; ++channel) {
        // Indices outside the run are clamped, so the first and last pixels repeat past the edges.
        const auto at = [&](int i) { return static_cast<int>(in[std::clamp(i, 0, count - 1) * step + channel]); };
        int sum = 0;
        for (int i = -r; i <= r; ++i) sum += at(i);
        for (int i = 0; i < count; ++i) {
            // Adding half the window rounds to the nearest value: with window 3 and sum 7, (7 + 1)
            // / 3 = 2.
            out[i * step + channel] = static_cast<std::uint8_t>((sum + window / 2) / window);
            // Slides the window one pixel: the pixel entering on the right is added and the one
            // leaving on the left is dropped, so each output costs two reads.
            sum += at(i + r + 1) - at(i - r);
        }
    }
}

} // namespace

void boxBlur(std::uint8_t* pixels, int width, int height, int stride, double radius) {
    // Three passes of a box of half-width r have a variance of r(r+1): pick r for (radius/2)².
    const double sigma = radius / 2;
    // Solves r(r+1) = sigma² for r: radius 4 gives sigma 2, (sqrt(17) − 1) / 2 ≈ 1.56, rounded to
    // 2. Radius 1 gives about 0.21, which rounds to 0 and leaves the picture untouched.
    const int r = static_cast<int>(std::lround((std::sqrt(1 + 4 * sigma * sigma) - 1) / 2));
    if (r < 1 || width <= 0 || height <= 0) return;

    // Sized for the longer side so the same buffers hold a whole row or a whole column.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(width, height)) * 4);
    std::vector<std::uint8_t> spare(line.size());
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        std::copy(row, row + width * 4, line.begin());
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(line.data(), spare.data(), width, 4, r);
            // The output becomes the next pass's input; after the third swap the result sits in
            // `line`.
            line.swap(spare);
        }
        std::copy(line.begin(), line.begin() + width * 4, row);
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            std::copy_n(pixels + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4, line.begin() + y * 4);
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(line.data(), spare.data(), height, 4, r);
            line.swap(spare);
        }
        for (int y = 0; y < height; ++y)
            std::copy_n(line.begin() + y * 4, 4, pixels + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
    }
}

} // namespace qw
