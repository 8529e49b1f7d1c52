#pragma once

#include "base/Callback.h"
#include "base/Value.h"
#include "engine/MethodBus.h"

namespace mirel::display {
class DisplayObjectContainer;
}

namespace mirel::engine {

/// What the engine may ask of a display object that it hosts. Everything is optional. One that is also an
/// `IAppDataSubscriber` is subscribed to the application's data.
class IHostedMovie : public IMethodTarget {
public:
    using TextChannel = Callback<void(const std::string&)>;

    void callMethod(std::string_view, const std::string&) override {}

    /// The ways back: to the engine's command line, and to its system commands alone.
    virtual void configureCallBack(TextChannel) {}
    virtual void configureSystemCallBack(TextChannel) {}

    /// A movie that says so is told the pointer's state, or the "cursor_data" of the object under it.
    virtual bool showsCursorState() const { return false; }
    virtual bool showsCursorData() const { return false; }
    virtual void setCursorState(const std::string& /*state*/, bool /*mouseDown*/) {}
    virtual void setCursorData(const std::string&) {}

    virtual void setGameProperties(const Value&) {}
    virtual void setOptionalGameProperties(const Value&) {}

    /// "scaleWithWorld" makes it follow the place view's zoom.
    virtual Value getDisplaySettings() const { return {}; }

    /// Its element has been deleted.
    virtual void onUnhosted() {}
};

/// Makes one of the game's own hosted classes by its qualified name; null for any other name.
std::shared_ptr<display::DisplayObjectContainer> createHostedClass(std::string_view className);

} // namespace mirel::engine
