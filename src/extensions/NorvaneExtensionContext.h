#pragma once

#include "base/Events.h"
#include "extensions/central/CentralHub.h"
#include "platform/ExtensionContext.h"

#include <memory>
#include <optional>
#include <string>

namespace mirel::extensions {

namespace central {
class FormattedLogger;
}

/// An extension context as the extension libraries' platform implementations see it. It dispatches the
/// native half's status events ("status") and the extension's own events.
class INativeExtensionContext : public EventDispatcher, public virtual central::CentralObject {
public:
    static constexpr central::TypeName TYPE{"com.norvane.extensions", "INativeExtensionContext"};

    virtual void initialize(const Value& options) = 0;
    virtual void destroy() = 0;
    /// The native method's result, null when it gives none.
    virtual Value call(const std::string& method, const platform::NativeArguments& arguments = {}) = 0;
};

/// The base of the extension contexts that use the hub: one context of the native bridge, a hub of its own
/// under the root, a platform implementation made on first use and injected from that hub, the native half's
/// log messages written to the formatted logger, and a guarded, logged `call`.
///
/// Construct, `initialize`, then call; `destroy` is final. The implementation is read only after
/// `initialize`, which registers the context that it is injected with.
class NorvaneExtensionContext : public INativeExtensionContext {
public:
    static constexpr central::TypeName TYPE{"com.norvane.extensions", "NorvaneExtensionContext"};
    static constexpr const char* EXT_LOG_ERROR = "EXT_LOG_ERROR";
    static constexpr const char* EXT_LOG_WARN = "EXT_LOG_WARN";
    static constexpr const char* EXT_LOG_INFO = "EXT_LOG_INFO";
    static constexpr const char* EXT_LOG_VERBOSE = "EXT_LOG_VERBOSE";

    /// The factories make the platform implementation on iOS, on Android and elsewhere; each may be null.
    NorvaneExtensionContext(std::string extensionID, central::Class defaultFactory, central::Class iosFactory,
                            central::Class androidFactory, std::optional<std::string> contextType = std::nullopt,
                            std::string logSource = "NorvaneExtensionContext",
                            std::shared_ptr<central::CentralHub> rootHub = nullptr);
    ~NorvaneExtensionContext() override;

    static central::Class describeClass();
    central::Class classDescription() const override { return describeClass(); }

    /// Throws when the device has no such extension; the context then stays uninitialized.
    void initialize(const Value& options) final;
    void destroy() final;
    Value call(const std::string& method, const platform::NativeArguments& arguments = {}) override;

    static bool isIOS();
    static bool isAndroid();
    static bool isDesktop();

    /// Injected at `initialize`: the root hub's logger.
    std::shared_ptr<central::FormattedLogger> log;

protected:
    void assertIsNotDestroyed() const;
    void assertHasContext() const;

    virtual void onPreInitialize(const Value&) {}
    virtual void onPostInitialize(const Value&) {}
    virtual void onPreDestory() {}
    virtual void onPostDestroy() {}

    /// Made and injected on the first read; null when no class serves this platform.
    std::shared_ptr<central::CentralObject> implementation();
    template <class T>
    std::shared_ptr<T> implementationAs() {
        return std::dynamic_pointer_cast<T>(implementation());
    }
    virtual std::shared_ptr<central::CentralObject> createInstanceByPlatform();

    void onStatus(platform::StatusEvent& event);

    std::shared_ptr<central::CentralHub> hub;
    std::string extensionID;
    std::optional<std::string> contextType;
    std::shared_ptr<platform::ExtensionContext> context;
    std::string logSource;
    bool destroyed = false;
    central::Class defaultFactory;
    central::Class iosFactory;
    central::Class androidFactory;
    std::shared_ptr<central::CentralObject> _implementation;

private:
    [[noreturn]] void fail(std::string_view format) const;
};

} // namespace mirel::extensions
