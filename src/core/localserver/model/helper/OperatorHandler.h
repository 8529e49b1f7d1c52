#pragma once

#include <string_view>

namespace mirel::localserver {

/// The comparison of a requirement such as "5<LEVEL", which reads from left to right.
struct Operator {
    /// The character between the number and the uid.
    std::string_view pattern;
    bool (*handleOperation)(double have, double number);
};

namespace OperatorHandler {

inline constexpr Operator OPERATORS[] = {
    {"*", [](double have, double number) { return have >= number; }},
    {"=", [](double have, double number) { return have == number; }},
    {">", [](double have, double number) { return number > have; }},
    {"<", [](double have, double number) { return number < have; }},
};

/// The first of `OPERATORS` that occurs anywhere in the requirement; null for a bare uid.
inline const Operator* getOperatorFromRequirement(std::string_view requirement) {
    for (const Operator& candidate : OPERATORS) {
        if (requirement.find(candidate.pattern) != std::string_view::npos)
            return &candidate;
    }
    return nullptr;
}

} // namespace OperatorHandler

} // namespace mirel::localserver
