#include "base/Tracked.h"

namespace mirel {

Tracked::~Tracked() {
    expire();
}

Lifetime Tracked::lifetime() const {
    if (!_lifetime._alive)
        _lifetime._alive = std::make_shared<bool>(true);
    return _lifetime;
}

void Tracked::expire() {
    if (_lifetime._alive)
        *std::exchange(_lifetime._alive, nullptr) = false;
}

} // namespace mirel
