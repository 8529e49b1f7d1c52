#include "Workers.h"

namespace mirel::standin {

void Workers::add(std::function<void()> job) {
    const std::lock_guard hold(_lock);
    joinEnded();
    _jobs.push_back(std::move(job));
    if (_working == _most)
        return;
    ++_working;
    std::thread thread([this] { work(); });
    const auto id = thread.get_id();
    _threads.emplace(id, std::move(thread));
}

void Workers::finish() {
    std::unique_lock hold(_lock);
    _allEnded.wait(hold, [this] { return _working == 0; });
    joinEnded();
}

std::size_t Workers::threads() const {
    const std::lock_guard hold(_lock);
    return _threads.size();
}

void Workers::work() {
    std::unique_lock hold(_lock);
    while (!_jobs.empty()) {
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        hold.unlock();
        job();
        // Whatever the job holds goes before the thread says that it has ended.
        job = nullptr;
        hold.lock();
    }
    _ended.push_back(std::this_thread::get_id());
    if (--_working == 0)
        _allEnded.notify_all();
}

void Workers::joinEnded() {
    // An ended thread no longer takes the lock: it is leaving `work`.
    for (const auto id : _ended) {
        const auto thread = _threads.find(id);
        thread->second.join();
        _threads.erase(thread);
    }
    _ended.clear();
}

} // namespace mirel::standin
