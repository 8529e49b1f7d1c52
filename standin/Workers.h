#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace mirel::standin {

/// Runs jobs on up to `most` threads at once, each started for work and ended as soon as none is waiting.
///
/// A thread keeps the small blocks that it freed for its own reuse until it ends, some 40 KB each: a pool of
/// threads that waited for work held that for every thread that had ever served, in a process whose game
/// measures its memory. Starting a thread costs some tens of microseconds, beside a request's milliseconds.
/// Safe from several threads at once.
class Workers {
public:
    explicit Workers(std::size_t most) : _most(most) {}
    ~Workers() { finish(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    /// Runs `job` on a thread of its own, or on one that ends another first once `most` are at work.
    void add(std::function<void()> job);
    /// Waits for every job added, queued ones included, and for their threads to end.
    void finish();

    /// The threads that run or have not yet been joined.
    std::size_t threads() const;

private:
    void work();
    /// Under `_lock`.
    void joinEnded();

    const std::size_t _most;
    mutable std::mutex _lock;
    std::condition_variable _allEnded;
    std::deque<std::function<void()>> _jobs;
    std::map<std::thread::id, std::thread> _threads;
    std::vector<std::thread::id> _ended;
    std::size_t _working = 0;
};

} // namespace mirel::standin
