#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "base/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/// The native extension bridge: the game's extensions reach their native halves through it.
///
/// A device has a native half for each extension it supports, installed in `NativeExtensions` under the
/// extension's id. The game asks for a context by extension id and context type, calls its methods by name,
/// synchronously, and hears its reports as `StatusEvent`s. The desktop has no halves; on the phones the
/// halves of `src/platform/native/` stand in for the devices' own, a file an extension, and `NativeHalves.cpp`
/// lists which device has which.
///
/// The shape of a native half (see `NativeExtension`):
/// - It speaks `Value`s and callbacks only. A record of the game's own, such as a purchase, crosses as
///   `nativeRecord("PurchaseItem", {fields...})`, its fields in the order of its class's constructor; the
///   game's half builds its object from `nativeRecordFields`.
/// - It answers each call at once, with a result or an absent (null) one, and reports what comes later with
///   `report`, whose status events arrive at the start of a later frame, never inside the call. Their
///   handlers may make further calls, as the results of a report are fetched by a second call.
/// - It keeps what it was told (tokens, schedules, purchases) where tests, the driver and the console can
///   read it: `NativeExtensions::instance().half<StoreBillingHalf>(id)`.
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

/// A record of the game's own class: {"PurchaseItem": [fields in the constructor's order]}.
Value nativeRecord(std::string_view className, Value::List fields);
/// The fields of a record of that class; null when the value is none.
const Value::List* nativeRecordFields(const Value& value, std::string_view className);

/// The data of an argument; null for a function.
const Value& nativeValue(const NativeArguments& arguments, std::size_t index);

class ExtensionContext;

/// A native method: it answers with a result, null when it has none, and throws for arguments it cannot use.
using NativeMethod = std::function<Value(ExtensionContext&, const NativeArguments&)>;
using NativeMethods = std::map<std::string, NativeMethod, std::less<>>;

/// A device's native half of one extension. One object serves every context of the extension and keeps the
/// extension's state; it lives as long as `NativeExtensions`.
class NativeExtension : public Tracked {
public:
    /// The methods of a context of that type, or nothing when the extension has no such context. Most
    /// extensions have one context, which games ask for with no type or the empty one.
    virtual std::optional<NativeMethods> methodsFor(const std::optional<std::string>& contextType);

    /// The contexts that the game holds open, oldest first.
    std::vector<ExtensionContext*> openContexts() const;

protected:
    /// The methods of the one context of no type or the empty one.
    virtual NativeMethods methods() { return {}; }

    /// Binds a method of the half, which must outlive nothing: a call after the half is gone throws.
    template <class Half>
    NativeMethod bind(Value (Half::*method)(ExtensionContext&, const NativeArguments&)) {
        return [half = Weak<Half>(static_cast<Half*>(this)), method](ExtensionContext& context,
                                                                     const NativeArguments& arguments) {
            if (!half)
                throw std::logic_error("The native half of this extension is gone");
            return (half.get()->*method)(context, arguments);
        };
    }

    /// Reports to every open context, on a later frame.
    void reportToAll(const std::string& code, const std::string& level = {});

private:
    friend class ExtensionContext;

    std::vector<Weak<ExtensionContext>> _contexts;
};

/// The game's handle on one context of an extension's native half.
class ExtensionContext : public EventDispatcher {
public:
    /// Null when the device has no such extension, as the desktop has none, or the extension has no context
    /// of that type. An absent type is another than the empty one.
    static std::shared_ptr<ExtensionContext> createExtensionContext(
        const std::string& extensionId, const std::optional<std::string>& contextType = std::nullopt);

    ExtensionContext(std::optional<std::string> contextType, NativeMethods methods);

    const std::optional<std::string>& contextType() const { return _contextType; }

    /// Throws for a method that the extension lacks, and after `dispose`.
    Value call(const std::string& method, const NativeArguments& arguments = {});

    /// For the native half: the listeners get the `StatusEvent` at the start of the next frame, unless the
    /// context is disposed of by then.
    void dispatchStatusEventAsync(std::string code, std::string level);

    void dispose();
    bool disposed() const { return _disposed; }

private:
    std::optional<std::string> _contextType;
    NativeMethods _methods;
    bool _disposed = false;
};

/// The native halves that this device has, by extension id. On a phone it starts with the halves of that
/// phone; tests may install others.
class NativeExtensions : public Tracked, public Singleton<NativeExtensions> {
public:
    /// A half without state, whose methods serve a context of any type.
    void install(const std::string& extensionId, NativeMethods methods);
    void install(const std::string& extensionId, std::shared_ptr<NativeExtension> half);
    void uninstall(const std::string& extensionId);

    NativeExtension* find(const std::string& extensionId) const;
    /// The half of that class, or null.
    template <class Half>
    Half* half(const std::string& extensionId) const {
        return dynamic_cast<Half*>(find(extensionId));
    }

protected:
    void onCreated() override;

private:
    friend class mirel::Factory;
    NativeExtensions() = default;

    std::map<std::string, std::shared_ptr<NativeExtension>, std::less<>> _extensions;
};

} // namespace mirel::platform
