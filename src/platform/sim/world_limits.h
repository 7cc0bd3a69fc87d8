#pragma once

#include "model/rect.h"
#include "model/timestamp.h"

#include <algorithm>
#include <chrono>
#include <cmath>

// What a world file can hold. The reader refuses anything beyond these limits, so whatever lets
// values into a world (the simulated Mac itself, the command line's arguments) keeps within them,
// and every world written reads back.
namespace qw::sim::world_limits {

// Coordinates and lengths beyond this are refused: no display arrangement comes near it.
inline constexpr double maxCoordinate = 1'000'000;
// Dates outside these years are refused. The world's clocks count nanoseconds in 64 bits, which
// reach only from 1677 to 2262.
inline constexpr int minYear = 1900;
inline constexpr int maxYear = 2199;
// Timeline events come at most this many seconds after the world's `now`.
inline constexpr double maxEventTime = 10'000'000;

// The last whole second a world file can give as its `now`.
inline Timestamp latestDate() {
    using namespace std::chrono;
    return Timestamp{sys_days{year{maxYear + 1} / January / 1}} - seconds(1);
}

// How many seconds of world time may pass from `now` on: the timeline's reach, and no later than
// the last date a world file holds (a world written then must read back).
inline double maxWorldSeconds(std::chrono::system_clock::time_point now) {
    const double left = std::chrono::duration<double>(latestDate() - now).count();
    return std::clamp(std::floor(left), 0.0, maxEventTime);
}

// A frame moved into what a world file holds: its origin within ±maxCoordinate, its size at most
// maxCoordinate.
inline Rect withinWorld(const Rect& frame) {
    const auto coordinate = [](double v) { return std::clamp(v, -maxCoordinate, maxCoordinate); };
    const auto length = [](double v) { return std::clamp(v, 0.0, maxCoordinate); };
    return Rect(coordinate(frame.x()), coordinate(frame.y()), length(frame.width()), length(frame.height()));
}

} // namespace qw::sim::world_limits
