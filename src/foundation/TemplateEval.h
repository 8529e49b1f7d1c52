#pragma once

#include <functional>
#include <string>

namespace mirel {

/// Expands marked tokens in a text, innermost first: with "[" and "]", "[a[b]]" resolves "b" and then "a"
/// joined with the answer. An answer is expanded in its turn, so outside text must not be given as one
/// unescaped.
class TemplateEval {
public:
    using Resolve = std::function<std::string(const std::string& token)>;

    TemplateEval(std::string start, std::string end) : _start(std::move(start)), _end(std::move(end)) {}

    /// A start marker without an end logs an error and gives "".
    std::string eval(std::string text, const Resolve& resolve) const;

private:
    std::string _start;
    std::string _end;
};

} // namespace mirel
