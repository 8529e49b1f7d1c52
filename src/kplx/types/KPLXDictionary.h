#pragma once

#include "kplx/types/KPLXSerializable.h"

namespace mirel::kplx {

class KPLXArray;
class KPLXRequest;
class KPLXAggregateStatus;

/// A map from text keys to the SDK's values, in the order the keys came. Setters answer a status; getters
/// answer the value only when it is of their kind.
class KPLXDictionary : public KPLXSerializable {
public:
    std::string getJSONObjectType() const override { return "KPLXDictionary"; }

    KPLXStatus setValue(std::string_view key, std::optional<std::string> value);
    KPLXStatus setValueFromInt(std::string_view key, std::int32_t value = 0);
    /// Checks nothing: an absent dictionary is stored as nothing.
    KPLXStatus setValueFromDictionary(std::string_view key, std::shared_ptr<KPLXDictionary> value);
    /// A plain JSON list.
    KPLXStatus setValueFromArray(std::string_view key, std::optional<Value> list);
    KPLXStatus setValueFromKPLXArray(std::string_view key, std::shared_ptr<KPLXArray> value);
    KPLXStatus setValueFromRequest(std::string_view key, std::shared_ptr<KPLXRequest> value);
    KPLXStatus setValueAsKPLXStatus(std::string_view key, std::optional<KPLXStatus> value);
    KPLXStatus setValueAsKPLXAggregateStatus(std::string_view key, std::shared_ptr<KPLXAggregateStatus> value);

    std::optional<std::string> getValue(std::string_view key) const;
    /// 0 unless a whole number within 32 bits is stored.
    std::int32_t getValueAsInt(std::string_view key) const;
    std::shared_ptr<KPLXDictionary> getValueAsDictionary(std::string_view key) const;
    std::optional<Value> getValueAsArray(std::string_view key) const;
    std::shared_ptr<KPLXArray> getValueAsKPLXArray(std::string_view key) const;
    std::shared_ptr<KPLXRequest> getValueAsRequest(std::string_view key) const;
    std::optional<KPLXStatus> getValueAsKPLXStatus(std::string_view key) const;
    std::shared_ptr<KPLXAggregateStatus> getValueAsKPLXAggregateStatus(std::string_view key) const;

    /// "string", "number", "object", or "undefined" for a key that is not there.
    std::string getValueType(std::string_view key) const;
    const KPLXValue* find(std::string_view key) const { return _dictionary.find(key); }
    const OrderedMap<KPLXValue>& entries() const { return _dictionary; }

    std::uint32_t size() const { return _numCount; }
    bool isEmpty() const { return _numCount == 0; }
    /// INVALID_ARGUMENT for a key that is not there.
    KPLXStatus remove(std::string_view key);

    std::string toString() const override { return toString(1); }
    virtual std::string toString(int spacesLevel) const;

protected:
    std::optional<Value> toJSONImpl() const override;
    KPLXStatus fromJSONImpl(Value& object) override;

    /// Stores as every setter does, keeping the count.
    KPLXStatus store(std::string_view key, KPLXValue value);
    std::string describeEntries(int spacesLevel) const;

    std::uint32_t _numCount = 0;
    OrderedMap<KPLXValue> _dictionary;
};

} // namespace mirel::kplx
