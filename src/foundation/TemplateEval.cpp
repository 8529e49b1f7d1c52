#include "foundation/TemplateEval.h"

#include "foundation/Log.h"

namespace mirel {
namespace {

constexpr int MAX_PASSES = 50;

/// A token whose answer names it twice doubles the text in every pass.
constexpr std::size_t MAX_LENGTH = 1 << 20;

} // namespace

std::string TemplateEval::eval(std::string text, const Resolve& resolve) const {
    for (int pass = 0; pass < MAX_PASSES && text.size() < MAX_LENGTH && contains(text, _start); ++pass) {
        const auto first = text.rfind(_start) + _start.size();
        const auto last = text.find(_end, first);
        if (last == std::string::npos) {
            Log::error("unable to evalute string: " + text);
            return "";
        }
        const std::string token = text.substr(first, last - first);
        text = replaceAll(text, _start + token + _end, resolve(token));
    }
    return text;
}

} // namespace mirel
