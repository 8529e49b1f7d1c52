#pragma once

#include "base/Instances.h"
#include "model/content/GiftType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The gifts that friends send each other.
class GiftsModule : public ui::IModule, public Singleton<GiftsModule> {
public:
    void setup() override;

    /// Claims a gift that a friend sent.
    void rewardGift(std::string_view giftUID);

    GiftsCodec& giftsCodec() { return _giftsCodec; }

private:
    GiftsCodec _giftsCodec;
};

} // namespace mirel::game
