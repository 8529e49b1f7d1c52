#pragma once

#include "engine/place/GameObject.h"
#include "foundation/Quiesce.h"

namespace mirel::model {
class BaseCodec;
}

namespace mirel::iso {

/// The invisible world object from which the fly-out items of one reply spring. It joins the place when it is
/// created, and leaves once the last of them must have been collected.
class DooberContainer : public engine::GameObject {
public:
    static constexpr std::string_view OBJ_TYPE = "DooberContainer";
    static constexpr int DOOBER_AUTO_COLLECT_WAIT = 8000;
    static constexpr int DOOBER_WAIT_VARIANCE = 2000;

    /// An item collects itself after this many milliseconds, and at most the variance later.
    static int getAutoCollectWaitTime();
    static int getDooberWaitVariance();

    /// In tiles; -1, -1 is the middle of the screen.
    explicit DooberContainer(double x = -1, double y = -1);

    std::string_view objType() const override { return OBJ_TYPE; }

    /// Does nothing unless the row is tagged "@SHINY".
    void addDoober(const model::BaseCodec& codec, const std::string& uid, std::int32_t quantity);
    void dispose() override;

private:
    void onCreated() override;
    void leave();

    int _dropIndex = 0;
    Quiesce _removal;
};

} // namespace mirel::iso
