#pragma once

#include "base/Tracked.h"

#include <vector>

namespace mirel::gpu {

/// Something that moves with time. Whoever implements it is also `Tracked`.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

/// An animation clock. It owns nothing, and forgets what dies.
class Juggler {
public:
    /// An object is kept once.
    void add(IAnimatable& object);
    void remove(const IAnimatable& object);
    bool contains(const IAnimatable& object) const;

    /// Objects may be added and removed meanwhile; the added ones wait for the next call.
    void advanceTime(double seconds);

private:
    std::vector<Weak<IAnimatable>> _objects;
};

} // namespace mirel::gpu
