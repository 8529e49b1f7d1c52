#pragma once

#include "base/Numbers.h"
#include "base/Text.h"

namespace mirel::engine {

/// The fields of a tag line after its name, or the arguments of a client event, counted from 0.
/// A field past the end is absent: it reads as "", 0, false or NaN, or as the fallback given.
class TagFields {
public:
    TagFields() = default;
    explicit TagFields(Strings fields) : _fields(std::move(fields)) {}

    std::size_t size() const { return _fields.size(); }
    bool has(std::size_t index) const { return index < size(); }
    const Strings& all() const { return _fields; }

    const std::string& text(std::size_t index) const { return pieceAt(_fields, index); }
    std::string textOr(std::size_t index, std::string_view fallback) const;

    /// An empty field is 0, and one that is no number NaN. "0x" begins a hexadecimal number.
    double number(std::size_t index, double fallback = NOT_A_NUMBER) const;

    /// The number without its fraction, wrapped to 32 bits; 0 when it is none.
    std::int32_t integer(std::size_t index, std::int32_t fallback = 0) const;
    std::uint32_t unsignedInteger(std::size_t index) const { return toUint(text(index)); }

    /// Whether the field is exactly "1".
    bool isOne(std::size_t index) const { return text(index) == "1"; }
    /// Whether the field is exactly "true".
    bool isTrue(std::size_t index) const { return text(index) == "true"; }

    /// The field split at ",". An empty or absent field has no items.
    Strings list(std::size_t index) const;

private:
    Strings _fields;
};

} // namespace mirel::engine
