#pragma once

#include "base/Callback.h"

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace mirel::display {
class BitmapData;
class DisplayObject;
class Movie;
} // namespace mirel::display

namespace mirel::platform {
class Sound;
struct XmlNode;
} // namespace mirel::platform

namespace mirel::loading {

class XResource;

/// The result of a load, as its listeners see it. Copies share the data, so keep a copy to keep the data.
using IXResource = const XResource;
using ResourceCallback = Callback<void(const XResource&)>;

class XResource {
public:
    static constexpr int DECODE_FAILED = 8080;
    static constexpr int NO_SUCH_CLASS = 8081;
    static constexpr int NOT_A_CLASS = 8082;

    using Data = std::variant<std::monostate, std::shared_ptr<const std::string>,
                              std::shared_ptr<const platform::XmlNode>, std::shared_ptr<display::BitmapData>,
                              std::shared_ptr<display::DisplayObject>, std::shared_ptr<const display::Movie>,
                              std::shared_ptr<platform::Sound>>;

    /// Starts without success and without data.
    explicit XResource(std::string url = {}) : _url(std::move(url)) {}

    /// The resolved address; it ends in the file's name.
    const std::string& url() const { return _url; }
    bool success() const { return _success; }
    bool complete() const { return _complete; }
    const std::string& errorMessage() const { return _errorMessage; }
    int errorCode() const { return _errorCode; }

    /// The bytes of a text or binary load; empty otherwise.
    const std::string& data() const;
    const std::string& string() const { return data(); }
    /// The same bytes, shared: null when there are none.
    std::shared_ptr<const std::string> bytes() const;

    /// Each is null when the data is of another kind.
    std::shared_ptr<const platform::XmlNode> xml() const;
    std::shared_ptr<display::BitmapData> bitmapData() const;
    std::shared_ptr<display::DisplayObject> displayObject() const;
    std::shared_ptr<const display::Movie> movie() const; ///< of `loadLibrary`
    std::shared_ptr<platform::Sound> sound() const;

    /// Stores the outcome and runs the waiting callbacks, once, in the order they were added.
    void setComplete(Data data, bool success, std::string message = {}, int code = 0);

    /// After completion the callback runs at once.
    void addCompleteCallback(ResourceCallback callback);
    void removeCompleteCallback(const ResourceCallback& callback);

private:
    std::string _url;
    Data _data;
    bool _complete = false;
    bool _success = false;
    std::string _errorMessage;
    int _errorCode = 0;
    std::vector<ResourceCallback> _callbacks;
};

/// The handle of a load. Dropping it does not cancel the load.
class IStatus {
public:
    virtual ~IStatus() = default;

    virtual std::size_t bytesLoaded() const = 0;
    virtual std::size_t bytesTotal() const = 0;

    /// After completion the callback runs at once.
    virtual void addCompleteCallback(ResourceCallback callback) = 0;
    virtual void removeCompleteCallback(const ResourceCallback& callback) = 0;

    /// Of a sound load: the sound, playable before it has arrived. Null for other loads.
    virtual std::shared_ptr<platform::Sound> getSound() const = 0;
};

} // namespace mirel::loading
