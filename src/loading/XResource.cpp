/*
 * Holds the loaded content as one variant and hands it out through typed views. Each view is null,
 * or an empty text in the case of data, unless the content is held as exactly that type.
 * setComplete stores the result first and then runs the waiting callbacks; a callback added after
 * that runs at once.
 */
#include "loading/XResource.h"

#include "base/Text.h"
#include "platform/FrameLoop.h"

namespace mirel::loading {
namespace {

template <class T>
std::shared_ptr<T> viewAs(const XResource::Data& data) {
    const auto* held = std::get_if<std::shared_ptr<T>>(&data);
    return held ? *held : nullptr;
}

} // namespace

const std::string& XResource::data() const {
    // Static, so that the returned reference stays valid when there are no bytes.
    static const std::string NONE;
    const auto bytes = viewAs<const std::string>(_data);
    return bytes ? *bytes : NONE;
}

std::shared_ptr<const std::string> XResource::bytes() const {
    return viewAs<const std::string>(_data);
}

std::shared_ptr<const platform::XmlNode> XResource::xml() const {
    return viewAs<const platform::XmlNode>(_data);
}

std::shared_ptr<display::BitmapData> XResource::bitmapData() const {
    return viewAs<display::BitmapData>(_data);
}

std::shared_ptr<display::DisplayObject> XResource::displayObject() const {
    return viewAs<display::DisplayObject>(_data);
}

std::shared_ptr<const display::Movie> XResource::movie() const {
    return viewAs<const display::Movie>(_data);
}

std::shared_ptr<platform::Sound> XResource::sound() const {
    return viewAs<platform::Sound>(_data);
}

void XResource::setComplete(Data data, bool success, std::string message, int code) {
    _data = std::move(data);
    _success = success;
    _errorMessage = std::move(message);
    _errorCode = code;
    // Set before the callbacks run, so one added from inside a callback is called at once and does
    // not join the list being emptied.
    _complete = true;

    // One at a time, so that a callback can still take a later one back.
    while (!_callbacks.empty()) {
        // Copied and taken off the list before the call, which may itself change the list.
        const auto callback = _callbacks.front();
        _callbacks.erase(_callbacks.begin());
        platform::FrameLoop::instance().guarded([&] { callback(*this); });
    }
}

void XResource::addCompleteCallback(ResourceCallback callback) {
    if (_complete)
        callback(*this);
    else
        _callbacks.push_back(std::move(callback));
}

void XResource::removeCompleteCallback(const ResourceCallback& callback) {
    std::erase(_callbacks, callback);
}

} // namespace mirel::loading
