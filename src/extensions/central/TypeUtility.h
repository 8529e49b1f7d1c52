#pragma once

#include "base/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The run-time type descriptions of the extension libraries, which the hub's injector reads.
///
/// Each class that the hub registers or injects derives, virtually, from `CentralObject`, and keeps a
/// compiled-in table of itself beside it: a `ClassDescription` with its public members, their declared types
/// and their marks ("Inject" on fields, "PostInject" on methods without arguments), and its bases. Nothing
/// is guessed: a member that is not in the table does not exist for the injector.
namespace mirel::extensions::central {

class CentralObject;

/// A class or interface, by the package it lives in and its name.
struct TypeName {
    std::string_view package;
    std::string_view name;

    /// "com.norvane.central::CentralHub".
    std::string qualified() const;
    /// "[class CentralHub]".
    std::string toString() const;

    bool operator==(const TypeName& other) const { return package == other.package && name == other.name; }
};

/// A mark on a member: its name and its arguments, each a key and a value.
struct Mark {
    std::string_view name;
    std::span<const std::pair<std::string_view, std::string_view>> arguments = {};
};

enum class MemberKind { VARIABLE, ACCESSOR, METHOD };
enum class Access { READ_WRITE, READ_ONLY, WRITE_ONLY };

/// One public member, or one of a named access scope.
struct MemberDescription {
    MemberKind kind;
    std::string_view name;
    /// The declared type of a variable or accessor; empty for a method.
    TypeName type = {};
    Access access = Access::READ_WRITE;
    /// The access scope's identifier; empty for a public member.
    std::string_view uri = {};
    std::span<const Mark> marks = {};
    /// Sets a field that holds objects; it takes the object that the field's type was registered with.
    void (*assign)(CentralObject& owner, const std::shared_ptr<CentralObject>& value) = nullptr;
    /// Runs a method without arguments.
    void (*invoke)(CentralObject& owner) = nullptr;

    bool hasMark(std::string_view markName) const;
};

/// The compiled-in table of one class.
struct ClassDescription {
    TypeName type;
    /// The class it extends, and the interfaces it implements: their members are its own too.
    std::span<const ClassDescription* const> bases = {};
    std::span<const MemberDescription> instanceMembers = {};
    std::span<const MemberDescription> classMembers = {};
    /// Whether instances may carry properties that the class does not declare.
    bool dynamic = false;
    /// Makes an instance without arguments; null for an interface or an abstract class.
    std::shared_ptr<CentralObject> (*make)() = nullptr;
};

/// A class reference: a class's table.
using Class = const ClassDescription*;

/// What `TypeUtility::describe` reads of a class or an object. For a class the top level holds its class
/// members and `instance` the members of its instances; for an object the top level holds those.
struct TypeDescription {
    std::string name;
    bool dynamic = false;
    std::vector<MemberDescription> topLevel;
    std::vector<MemberDescription> instance;
};

/// The base of everything that a hub registers or injects.
class CentralObject {
public:
    virtual ~CentralObject() = default;

    /// The table of the object's own class.
    virtual Class classDescription() const = 0;
    /// "[object ClassName]", unless the class gives a text of its own.
    virtual std::string toString() const;
    /// Properties that its class does not declare; only dynamic classes have any.
    virtual Strings dynamicProperties() const { return {}; }
};

/// Fills a field of type `std::shared_ptr<Field>`.
template <class Owner, class Field, std::shared_ptr<Field> Owner::*MEMBER>
void assignField(CentralObject& owner, const std::shared_ptr<CentralObject>& value) {
    dynamic_cast<Owner&>(owner).*MEMBER = std::dynamic_pointer_cast<Field>(value);
}

/// Runs a method without arguments.
template <class Owner, void (Owner::*METHOD)()>
void invokeMethod(CentralObject& owner) {
    (dynamic_cast<Owner&>(owner).*METHOD)();
}

/// Makes an instance without arguments.
template <class T>
std::shared_ptr<CentralObject> makeInstance() {
    return std::make_shared<T>();
}

inline constexpr Mark INJECT_MARK[] = {{"Inject"}};
inline constexpr Mark POST_INJECT_MARK[] = {{"PostInject"}};

/// A public field marked for injection.
template <class Owner, class Field, std::shared_ptr<Field> Owner::*MEMBER>
constexpr MemberDescription injectedField(std::string_view name) {
    return {.kind = MemberKind::VARIABLE,
            .name = name,
            .type = Field::TYPE,
            .marks = INJECT_MARK,
            .assign = &assignField<Owner, Field, MEMBER>};
}

/// A public method marked to run after injection.
template <class Owner, void (Owner::*METHOD)()>
constexpr MemberDescription postInjectMethod(std::string_view name) {
    return {.kind = MemberKind::METHOD, .name = name, .marks = POST_INJECT_MARK, .invoke = &invokeMethod<Owner, METHOD>};
}

/// What `instantiate` gives: nothing, a text, a class, or an object.
using Instance = std::variant<std::monostate, std::string, Class, std::shared_ptr<CentralObject>>;

/// Reads the compiled-in tables. Classes are known by name once they are registered with `registerClass`
/// (the hub's own are from the start) or once anything has described them.
class TypeUtility {
public:
    static void registerClass(Class type);
    static void registerInstantiator(const std::string& typeName, std::function<Instance()> instantiator);

    static std::string getObjectClassName(const CentralObject& object);
    static std::string getObjectClassName(Class type);
    /// Throws for a name that no known class has.
    static Class getClassFromName(const std::string& qualifiedName);
    /// Null for no object.
    static Class getClass(const CentralObject* object);
    /// Never throws: a failure is logged, unless suppressed, and gives nothing.
    static Instance instantiate(const std::string& className, bool suppressError = false);

    static std::optional<std::string> getFieldType(const CentralObject& object, std::string_view field);
    static bool isDynamic(const CentralObject& object);
    /// A class is always dynamic; asking is logged as an error.
    static bool isDynamic(Class type);
    static std::optional<std::string> getTypeHint(const CentralObject& object, std::string_view field);
    static std::optional<Mark> getEditorData(const CentralObject& object, std::string_view field);

    /// Made once for each qualified class name; a class and its instances share the one made first.
    static const TypeDescription& getTypeDescription(const CentralObject& object);
    static const TypeDescription& getTypeDescription(Class type);
    /// Null for a name that no known class has.
    static const TypeDescription* getClassDescription(const std::string& qualifiedName);

    /// Variables and accessors that can be read, in the table's order, then the object's own properties.
    static Strings getListOfPublicFields(const CentralObject* object);

private:
    static const TypeDescription& describe(Class type, bool asClass);
};

} // namespace mirel::extensions::central
