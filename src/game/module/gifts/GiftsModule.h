#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "model/content/GiftType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The gifts that friends send each other.
class GiftsModule : public ui::IModule, public Singleton<GiftsModule> {
public:
    void setup() override;

    /// Claims a gift that a friend sent, by the request that brought it: a request's gift is paid once, also
    /// when it is claimed again. `onClaimed` runs once the claim is answered and saved, or refused for a gift
    /// that the content does not know.
    void rewardGift(std::string_view giftUID, std::string_view requestID, Callback<> onClaimed = {});

    GiftsCodec& giftsCodec() { return _giftsCodec; }

private:
    GiftsCodec _giftsCodec;
};

} // namespace mirel::game
