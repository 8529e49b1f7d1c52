/*
 * Works out from class descriptions which fields to fill and which methods to run afterwards, then
 * does both on a given object. The derived lists are shared by the whole process and keyed by
 * qualified class name, so the first derivation for a name stands for good. The registrations, by
 * contrast, belong to one injector, and a type without a value there is passed on to the parent.
 */
#include "extensions/central/Injector.h"

#include "base/Instances.h"

#include <fmt/format.h>

#include <map>
#include <stdexcept>

namespace mirel::extensions::central {

namespace {

/// The injection points and post-injection methods of each class, by qualified name.
struct InjectorTables : Singleton<InjectorTables> {
    // Map nodes do not move, so the references handed out stay valid when a post-injection method
    // injects other objects and thereby adds entries.
    std::map<std::string, std::vector<Injector::InjectionTarget>, std::less<>> injectionTargetCache;
    std::map<std::string, std::vector<Injector::PostInjectionTarget>, std::less<>> postConstructTargetCache;
};

} // namespace

const std::vector<Injector::InjectionTarget>& Injector::getInjectionTargets(Class type) {
    auto& cache = InjectorTables::instance().injectionTargetCache;
    const std::string name = type->type.qualified();
    if (const auto found = cache.find(name); found != cache.end())
        return found->second;

    std::vector<InjectionTarget> targets;
    // Reads the `instance` section, which is filled whether the class was first described as a
    // class or through an object.
    for (const MemberDescription& member : TypeUtility::getTypeDescription(type).instance) {
        if (member.kind != MemberKind::METHOD && member.hasMark("Inject"))
            targets.push_back({std::string(member.name), member.type, std::string(member.uri), member.assign});
    }
    // An empty list is cached as well, so a class without marked fields is scanned only once.
    return cache.emplace(name, std::move(targets)).first->second;
}

const std::vector<Injector::PostInjectionTarget>& Injector::getPostConstructTargets(Class type) {
    auto& cache = InjectorTables::instance().postConstructTargetCache;
    const std::string name = type->type.qualified();
    if (const auto found = cache.find(name); found != cache.end())
        return found->second;

    std::vector<PostInjectionTarget> targets;
    for (const MemberDescription& member : TypeUtility::getTypeDescription(type).instance) {
        if (member.kind == MemberKind::METHOD && member.hasMark("PostInject"))
            targets.push_back({std::string(member.name), member.invoke});
    }
    return cache.emplace(name, std::move(targets)).first->second;
}

void Injector::mapValue(std::shared_ptr<CentralObject> value, const TypeName& type) {
    for (auto& [mapped, object] : mappedValues) {
        // Overwriting in place keeps one entry a type, which lets `unregister` stop at its first
        // match.
        if (mapped == type) {
            object = std::move(value);
            return;
        }
    }
    mappedValues.emplace_back(type, std::move(value));
}

std::shared_ptr<CentralObject> Injector::getMapping(const TypeName& type) const {
    for (const auto& [mapped, object] : mappedValues) {
        // A type mapped to null counts as not registered here: with a null in the child and an
        // object in the parent, the parent's object is returned.
        if (mapped == type && object)
            return object;
    }
    return parentInjector ? parentInjector->getMapping(type) : nullptr;
}

void Injector::apply(CentralObject& object) const {
    const Class type = TypeUtility::getClass(&object);
    const auto& targets = getInjectionTargets(type);
    const auto& methods = getPostConstructTargets(type);
    for (const InjectionTarget& target : targets)
        applyToTarget(target, object);
    // Methods run only after the last field is filled, and a throw above means that none runs. A
    // class with "PostInject" methods but no "Inject" field returns here, so its methods are not
    // called.
    if (targets.empty())
        return;
    for (const PostInjectionTarget& method : methods) {
        if (method.invoke)
            method.invoke(object);
    }
}

void Injector::applyToTarget(const InjectionTarget& target, CentralObject& object) const {
    std::shared_ptr<CentralObject> value;
    for (const auto& [mapped, registered] : mappedValues) {
        if (mapped == target.definition)
            value = registered;
    }
    if (!value) {
        // The parent takes over the whole step, assignment included, so the exception below comes
        // from the topmost injector, once the entire chain has been searched.
        if (parentInjector)
            return parentInjector->applyToTarget(target, object);
        throw std::runtime_error(fmt::format("No rule for injecting {} into {}!", target.definition.toString(),
                                             object.classDescription()->type.toString()));
    }
    // Reached only when a value was found; for an unregistered type the missing rule is reported
    // first, even if the field is scoped.
    if (!target.uri.empty())
        throw std::runtime_error(fmt::format("Cannot inject into namespaced variable {}.", target.property));
    target.assign(object, value);
}

} // namespace mirel::extensions::central
