/*
 * Implements a list whose elements share one type, named by a text in `_type`. The push methods
 * refuse missing values and go through `push`, which fixes the type at the first element and
 * rejects others after it. Reading by index gives a fallback instead of failing, while the
 * whole-list conversions return nothing when the list has another type. JSON carries the elements
 * without a separate type entry, so loading works the type out from the first one.
 */
#include "kplx/types/KPLXArray.h"

#include "kplx/types/KPLXRequest.h"
#include "kplx/types/KPLXUser.h"
#include "kplx/utils/DataUtils.h"

namespace mirel::kplx {

// These texts are compared with `_type`. For objects, loading takes `_type` from the JSON itself,
// so the two object names must match what is written there, or `toUserArray` and `toRequestArray`
// return nothing.
constexpr std::string_view STRING_TYPE = "String";
constexpr std::string_view INT_TYPE = "int";
constexpr std::string_view USER_TYPE = "KPLXUser";
constexpr std::string_view REQUEST_TYPE = "KPLXRequest";

// True for no elements and also for nothing but holes: a list of two holes has size 2 and still
// counts as empty.
bool KPLXArray::isEmpty() const {
    return std::ranges::all_of(_array, [](const KPLXValue& element) { return element.isAbsent(); });
}

KPLXStatus KPLXArray::push(std::string_view type, KPLXValue element) {
    // A mismatch changes nothing. After `pushInt(5)`, `pushValue("a")` returns INVALID_ARGUMENT
    // and the list keeps its one number.
    if (_type && *_type != type)
        return KPLXStatus(KPLXStatus::INVALID_ARGUMENT);
    _type = std::string(type);
    _array.push_back(std::move(element));
    return KPLXStatus(KPLXStatus::SUCCESS);
}

KPLXStatus KPLXArray::pushValue(std::optional<std::string> text) {
    // A missing text is refused before `push`, so it neither adds a hole nor fixes the type.
    if (!text)
        return KPLXStatus(KPLXStatus::INVALID_ARGUMENT);
    return push(STRING_TYPE, std::move(*text));
}

KPLXStatus KPLXArray::pushInt(std::uint32_t value) {
    // A double holds every 32-bit integer exactly, so 4294967295 is stored without rounding.
    return push(INT_TYPE, static_cast<double>(value));
}

KPLXStatus KPLXArray::pushUserValue(std::shared_ptr<KPLXUser> user) {
    if (!user)
        return KPLXStatus(KPLXStatus::INVALID_ARGUMENT);
    return push(USER_TYPE, KPLXObject(std::move(user)));
}

KPLXStatus KPLXArray::pushRequestValue(std::shared_ptr<KPLXRequest> request) {
    if (!request)
        return KPLXStatus(KPLXStatus::INVALID_ARGUMENT);
    return push(REQUEST_TYPE, KPLXObject(std::move(request)));
}

std::optional<std::string> KPLXArray::getValueAt(std::size_t index) const {
    // The bound is tested first, as the second half would otherwise index past the end.
    if (index >= _array.size() || !_array[index].text())
        return std::nullopt;
    return *_array[index].text();
}

std::int32_t KPLXArray::getIntAt(std::size_t index) const {
    // 0 stands for an index past the end, for an element without an integer, and for a stored 0
    // alike.
    return index < _array.size() ? _array[index].integer().value_or(0) : 0;
}

std::shared_ptr<KPLXUser> KPLXArray::getUserValueAt(std::size_t index) const {
    return index < _array.size() ? _array[index].as<KPLXUser>() : nullptr;
}

std::shared_ptr<KPLXRequest> KPLXArray::getRequestValueAt(std::size_t index) const {
    return index < _array.size() ? _array[index].as<KPLXRequest>() : nullptr;
}

std::optional<Strings> KPLXArray::toStringArray() const {
    // An untyped list fails this test too, so a new list gives no value rather than an empty list.
    if (_type != STRING_TYPE)
        return std::nullopt;
    Strings texts;
    // An element without text becomes an empty string and is not skipped, so positions agree with
    // `getValueAt`.
    for (const auto& element : _array)
        texts.push_back(element.text() ? *element.text() : std::string());
    return texts;
}

std::optional<std::vector<double>> KPLXArray::toIntArray() const {
    if (_type != INT_TYPE)
        return std::nullopt;
    std::vector<double> numbers;
    // Holes become 0 here for the same reason.
    for (const auto& element : _array)
        numbers.push_back(element.number() ? *element.number() : 0);
    return numbers;
}

// Defined in this source file, so it is instantiated just for the two callers below; a use from
// another source file would not link without an explicit instantiation.
template <class T>
std::optional<std::vector<std::shared_ptr<T>>> KPLXArray::objectsOf(std::string_view type) const {
    if (_type != type)
        return std::nullopt;
    std::vector<std::shared_ptr<T>> objects;
    for (const auto& element : _array)
        objects.push_back(element.as<T>());
    return objects;
}

std::optional<std::vector<std::shared_ptr<KPLXUser>>> KPLXArray::toUserArray() const {
    return objectsOf<KPLXUser>(USER_TYPE);
}

std::optional<std::vector<std::shared_ptr<KPLXRequest>>> KPLXArray::toRequestArray() const {
    return objectsOf<KPLXRequest>(REQUEST_TYPE);
}

std::string KPLXArray::toString(int spacesLevel) const {
    // Tests the size and not `isEmpty`, so a list of holes is still printed element by element.
    if (_array.empty())
        return "[KPLXArray: empty]";
    std::string text = fmt::format("[KPLXArray of {}, size {}]:\n", _type.value_or("undefined"), _array.size());
    // Each level indents by four spaces: at level 2 an element gets 8, and its own content is
    // printed at level 3.
    for (const auto& element : _array)
        text += std::string(4 * spacesLevel, ' ') + element.toString(spacesLevel + 1) + "\n";
    return text + "[end KPLXArray]";
}

// Writes an entry for every element, holes included, so the length survives.
std::optional<Value> KPLXArray::toJSONImpl() const {
    Value data = Value::list();
    for (const auto& element : _array)
        data.push(element.toJson());
    return Value::map({{JSON_ARRAY_DATA_KEY, std::move(data)}});
}

KPLXStatus KPLXArray::fromJSONImpl(Value& object) {
    Value* data = object.find(JSON_ARRAY_DATA_KEY);
    // Returns before anything is changed, so a failed load keeps the previous contents and type.
    if (!data || !data->isList()) {
        KPLXTrace::line("no data for some reason?!?");
        return KPLXStatus(KPLXStatus::INVALID_ARGUMENT);
    }

    auto& items = data->editItems();
    // Only the first element decides the type; later ones are not compared with it, unlike in
    // `push`.
    const Value* first = items.empty() ? nullptr : &items.front();
    if (first && (first->isMap() || first->isList()))
        _type = (*first)[JSON_TYPE_KEY].isText() ? std::optional((*first)[JSON_TYPE_KEY].text()) : std::nullopt;
    else if (first && first->isNumber())
        _type = std::string(INT_TYPE);
    else if (first && first->isText())
        _type = std::string(STRING_TYPE);
    else if (first)
        KPLXTrace::line(std::string("no matching mType for: -> ") + (first->isBool() ? "boolean" : "object"));

    // Drops the old elements and makes a hole for each item, so that skipped items keep their
    // place: from "a", null, "b" the hole is at index 1 and "b" stays at index 2.
    _array.assign(items.size(), std::monostate());
    for (std::size_t index = 0; index < items.size(); ++index) {
        // A null or boolean element has no typed form; it stays out, as a hole.
        if (!items[index].isNull() && !items[index].isBool())
            _array[index] = DataUtils::initializeFromObject(items[index]);
    }
    return KPLXStatus(KPLXStatus::SUCCESS);
}

} // namespace mirel::kplx
