#pragma once

#include "base/Tracked.h"

#include <cstdint>
#include <string>

namespace mirel::model {
class BaseCodec;
}

namespace mirel::iso {

/// The invisible world object from which the fly-out items of one reply spring. It joins the place when it is
/// created, and leaves by itself.
// TODO: all of it.
class DooberContainer : public Tracked {
public:
    /// -1, -1 is the middle of the screen.
    DooberContainer(double /*x*/, double /*y*/) {}

    void addDoober(const model::BaseCodec& /*codec*/, const std::string& /*uid*/, std::int32_t /*quantity*/) {
    }
};

} // namespace mirel::iso
