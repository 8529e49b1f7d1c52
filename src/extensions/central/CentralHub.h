#pragma once

#include "extensions/central/Injector.h"

#include <memory>

namespace mirel::extensions::central {

class FormattedLogger;

/// The dependency hub of the extension libraries: one object a type, along a chain of hubs from a child up
/// to the root. Registering an object injects it; injecting fills an object's fields marked "Inject" with
/// what the chain holds under their declared types, nearest hub first, and then runs its "PostInject"
/// methods. Lookup is by the exact type: an object registered as `TraceLogWriter` serves no `ILogWriter`.
///
/// The root always holds a log writer and a logger, so every object injected from any hub gets the shared
/// logger. The game's own code never calls a hub.
class CentralHub : public virtual CentralObject {
public:
    static constexpr TypeName TYPE{"com.norvane.central", "CentralHub"};

    /// A child of that hub, or a root without one. A child registers a log writer of its own only when its
    /// parent's chain has none.
    explicit CentralHub(std::shared_ptr<CentralHub> parent = nullptr);
    ~CentralHub() override;

    static Class describeClass();
    Class classDescription() const override { return describeClass(); }

    /// The process's root hub, made on first use.
    static const std::shared_ptr<CentralHub>& instance();
    /// The root hub's logger.
    static FormattedLogger& log();

    /// Throws, injecting nothing, when no hub of the chain holds a log writer.
    void injectIntoAndAssertLogWriter(CentralObject& target);
    std::shared_ptr<CentralObject> getInstance(const TypeName& type) const;
    template <class T>
    std::shared_ptr<T> getInstance() const {
        return std::dynamic_pointer_cast<T>(getInstance(T::TYPE));
    }

    /// Replaces this hub's registration of the type without telling the one replaced, injects the object
    /// and tells it, when it is an `ICentralComponent`. A log writer also gets this hub a logger of its own,
    /// or points the one it has at the writer. Throws what the injection throws; the registration stays.
    void registerObject(const TypeName& type, std::shared_ptr<CentralObject> instance);
    /// Removes this hub's own registration of the type, and tells the object.
    void unregister(const TypeName& type);
    void injectInto(CentralObject& target);

    /// A pointer for registering an object that owns this hub, and so must not be owned by it.
    static std::shared_ptr<CentralObject> unowned(CentralObject& object) {
        return std::shared_ptr<CentralObject>(std::shared_ptr<CentralObject>(), &object);
    }

protected:
    Injector _injector;
    std::shared_ptr<FormattedLogger> logger;
    std::shared_ptr<CentralHub> parent;
};

} // namespace mirel::extensions::central
