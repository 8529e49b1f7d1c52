/*
 * Keeps tiles in a vector as a binary heap: new and cheaper items climb, and the last item, put in
 * place of a removed top, sinks.
 */
#include "iso/pathfinding/BinaryHeap.h"

#include <algorithm>

namespace mirel::iso {

void BinaryHeap::insert(int tile, int cost) {
    _list.push_back({tile, cost});
    moveUp(numItems() - 1);
}

int BinaryHeap::removeFirst() {
    // The heap must not be empty, since front() needs an item.
    const int first = _list.front().tile;
    _list.front() = _list.back();
    _list.pop_back();

    for (int position = 0;;) {
        int lowest = position;
        // Position 0 gets 0 and 1, and is never cheaper than itself; position 2 gets 4 and 5.
        for (const int child : {2 * position, 2 * position + 1}) {
            if (child < numItems() && _list[child].cost < _list[lowest].cost)
                lowest = child;
        }
        if (lowest == position)
            return first;
        std::swap(_list[position], _list[lowest]);
        position = lowest;
    }
}

void BinaryHeap::resort(int tile, int cost) {
    // A tile that is absent is ignored. The item can only climb, so a higher cost would break the
    // order.
    if (const auto item = std::ranges::find(_list, tile, &Item::tile); item != _list.end()) {
        item->cost = cost;
        moveUp(static_cast<int>(item - _list.begin()));
    }
}

void BinaryHeap::moveUp(int position) {
    for (; position > 0 && _list[position].cost < _list[position / 2].cost; position /= 2)
        std::swap(_list[position], _list[position / 2]);
}

} // namespace mirel::iso
