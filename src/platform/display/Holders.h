#pragma once

#include <cstddef>
#include <mutex>
#include <unordered_set>

namespace mirel::display {

/// The objects of one kind that hold something large which they can make again when it is next asked for, so
/// that the raster cache's sweep can make those that went unused let go of it. An object enters when it takes
/// its large part and leaves when it drops it; any thread may do either.
template <class Holder>
class Holders {
public:
    void add(const Holder* holder) {
        const std::scoped_lock lock(_guard);
        _holders.insert(holder);
    }

    void remove(const Holder* holder) {
        const std::scoped_lock lock(_guard);
        _holders.erase(holder);
    }

    std::size_t size() const {
        const std::scoped_lock lock(_guard);
        return _holders.size();
    }

    /// Each holder for which `letGo` answers true has let go, and leaves; tells how many left.
    template <class LetGo>
    std::size_t removeIf(LetGo letGo) {
        const std::scoped_lock lock(_guard);
        return std::erase_if(_holders, letGo);
    }

private:
    mutable std::mutex _guard;
    std::unordered_set<const Holder*> _holders;
};

} // namespace mirel::display
