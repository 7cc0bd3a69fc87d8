// Driving the main loop from outside (a toolkit's event loop) and watching file descriptors.
#include "platform/main_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace qw {
namespace {

using namespace std::chrono_literals;

// A pipe whose read end the loop watches; the callback drains it as a connection's reader would.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe()
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void write(char c) const { ASSERT_EQ(::write(fds[1], &c, 1), 1); }
    std::string drain() const
    {
        char buffer[16];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string{};
    }
};

TEST(LoopDriving, RunReadyRunsPostsAndDueTimersOnlyAndNeverIdles)
{
    MainLoop loop{std::make_unique<WorldClock>(WallTime{})};
    std::vector<std::string> ran;
    loop.post([&] { ran.push_back("post"); });
    loop.after(0s, [&] { ran.push_back("due"); });
    loop.after(5s, [&] { ran.push_back("later"); });

    loop.runReady();

    EXPECT_EQ(ran, (std::vector<std::string>{"post", "due"}));
    EXPECT_EQ(loop.now(), 0s); // world time did not jump to the later timer
    EXPECT_EQ(loop.nextTimerDue(), 5s);
}

TEST(LoopDriving, TheDriverIsWokenByPostsFromAnyThreadAndByNewTimersAndWatches)
{
    MainLoop loop{std::make_unique<WorldClock>(WallTime{})};
    std::atomic<int> wakes = 0;
    loop.setWakeHandler([&] { ++wakes; });

    std::thread([&] { loop.post([] {}); }).join();
    EXPECT_EQ(wakes, 1);
    loop.after(1s, [] {});
    EXPECT_EQ(wakes, 2);
    Pipe pipe;
    const WatchId watch = loop.watchReadable(pipe.fds[0], [] {});
    EXPECT_EQ(wakes, 3);
    EXPECT_EQ(loop.watchedDescriptors(), std::vector<int>{pipe.fds[0]});
    EXPECT_TRUE(loop.unwatch(watch));
    EXPECT_FALSE(loop.unwatch(watch));
    EXPECT_EQ(wakes, 4);
    EXPECT_TRUE(loop.watchedDescriptors().empty());
}

TEST(LoopDriving, AReadableDescriptorRunsItsWatchersUntilTheWatchEnds)
{
    MainLoop loop{std::make_unique<WorldClock>(WallTime{})};
    Pipe pipe;
    std::string read;
    WatchId watch;
    watch = loop.watchReadable(pipe.fds[0], [&] {
        read += pipe.drain();
        if (read.size() >= 2)
            loop.unwatch(watch);
    });

    pipe.write('a');
    loop.descriptorReadable(pipe.fds[0]);
    loop.runReady();
    pipe.write('b');
    loop.descriptorReadable(pipe.fds[0]);
    loop.descriptorReadable(pipe.fds[0]); // the second finds the watch ended by the first
    loop.runReady();

    EXPECT_EQ(read, "ab");
}

TEST(LoopDriving, WorldTimeTakesWaitingInputBeforeItMovesOn)
{
    MainLoop loop{std::make_unique<WorldClock>(WallTime{})};
    Pipe pipe;
    std::vector<std::string> ran;
    loop.watchReadable(pipe.fds[0], [&] { ran.push_back("input:" + pipe.drain()); });
    loop.after(3s, [&] { ran.push_back("timer"); });
    pipe.write('x');

    loop.run();

    EXPECT_EQ(ran, (std::vector<std::string>{"input:x", "timer"}));
}

// A real wait: the loop sleeps towards a far timer and is woken by input on the watched pipe.
TEST(LoopDriving, RealTimeWaitEndsWhenAWatchedDescriptorHasInput)
{
    MainLoop loop{std::make_unique<RealClock>()};
    Pipe pipe;
    const TimerId far = loop.after(1h, [] {});
    loop.watchReadable(pipe.fds[0], [&] {
        pipe.drain();
        loop.cancel(far);
    });
    std::thread writer([&] { pipe.write('!'); });

    loop.run(); // would hang for an hour if the input did not wake the loop
    writer.join();

    EXPECT_LT(loop.now(), 1h);
}

} // namespace
} // namespace qw
