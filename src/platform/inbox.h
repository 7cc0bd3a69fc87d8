#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace qw {

using Callback = std::function<void()>;

// The main loop's queue of posted callbacks, first in first out. It is the one part of the loop
// other threads may touch, so every member is thread-safe. The loop shares it with its Replies,
// which may outlive the loop; once the loop closes it, late posts are dropped.
//
// Waiting goes through a self-pipe rather than a condition variable, so that one wait can also
// cover file descriptors the loop watches (a window server's connection, say).
class Inbox {
public:
    Inbox();
    ~Inbox();
    Inbox(const Inbox&) = delete;
    Inbox& operator=(const Inbox&) = delete;

    void post(Callback callback);
    // The oldest queued callback, or an empty one when none is queued.
    Callback take();
    // Drops what is queued and refuses later posts.
    void close();

    // A callback is queued or a reply is still owed.
    bool busy() const;
    // Blocks until a callback is queued, or returns at once when no reply is owed (then nothing
    // can arrive that the loop waits for). Also returns when one of `watched` becomes readable;
    // the readable ones are returned.
    std::vector<int> awaitPost(std::span<const int> watched = {});
    // Blocks until a callback is queued, one of `watched` is readable, or `until` has passed.
    std::vector<int> awaitPostUntil(std::chrono::steady_clock::time_point until, std::span<const int> watched = {});
    // Which of `watched` are readable right now, without waiting.
    static std::vector<int> readable(std::span<const int> watched);

    // Called after every post and every change to the replies owed, on whichever thread made it,
    // outside the inbox's lock: lets an outside event loop that drives the main loop wake up.
    void setWakeHook(Callback hook);

private:
    friend class Reply;
    void expectReply();
    void fulfilReply(Callback callback);
    void withdrawReply();

    // Waits for the self-pipe or a watched descriptor; an absent deadline waits without limit.
    std::vector<int> wait(std::optional<std::chrono::steady_clock::time_point> until, std::span<const int> watched);
    void signal(); // with the lock held
    void wake();   // without the lock

    mutable std::mutex mutex_;
    std::deque<Callback> queue_;
    int repliesOwed_ = 0;
    bool closed_ = false;
    bool signalled_ = false; // a byte sits in the pipe
    int pipe_[2] = {-1, -1};
    std::shared_ptr<const Callback> wakeHook_;
};

// Another thread's promise to post one callback back to the loop, such as a background scan
// handing over its result. While a Reply is outstanding the loop counts it as work: run() waits
// for it rather than returning, and world time stands still meanwhile, so background work takes no
// world time. Dropping a Reply without posting releases the loop. Get one from
// MainLoop::expectReply() on the loop's thread, then hand it to the other thread.
class Reply {
public:
    explicit Reply(std::shared_ptr<Inbox> inbox);
    Reply(Reply&& other) noexcept = default;
    Reply& operator=(Reply&& other) noexcept;
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    ~Reply();

    // Posts the answer; the Reply is spent afterwards.
    void post(Callback callback) &&;

private:
    std::shared_ptr<Inbox> inbox_;
};

} // namespace qw
