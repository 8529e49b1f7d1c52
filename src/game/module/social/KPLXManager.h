#pragma once

#include "base/Events.h"
#include "base/Instances.h"

namespace mirel::game {

class KPLXPhotoCache {};

/// The game's side of the social SDK. Sends "complete" when it has started.
// TODO: the SDK itself, and the photo cache.
class KPLXManager : public EventDispatcher, public Singleton<KPLXManager> {
public:
    void init() { dispatchEvent(Event::COMPLETE); }
    void setKPLXPhotoCache(std::shared_ptr<KPLXPhotoCache> cache) { _photoCache = std::move(cache); }

    std::string KPLX_SERVER_URL;
    std::string FACEBOOK_APP_ID;
    std::string RWT_GAME_ID;

private:
    std::shared_ptr<KPLXPhotoCache> _photoCache;
};

} // namespace mirel::game
