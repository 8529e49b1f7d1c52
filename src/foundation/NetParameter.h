#pragma once

#include "base/Instances.h"
#include "base/Value.h"

namespace mirel::shell {

/// A named, typed start parameter. It has no value until it is set.
class NetParameter : public Tracked {
public:
    enum class Type { TEXT, NUMBER, BOOLEAN };

    /// The name is upper-cased. Of two parameters with one name, access by name reaches the later.
    explicit NetParameter(std::string_view name, Type type = Type::TEXT);
    NetParameter(const NetParameter&) = delete;

    const std::string& name() const { return _name; }

    /// Ignores null and, unless blanks are permitted, "", false and 0.
    void set(const Value& value, bool permitBlanks = false);
    void clearValue() { _value = {}; }

    bool hasValue() const { return !_value.isNull(); }
    const Value& value() const { return _value; }
    const Value& getValue() const { return _value; }
    std::string stringValue() const { return _value.toText(); }

    /// Answers false when there is no parameter of that name.
    static bool setParamByName(std::string_view name, const Value& value);

    /// Lists every parameter, with secrets masked.
    static std::string debug();

private:
    bool isSecret() const;
    /// Null when the value has no form of this parameter's type.
    Value convert(const Value& value) const;

    std::string _name;
    Type _type;
    Value _value;
};

/// Who is playing, as a hosting page would tell it.
struct JastrelParameters : Singleton<JastrelParameters> {
    NetParameter PID{"PID"};
    NetParameter FBID{"FBID"};
};

/// Which product the engine runs.
struct VindmereParameters : Singleton<VindmereParameters> {
    NetParameter MPPRODUCT{"MPPRODUCT"};
};

} // namespace mirel::shell
