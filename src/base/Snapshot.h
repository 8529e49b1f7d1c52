#pragma once

#include <utility>
#include <vector>

namespace mirel {

/// Calls `visit` for each item of a copy of `items`, so that the visits may add to and remove from the list.
/// The copy is made in `room`, which the walk before left empty, so that a list walked in every frame takes
/// no new block from the heap each time; a walk begun inside another takes room of its own.
template <class T, class Visit>
void forEachInCopy(const std::vector<T>& items, std::vector<T>& room, Visit&& visit) {
    std::vector<T> copy = std::move(room);
    copy.assign(items.begin(), items.end());
    for (const T& item : copy)
        visit(item);
    copy.clear();
    room = std::move(copy);
}

} // namespace mirel
