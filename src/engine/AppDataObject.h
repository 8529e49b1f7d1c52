#pragma once

#include "engine/GameTime.h"
#include "engine/place/PropertyStore.h"

namespace mirel::shell {
class NetParameter;
}

namespace mirel::engine {

/// What hosted movies may know of the application.
struct AppData {
    Weak<shell::NetParameter> userId;
    ObjectProperties player;
};

/// A `Tracked` object that wants the application data.
class IAppDataSubscriber {
public:
    virtual ~IAppDataSubscriber() = default;
    virtual void setAppData(const AppData& data) = 0;
};

/// Publishes the application data.
class AppDataObject : public Tracked {
public:
    /// The subscriber gets the data at once, and again on every update.
    void subscribe(IAppDataSubscriber& subscriber);
    void unsubscribe(const IAppDataSubscriber& subscriber);

    /// Sends the data on the engine's next frame, once however often it is asked.
    void runUpdate();

private:
    void update();
    void sendTo(IAppDataSubscriber& subscriber) const;

    std::vector<Weak<IAppDataSubscriber>> _subscribers;
    AppData _data;
    GameTime::Handle _pendingUpdate;
};

} // namespace mirel::engine
