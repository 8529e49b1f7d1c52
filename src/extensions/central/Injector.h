#pragma once

#include "extensions/central/TypeUtility.h"

#include <memory>
#include <string>
#include <vector>

namespace mirel::extensions::central {

class CentralHub;

/// The registrations of one hub, and the filling of marked fields from them and from the hub's ancestors.
class Injector {
public:
    struct InjectionTarget {
        std::string property;
        TypeName definition;
        /// The access scope's identifier; empty for a public field.
        std::string uri;
        void (*assign)(CentralObject&, const std::shared_ptr<CentralObject>&) = nullptr;
    };
    struct PostInjectionTarget {
        std::string method;
        void (*invoke)(CentralObject&) = nullptr;
    };

    /// Derived once a class, and kept for every injector.
    static const std::vector<InjectionTarget>& getInjectionTargets(Class type);
    static const std::vector<PostInjectionTarget>& getPostConstructTargets(Class type);

    void mapValue(std::shared_ptr<CentralObject> value, const TypeName& type);
    /// This injector's registration of the type, else its ancestors'; null when none has one.
    std::shared_ptr<CentralObject> getMapping(const TypeName& type) const;

    /// Fills the object's injection points and then, when it has any, runs its post-injection methods.
    /// Throws when a point's type is registered nowhere up the chain; points filled before stay filled.
    void apply(CentralObject& object) const;

    void setParentInjector(const Injector* injector) { parentInjector = injector; }

protected:
    void applyToTarget(const InjectionTarget& target, CentralObject& object) const;

private:
    friend class CentralHub;

    std::vector<std::pair<TypeName, std::shared_ptr<CentralObject>>> mappedValues;
    const Injector* parentInjector = nullptr;
};

} // namespace mirel::extensions::central
