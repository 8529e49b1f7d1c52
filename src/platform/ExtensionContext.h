#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "base/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace mirel::platform {

/// A report of an extension's native half.
struct StatusEvent : Event {
    static constexpr std::string_view STATUS = "status";

    StatusEvent(std::string statusCode, std::string statusLevel)
        : Event(STATUS), code(std::move(statusCode)), level(std::move(statusLevel)) {}

    std::string code;
    std::string level;
};

/// An argument of a native call: data, or a function of the game that the native half may run later.
using NativeCallback = Callback<void(const std::vector<Value>&)>;
using NativeArgument = std::variant<Value, NativeCallback>;
using NativeArguments = std::vector<NativeArgument>;

class ExtensionContext;

/// The native half of an extension: its methods by name.
using NativeMethod = std::function<Value(ExtensionContext&, const NativeArguments&)>;
using NativeMethods = std::map<std::string, NativeMethod, std::less<>>;

/// The game's handle on the native half of an extension.
class ExtensionContext : public EventDispatcher {
public:
    /// Null when the device has no such extension, as the desktop has none.
    static std::shared_ptr<ExtensionContext> createExtensionContext(const std::string& extensionId,
                                                                    const std::string& contextType = {});

    ExtensionContext(std::string contextType, NativeMethods methods);

    const std::string& contextType() const { return _contextType; }

    /// Throws for a method that the extension lacks, and after `dispose`.
    Value call(const std::string& method, const NativeArguments& arguments = {});

    /// For the native half: the listeners get the `StatusEvent` on the next frame.
    void dispatchStatusEventAsync(std::string code, std::string level);

    void dispose();

private:
    std::string _contextType;
    NativeMethods _methods;
    bool _disposed = false;
};

/// The native halves that this device has, by extension id.
class NativeExtensions : public Singleton<NativeExtensions> {
public:
    void install(const std::string& extensionId, NativeMethods methods);
    const NativeMethods* find(const std::string& extensionId) const;

private:
    std::map<std::string, NativeMethods> _extensions;
};

} // namespace mirel::platform
