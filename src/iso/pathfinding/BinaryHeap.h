#pragma once

#include <vector>

namespace mirel::iso {

/// The open list of a search: tiles by lowest cost. How it breaks ties decides which of several equally short
/// routes a character takes, so it is not the standard library's heap.
class BinaryHeap {
public:
    void insert(int tile, int cost);
    int removeFirst();

    /// Lowers the cost of a tile that is in the heap.
    void resort(int tile, int cost);

    int numItems() const { return static_cast<int>(_list.size()); }
    void clear() { _list.clear(); }

private:
    struct Item {
        int tile;
        int cost;
    };

    void moveUp(int position);

    /// The parent of position p is p / 2, so the top has a single child.
    std::vector<Item> _list;
};

} // namespace mirel::iso
