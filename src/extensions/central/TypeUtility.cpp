/*
 * Answers questions about classes, fields and marks from process-wide tables keyed by name, and
 * makes instances by name. A description is built once by merging the members of a class with
 * those of its bases; the injector and the field queries all read that result. Registering,
 * describing or merely asking for an object's class makes the class findable by name. Warnings go
 * through the root hub's logger, so the first one may create the hub, whose constructor registers
 * classes here in turn.
 */
#include "extensions/central/TypeUtility.h"

#include "base/Instances.h"
#include "extensions/central/CentralHub.h"
#include "extensions/central/log/FormattedLogger.h"

#include <fmt/format.h>

#include <stdexcept>

namespace mirel::extensions::central {

namespace {

/// The tables of `TypeUtility`, which are only ever added to.
struct TypeTables : Singleton<TypeTables> {
    std::map<std::string, Class, std::less<>> classes;
    std::map<std::string, std::unique_ptr<TypeDescription>, std::less<>> descriptions;
    // Keyed by the text the caller registered, which need not be the name of a class in `classes`.
    std::map<std::string, std::function<Instance()>, std::less<>> instantiators;
};

/// The members of a class's instances, those of its bases first, each name once.
void collectInstanceMembers(Class type, std::vector<MemberDescription>& members) {
    // Bases go first so that a class's own entry replaces an inherited one of the same name.
    for (Class base : type->bases)
        collectInstanceMembers(base, members);
    for (const MemberDescription& member : type->instanceMembers) {
        // The replaced entry loses its place and its marks. With a and b inherited and a declared
        // again, the order becomes b, a; if the new a has no "Inject" mark, it is no longer
        // injected.
        std::erase_if(members, [&](const MemberDescription& known) { return known.name == member.name; });
        members.push_back(member);
    }
}

bool isField(const MemberDescription& member) {
    return member.kind != MemberKind::METHOD;
}

// The result points into `members`, so it lasts only as long as that vector; the cached
// descriptions passed in here are kept for good.
const MemberDescription* findField(const std::vector<MemberDescription>& members, std::string_view name,
                                   MemberKind kind) {
    for (const MemberDescription& member : members) {
        if (member.kind == kind && member.name == name)
            return &member;
    }
    return nullptr;
}

void knowClass(Class type) {
    // The first table known under a name stays; a later one with the same name is ignored.
    TypeTables::instance().classes.try_emplace(type->type.qualified(), type);
}

} // namespace

std::string TypeName::qualified() const {
    // This text is the key of the tables here and of the injector's caches, so its form must stay
    // the same for all of them. An empty package still leaves the separator: "uint" without one
    // gives "::uint".
    return fmt::format("{}::{}", package, name);
}

std::string TypeName::toString() const {
    return fmt::format("[class {}]", name);
}

bool MemberDescription::hasMark(std::string_view markName) const {
    return std::ranges::any_of(marks, [&](const Mark& mark) { return mark.name == markName; });
}

std::string CentralObject::toString() const {
    return fmt::format("[object {}]", classDescription()->type.name);
}

void TypeUtility::registerClass(Class type) {
    knowClass(type);
}

void TypeUtility::registerInstantiator(const std::string& typeName, std::function<Instance()> instantiator) {
    auto& instantiators = TypeTables::instance().instantiators;
    if (instantiators.contains(typeName)) {
        CentralHub::log().warn("TypeUtility.registerInstantiator",
                               "An instantiator for %s has already been registered. It will be replaced.",
                               typeName);
    }
    // Unlike a class, an instantiator registered later wins.
    instantiators[typeName] = std::move(instantiator);
}

std::string TypeUtility::getObjectClassName(const CentralObject& object) {
    return getObjectClassName(object.classDescription());
}

std::string TypeUtility::getObjectClassName(Class type) {
    return type->type.qualified();
}

Class TypeUtility::getClassFromName(const std::string& qualifiedName) {
    const auto& classes = TypeTables::instance().classes;
    const auto found = classes.find(qualifiedName);
    if (found == classes.end())
        throw std::invalid_argument(fmt::format("Variable {} is not defined.", qualifiedName));
    return found->second;
}

Class TypeUtility::getClass(const CentralObject* object) {
    if (!object)
        return nullptr;
    // Injection passes through here, so injecting an object is enough to make its class known by
    // name.
    knowClass(object->classDescription());
    return object->classDescription();
}

Instance TypeUtility::instantiate(const std::string& className, bool suppressError) {
    // These two names are answered before the tables are consulted, so an instantiator registered
    // under either is not reached. Both results differ from the empty `Instance` that stands for
    // failure.
    if (className == "String")
        return std::string();
    if (className == "Class")
        return Class(nullptr);
    const auto& instantiators = TypeTables::instance().instantiators;
    // A registered instantiator takes precedence over the class's own `make`.
    if (const auto found = instantiators.find(className); found != instantiators.end())
        return found->second();

    std::string failure;
    // An unknown name, a missing `make` and an exception from `make` all end as a text in
    // `failure`. For an unknown "a::B" the first warning reads "Failed to instantiate a::B due to
    // Variable a::B is not defined."
    try {
        const Class type = getClassFromName(className);
        if (type->make)
            return type->make();
        failure = fmt::format("{} cannot be made without arguments", type->type.toString());
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // The logger is fetched only when it is needed, so a suppressed failure does not bring the
    // root hub into being.
    if (!suppressError) {
        auto& log = CentralHub::log();
        log.warn("Instantiate", "Failed to instantiate %s due to %s", className, failure);
        log.warn("Instantiate",
                 "Make sure that %s is built into the program, and that its class is registered by type "
                 "with TypeUtility, before %s is instantiated by name.",
                 className, className);
    }
    return {};
}

std::optional<std::string> TypeUtility::getFieldType(const CentralObject& object, std::string_view field) {
    const auto& members = getTypeDescription(object).topLevel;
    // An accessor is preferred to a variable of the same name; methods are not considered, so a
    // method's name gives nothing.
    const auto* member = findField(members, field, MemberKind::ACCESSOR);
    if (!member)
        member = findField(members, field, MemberKind::VARIABLE);
    return member ? std::optional(member->type.qualified()) : std::nullopt;
}

bool TypeUtility::isDynamic(const CentralObject& object) {
    return getTypeDescription(object).dynamic;
}

bool TypeUtility::isDynamic(Class type) {
    CentralHub::log().error(type->type.toString() + ".isDynamic", "The object is a Class type, which is always dynamic");
    return true;
}

std::optional<std::string> TypeUtility::getTypeHint(const CentralObject& object, std::string_view field) {
    for (const MemberDescription& member : getTypeDescription(object).topLevel) {
        if (!isField(member) || member.name != field)
            continue;
        for (const Mark& mark : member.marks) {
            if (mark.name != "TypeHint")
                continue;
            // Joins the argument values in table order and drops the keys: values "a" and "b" give
            // "ab". A hint without arguments gives an empty text, which differs from the `nullopt`
            // of a field without a hint.
            std::string hint;
            for (const auto& argument : mark.arguments)
                hint += argument.second;
            return hint;
        }
    }
    return std::nullopt;
}

std::optional<Mark> TypeUtility::getEditorData(const CentralObject& object, std::string_view field) {
    for (const MemberDescription& member : getTypeDescription(object).topLevel) {
        if (!isField(member) || member.name != field)
            continue;
        for (const Mark& mark : member.marks) {
            if (mark.name == "EditorData")
                return mark;
        }
        // The first field of that name decides, even without the mark.
        return std::nullopt;
    }
    return std::nullopt;
}

const TypeDescription& TypeUtility::getTypeDescription(const CentralObject& object) {
    return describe(object.classDescription(), false);
}

const TypeDescription& TypeUtility::getTypeDescription(Class type) {
    return describe(type, true);
}

const TypeDescription* TypeUtility::getClassDescription(const std::string& qualifiedName) {
    const auto& classes = TypeTables::instance().classes;
    const auto found = classes.find(qualifiedName);
    return found == classes.end() ? nullptr : &describe(found->second, true);
}

Strings TypeUtility::getListOfPublicFields(const CentralObject* object) {
    if (!object)
        return {};
    Strings fields;
    for (const MemberDescription& member : getTypeDescription(*object).topLevel) {
        // Write-only accessors are left out, as their value cannot be read.
        if (isField(member) && member.access != Access::WRITE_ONLY)
            fields.emplace_back(member.name);
    }
    // The list is a temporary of this loop, so its texts can be moved out. Names are not compared
    // with the declared ones, so one present in both appears twice.
    for (std::string& property : object->dynamicProperties())
        fields.push_back(std::move(property));
    return fields;
}

const TypeDescription& TypeUtility::describe(Class type, bool asClass) {
    knowClass(type);
    auto& descriptions = TypeTables::instance().descriptions;
    const std::string name = type->type.qualified();
    // The key leaves out `asClass`, so whoever asks first settles what `topLevel` holds for the
    // class and its instances alike. Code that needs instance members in either case must read
    // `instance`.
    if (const auto found = descriptions.find(name); found != descriptions.end())
        return *found->second;

    auto description = std::make_unique<TypeDescription>();
    description->name = name;
    // Taken from the class alone: a dynamic base does not make it dynamic.
    description->dynamic = type->dynamic;
    std::vector<MemberDescription> instanceMembers;
    collectInstanceMembers(type, instanceMembers);
    if (asClass) {
        // Class members are those of the class itself, while instance members include the
        // inherited ones.
        description->topLevel.assign(type->classMembers.begin(), type->classMembers.end());
        description->instance = std::move(instanceMembers);
    } else {
        // The instance section is kept too, so that the injector finds its marks whoever asked first.
        description->topLevel = instanceMembers;
        // Moved only after `topLevel` has its copy, since the move empties the list.
        description->instance = std::move(instanceMembers);
    }
    return *descriptions.emplace(name, std::move(description)).first->second;
}

} // namespace mirel::extensions::central
