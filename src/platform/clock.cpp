#include "platform/clock.h"

#include "platform/inbox.h"

#include <algorithm>
#include <thread>

namespace qw {

Duration fromSeconds(double seconds)
{
    return std::chrono::round<Duration>(std::chrono::duration<double>(seconds));
}

double toSeconds(Duration d)
{
    return std::chrono::duration<double>(d).count();
}

std::vector<int> WorldClock::idleUntil(Duration deadline, Inbox& inbox, std::span<const int> watched)
{
    // Work on another thread takes no world time: while a reply is owed (or has just arrived) the
    // clock stands still and the loop waits for it in real time, so the reply lands at the same
    // world instant on every run.
    if (inbox.busy())
        return inbox.awaitPost(watched);
    // Input already waiting is taken before time moves on; none is waited for.
    if (std::vector<int> ready = Inbox::readable(watched); !ready.empty())
        return ready;
    now_ = std::max(now_, deadline);
    return {};
}

RealClock::RealClock() : RealClock(std::chrono::system_clock::now()) {}

RealClock::RealClock(WallTime wallStart) : Clock(wallStart), start_(std::chrono::steady_clock::now()) {}

Duration RealClock::now() const
{
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start_);
}

void RealClock::holdUp(Duration duration)
{
    if (duration > Duration::zero())
        std::this_thread::sleep_for(duration);
}

std::vector<int> RealClock::idleUntil(Duration deadline, Inbox& inbox, std::span<const int> watched)
{
    return inbox.awaitPostUntil(start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(deadline), watched);
}

} // namespace qw
