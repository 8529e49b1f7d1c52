#pragma once

#include "base/Instances.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace mirel::loading {

class WebLoader;

/// Owns every web request until it has completed, and decides when each one starts.
class LoadingQueue : public Singleton<LoadingQueue> {
public:
    /// Requests under way at a time, apart from CONCURRENT ones.
    static constexpr std::size_t MAX_ACTIVE = 16;

    /// How many of them may be lazy, so that a stalled analytics endpoint cannot hold up the art.
    static constexpr std::size_t MAX_ACTIVE_LAZY = 4;

    /// Queued and active requests of at least PRELOAD_600.
    int countPreloadRemaing() const;

    std::size_t activeCount() const { return _active.size(); }
    std::size_t queuedCount() const { return _queued.size(); }

private:
    friend class WebLoader;

    void add(std::shared_ptr<WebLoader> loader);
    void reorder(WebLoader& loader);
    void remove(WebLoader& loader);
    bool mayStart(const std::shared_ptr<WebLoader>& loader) const;
    void startWhatMay();

    std::deque<std::shared_ptr<WebLoader>> _queued; ///< in starting order
    std::vector<std::shared_ptr<WebLoader>> _active;
};

} // namespace mirel::loading
