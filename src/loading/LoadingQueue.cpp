/*
 * Keeps waiting requests sorted by priority and moves them to the active list while the limits
 * allow. Adding a request, raising the priority of a queued one and completing one all end in the
 * same loop, which looks at the head of the queue and stops at the first request that may not
 * start.
 */
#include "loading/LoadingQueue.h"

#include "loading/WebLoader.h"

#include <algorithm>

namespace mirel::loading {
namespace {

bool isLazy(const std::shared_ptr<WebLoader>& loader) {
    return loader->priority() < LoadPriority::ON_DEMAND_500;
}

bool isLimited(const std::shared_ptr<WebLoader>& loader) {
    return loader->priority() != LoadPriority::CONCURRENT;
}

bool isPreload(const std::shared_ptr<WebLoader>& loader) {
    return loader->priority() >= LoadPriority::PRELOAD_600;
}

} // namespace

int LoadingQueue::countPreloadRemaing() const {
    return std::ranges::count_if(_queued, isPreload) + std::ranges::count_if(_active, isPreload);
}

void LoadingQueue::add(std::shared_ptr<WebLoader> loader) {
    // Lands behind its equals: a new 500 in 600, 500, 400 goes between 500 and 400.
    const auto place =
        std::ranges::upper_bound(_queued, loader->priority(), std::greater(), &WebLoader::priority);
    _queued.insert(place, std::move(loader));
    startWhatMay();
}

void LoadingQueue::reorder(WebLoader& loader) {
    // A request that has already started is not in the queue, so nothing moves.
    if (std::erase(_queued, loader.shared_from_this()) > 0)
        add(loader.shared_from_this());
}

void LoadingQueue::remove(WebLoader& loader) {
    std::erase(_active, loader.shared_from_this());
    startWhatMay();
}

bool LoadingQueue::mayStart(const std::shared_ptr<WebLoader>& loader) const {
    const auto active = [this](auto kind) -> std::size_t { return std::ranges::count_if(_active, kind); };
    if (!isLimited(loader))
        return true;
    return loader->priority() != LoadPriority::NEVER_0 && active(isLimited) < MAX_ACTIVE &&
           (!isLazy(loader) || active(isLazy) < MAX_ACTIVE_LAZY);
}

void LoadingQueue::startWhatMay() {
    // What stands behind a blocked head has no higher priority, so the same limits hold it back
    // too.
    while (!_queued.empty() && mayStart(_queued.front())) {
        _active.push_back(std::move(_queued.front()));
        _queued.pop_front();
        _active.back()->start();
    }
}

} // namespace mirel::loading
