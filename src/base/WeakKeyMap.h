#pragma once

#include "base/Tracked.h"

#include <unordered_map>

namespace mirel {

/// Notes about `Tracked` objects that neither own them nor outlive them for long.
template <class Note>
class WeakKeyMap {
public:
    /// A default note the first time. The reference is good until the next call.
    Note& operator[](const Tracked& key) {
        if (_entries.size() >= _sweepAt) {
            std::erase_if(_entries, [](const auto& entry) { return !entry.second.key.alive(); });
            _sweepAt = 2 * _entries.size() + 64;
        }
        // A dead key's address may have gone to this one.
        auto& entry = _entries[&key];
        if (!entry.key.alive())
            entry = {key.lifetime(), Note()};
        return entry.note;
    }

private:
    struct Entry {
        Lifetime key;
        Note note;
    };

    std::unordered_map<const Tracked*, Entry> _entries;
    std::size_t _sweepAt = 0;
};

} // namespace mirel
