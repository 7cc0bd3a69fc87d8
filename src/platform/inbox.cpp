#include "platform/inbox.h"

#include <cassert>
#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace qw {

namespace {

void makeNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

int timeoutMilliseconds(std::optional<std::chrono::steady_clock::time_point> until)
{
    if (!until)
        return -1;
    const auto left = *until - std::chrono::steady_clock::now();
    if (left <= left.zero())
        return 0;
    // Rounded up, so the wait never ends just before the deadline and spins.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

} // namespace

Inbox::Inbox()
{
    [[maybe_unused]] const int made = ::pipe(pipe_);
    assert(made == 0 && "the inbox needs its wake-up pipe");
    makeNonBlocking(pipe_[0]);
    makeNonBlocking(pipe_[1]);
}

Inbox::~Inbox()
{
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void Inbox::post(Callback callback)
{
    assert(callback);
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        queue_.push_back(std::move(callback));
        signal();
    }
    wake();
}

Callback Inbox::take()
{
    std::lock_guard lock(mutex_);
    if (queue_.empty())
        return {};
    Callback next = std::move(queue_.front());
    queue_.pop_front();
    return next;
}

void Inbox::close()
{
    std::deque<Callback> dropped;
    std::lock_guard lock(mutex_);
    closed_ = true;
    // Destroyed after the lock is released, in case a callback's captures post on destruction.
    dropped.swap(queue_);
}

bool Inbox::busy() const
{
    std::lock_guard lock(mutex_);
    return !queue_.empty() || repliesOwed_ > 0;
}

std::vector<int> Inbox::awaitPost(std::span<const int> watched)
{
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (!queue_.empty() || repliesOwed_ == 0)
                return {};
        }
        std::vector<int> ready = wait(std::nullopt, watched);
        if (!ready.empty())
            return ready;
    }
}

std::vector<int> Inbox::awaitPostUntil(std::chrono::steady_clock::time_point until, std::span<const int> watched)
{
    {
        std::lock_guard lock(mutex_);
        if (!queue_.empty())
            return {};
    }
    return wait(until, watched);
}

std::vector<int> Inbox::readable(std::span<const int> watched)
{
    std::vector<pollfd> fds;
    fds.reserve(watched.size());
    for (const int fd : watched)
        fds.push_back({fd, POLLIN, 0});
    std::vector<int> ready;
    if (::poll(fds.data(), fds.size(), 0) > 0) {
        for (const pollfd& p : fds)
            if (p.revents != 0)
                ready.push_back(p.fd);
    }
    return ready;
}

std::vector<int> Inbox::wait(std::optional<std::chrono::steady_clock::time_point> until, std::span<const int> watched)
{
    std::vector<pollfd> fds;
    fds.reserve(watched.size() + 1);
    fds.push_back({pipe_[0], POLLIN, 0});
    for (const int fd : watched)
        fds.push_back({fd, POLLIN, 0});

    std::vector<int> ready;
    // An interrupted wait simply ends early; callers look again at what is due.
    if (::poll(fds.data(), fds.size(), timeoutMilliseconds(until)) <= 0)
        return ready;

    if (fds.front().revents != 0) {
        // Drained under the lock, so a post either lands before (and its byte is read here, its
        // callback already queued) or after (and finds the pipe empty and writes again).
        std::lock_guard lock(mutex_);
        char sink[64];
        while (::read(pipe_[0], sink, sizeof sink) > 0) {
        }
        signalled_ = false;
    }
    for (auto it = fds.begin() + 1; it != fds.end(); ++it)
        if (it->revents != 0)
            ready.push_back(it->fd);
    return ready;
}

void Inbox::signal()
{
    if (signalled_)
        return;
    const char byte = 1;
    // A full pipe cannot happen (one byte at most sits in it); an error leaves the flag clear so
    // the next post tries again.
    signalled_ = ::write(pipe_[1], &byte, 1) == 1;
}

void Inbox::wake()
{
    std::shared_ptr<const Callback> hook;
    {
        std::lock_guard lock(mutex_);
        hook = wakeHook_;
    }
    if (hook && *hook)
        (*hook)();
}

void Inbox::setWakeHook(Callback hook)
{
    std::lock_guard lock(mutex_);
    wakeHook_ = std::make_shared<const Callback>(std::move(hook));
}

void Inbox::expectReply()
{
    std::lock_guard lock(mutex_);
    ++repliesOwed_;
}

void Inbox::fulfilReply(Callback callback)
{
    assert(callback);
    {
        // Queued and no longer owed in one step, so the loop never sees neither and stops early.
        std::lock_guard lock(mutex_);
        --repliesOwed_;
        if (!closed_)
            queue_.push_back(std::move(callback));
        signal();
    }
    wake();
}

void Inbox::withdrawReply()
{
    {
        std::lock_guard lock(mutex_);
        --repliesOwed_;
        signal();
    }
    wake();
}

Reply::Reply(std::shared_ptr<Inbox> inbox) : inbox_(std::move(inbox))
{
    inbox_->expectReply();
}

Reply& Reply::operator=(Reply&& other) noexcept
{
    if (this != &other) {
        if (inbox_)
            inbox_->withdrawReply();
        inbox_ = std::move(other.inbox_);
    }
    return *this;
}

Reply::~Reply()
{
    if (inbox_)
        inbox_->withdrawReply();
}

void Reply::post(Callback callback) &&
{
    assert(inbox_ && "a Reply posts once");
    std::exchange(inbox_, nullptr)->fulfilReply(std::move(callback));
}

} // namespace qw
