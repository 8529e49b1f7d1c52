/*
 * Splits a rectangle into quarters, level by level, until `_depth` reaches 0. `insert` and
 * `remove` go down into each quarter that the object's rectangle reaches, so one object may sit in
 * several leaves, while a point query follows a single path to one leaf. Quarters are made at the
 * first insert that needs them and dropped again once all four are empty.
 */
#pragma once

#include "foundation/IntRect.h"

#include <algorithm>
#include <set>

namespace mirel {

/// Finds objects by the rectangles that they cover. Only the leaves store them; what lies outside the bounds
/// lands in the leaves at the border. `T` is a handle, such as a pointer.
template <class T>
class QuadTreeNode {
public:
    QuadTreeNode(int depth, const IntRect& bounds)
        : _depth(depth), _bounds(bounds), _centerX(middle(bounds.x1, bounds.x2)),
          _centerY(middle(bounds.y1, bounds.y2)) {}

    void insert(const T& object, const IntRect& area) {
        if (_depth == 0) {
            // Inserting again replaces the entry in this leaf only. An object that moves must
            // first be removed with its old area, or leaves that only the old area reached keep
            // it.
            remove(object, area);
            return _items.push_back({object, area});
        }
        if (_quarters.empty())
            divide();
        forQuartersReachedBy(area, [&](QuadTreeNode& quarter) { quarter.insert(object, area); });
    }

    /// `area` is the one that the object was inserted with.
    void remove(const T& object, const IntRect& area) {
        std::erase_if(_items, [&](const Item& item) { return item.object == object; });
        if (_quarters.empty())
            return;
        forQuartersReachedBy(area, [&](QuadTreeNode& quarter) { quarter.remove(object, area); });
        if (std::ranges::all_of(_quarters, &QuadTreeNode::isEmpty))
            _quarters.clear();
    }

    /// Appends the objects whose rectangle holds the point, and answers how many.
    int findOnPoint(Point point, std::vector<T>& found) const {
        // Must agree with the order in `divide` and the comparisons in `forQuartersReachedBy`: a
        // point exactly on the centre belongs to the right or lower quarter.
        if (!_quarters.empty())
            return _quarters[(point.y < _centerY ? 0 : 2) + (point.x < _centerX ? 0 : 1)].findOnPoint(point,
                                                                                                      found);
        // `found` may already hold objects from earlier queries, so only those added here are
        // counted.
        const auto before = found.size();
        for (const Item& item : _items) {
            if (item.area.containsPoint(point))
                found.push_back(item.object);
        }
        return static_cast<int>(found.size() - before);
    }

    // A set, because an object that spans several leaves is met once in each.
    void getAllItems(std::set<T>& all) const {
        for (const Item& item : _items)
            all.insert(item.object);
        for (const QuadTreeNode& quarter : _quarters)
            quarter.getAllItems(all);
    }

    bool isEmpty() const { return _items.empty() && _quarters.empty(); }

private:
    struct Item {
        T object;
        IntRect area;
    };

    // Added as `long long`, since the sum of two large coordinates, such as 2000000000 twice,
    // would overflow an `int`.
    static int middle(long long low, long long high) { return static_cast<int>((low + high) / 2); }

    void divide() {
        // Left to right, then top to bottom: an index's remainder by 2 is its column, and its half
        // is its row.
        _quarters = {{_depth - 1, {_bounds.x1, _bounds.y1, _centerX, _centerY}},
                     {_depth - 1, {_centerX, _bounds.y1, _bounds.x2, _centerY}},
                     {_depth - 1, {_bounds.x1, _centerY, _centerX, _bounds.y2}},
                     {_depth - 1, {_centerX, _centerY, _bounds.x2, _bounds.y2}}};
    }

    void forQuartersReachedBy(const IntRect& area, auto visit) {
        // The far edge counts as covered. With the centre at 50, an area from 40 to 50 reaches
        // both columns, and one from 50 to 60 only the right.
        const bool columns[] = {area.x1 < _centerX, area.x2 >= _centerX};
        const bool rows[] = {area.y1 < _centerY, area.y2 >= _centerY};
        for (int index = 0; index < 4; ++index) {
            if (columns[index % 2] && rows[index / 2])
                visit(_quarters[index]);
        }
    }

    // Levels still below this node; 0 marks a leaf.
    int _depth;
    IntRect _bounds;
    int _centerX;
    int _centerY;
    std::vector<QuadTreeNode> _quarters;
    std::vector<Item> _items;
};

} // namespace mirel
