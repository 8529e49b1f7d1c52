/*
 * Keeps one copy of the application data and pushes it to the subscribers: to a new one at once,
 * and to all of them after runUpdate(), which leads to update() by way of a timer.
 */
#include "engine/AppDataObject.h"

#include "engine/Command.h"
#include "engine/Network.h"
#include "engine/display/PlaceView.h"
#include "engine/place/GameObjectOld.h"

namespace mirel::engine {

void AppDataObject::subscribe(IAppDataSubscriber& subscriber) {
    // Prevents a second entry for the same subscriber, and clears out those that have been
    // destroyed.
    unsubscribe(subscriber);
    _subscribers.emplace_back(&subscriber);
    _data.userId = &Network::instance().params.USERID;
    sendTo(subscriber);
}

void AppDataObject::unsubscribe(const IAppDataSubscriber& subscriber) {
    std::erase_if(_subscribers, [&](const auto& other) { return !other || other.get() == &subscriber; });
}

void AppDataObject::runUpdate() {
    _pendingUpdate = GameTime::reset(_pendingUpdate, {this, &AppDataObject::update}, 0ms);
}

void AppDataObject::update() {
    // Without a target, the last known player properties stay in use.
    if (const auto player = Command::instance().placeView().target)
        _data.player = player->getPropertyObject();
    // The loop runs over a copy, because a subscriber could change the list from within
    // setAppData().
    for (const auto& subscriber : std::vector(_subscribers))
        if (subscriber)
            sendTo(*subscriber);
}

void AppDataObject::sendTo(IAppDataSubscriber& subscriber) const {
    try {
        subscriber.setAppData(_data);
    } catch (const std::exception& error) {
        Log::error(std::string("The app data could not be passed to a hosted UI: ") + error.what());
    }
}

} // namespace mirel::engine
