/*
 * Keeps a list of callbacks for each tag name and calls them with every line received for it.
 * Stopping only queues a removal, so a callback can stop itself while the list is being called.
 */
#include "engine/tags/WaitForTag.h"

namespace mirel::engine {

void WaitForTag::waitForTag(const std::string& name, TagCallback callback) {
    // Queued removals are applied first; otherwise an earlier stop of this same callback would
    // later remove the one being added now.
    removePending(name);
    _waiting[name].push_back(std::move(callback));
}

void WaitForTag::stopWaitForTag(const std::string& name, TagCallback callback) {
    _pendingRemovals[name].push_back(std::move(callback));
}

void WaitForTag::removeWaitForTag(const std::string& name, const TagCallback& callback) {
    const auto entry = _waiting.find(name);
    if (entry == _waiting.end())
        return;

    auto& callbacks = entry->second;
    if (const auto found = std::ranges::find(callbacks, callback); found != callbacks.end()) {
        *found = callbacks.back();
        callbacks.pop_back();
    }
    if (callbacks.empty())
        _waiting.erase(entry);
}

bool WaitForTag::tagReceived(const std::string& name, const TagFields& fields) {
    removePending(name);
    const auto entry = _waiting.find(name);
    if (entry == _waiting.end())
        return false;

    std::erase_if(entry->second, [](const TagCallback& callback) { return !callback; });
    // Runs over a copy, because a callback may add or remove callbacks of this name, which would
    // invalidate the iteration.
    for (const auto& callback : std::vector(entry->second))
        callback(name, fields);
    return true;
}

void WaitForTag::removePending(const std::string& name) {
    if (const auto pending = _pendingRemovals.extract(name))
        for (const auto& callback : pending.mapped())
            removeWaitForTag(name, callback);
}

} // namespace mirel::engine
