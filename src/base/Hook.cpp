#include "base/Hook.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace mirel {

namespace {

/// The required hooks that exist now. Most are made before `main` and live until the program ends.
std::vector<const AnyHook*>& requiredHooks() {
    static std::vector<const AnyHook*> hooks;
    return hooks;
}

} // namespace

AnyHook::AnyHook(std::string_view name, bool required) : _name(name), _required(required) {
    if (required)
        requiredHooks().push_back(this);
}

AnyHook::~AnyHook() {
    if (_required)
        std::erase(requiredHooks(), this);
}

void AnyHook::checkRequired() {
    std::string missing;
    for (const auto* hook : requiredHooks())
        if (!hook->lent())
            missing += (missing.empty() ? "" : ", ") + std::string(hook->name());
    if (!missing.empty())
        throw std::logic_error("nothing lent the required hooks " + missing);
}

void AnyHook::throwNotLent() const {
    throw std::logic_error("nothing lent the hook " + std::string(_name));
}

} // namespace mirel
