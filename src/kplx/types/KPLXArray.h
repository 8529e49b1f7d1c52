#pragma once

#include "kplx/types/KPLXSerializable.h"

namespace mirel::kplx {

class KPLXUser;
class KPLXRequest;

/// A list whose elements share one kind: texts ("String"), integers ("int"), users or requests. An array
/// read from JSON takes its kind from its first element.
class KPLXArray : public KPLXSerializable {
public:
    static constexpr std::string_view JSON_ARRAY_DATA_KEY = "data";

    std::string getJSONObjectType() const override { return "KPLXArray"; }

    /// The element type name; none while it is unset.
    const std::optional<std::string>& getValueType() const { return _type; }
    std::size_t size() const { return _array.size(); }
    bool isEmpty() const;

    KPLXStatus pushValue(std::optional<std::string> text);
    /// 0 is a value like any other: it is the request type INVITE.
    KPLXStatus pushInt(std::uint32_t value);
    KPLXStatus pushUserValue(std::shared_ptr<KPLXUser> user);
    KPLXStatus pushRequestValue(std::shared_ptr<KPLXRequest> request);

    std::optional<std::string> getValueAt(std::size_t index) const;
    std::int32_t getIntAt(std::size_t index) const;
    std::shared_ptr<KPLXUser> getUserValueAt(std::size_t index) const;
    std::shared_ptr<KPLXRequest> getRequestValueAt(std::size_t index) const;

    /// Each answers only when the element type is theirs. An element of another kind gives nothing in its
    /// place.
    std::optional<Strings> toStringArray() const;
    std::optional<std::vector<double>> toIntArray() const;
    std::optional<std::vector<std::shared_ptr<KPLXUser>>> toUserArray() const;
    std::optional<std::vector<std::shared_ptr<KPLXRequest>>> toRequestArray() const;
    const std::vector<KPLXValue>& elements() const { return _array; }

    std::string toString() const override { return toString(1); }
    std::string toString(int spacesLevel) const;

protected:
    std::optional<Value> toJSONImpl() const override;
    KPLXStatus fromJSONImpl(Value& object) override;

private:
    KPLXStatus push(std::string_view type, KPLXValue element);
    template <class T>
    std::optional<std::vector<std::shared_ptr<T>>> objectsOf(std::string_view type) const;

    std::optional<std::string> _type;
    std::vector<KPLXValue> _array;
};

} // namespace mirel::kplx
