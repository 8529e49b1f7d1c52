/*
 * Keeps the rows of a table by uid. Rows displaced by clearing, removing or including are moved to
 * a retired list, so plain pointers to them stay valid while the codec lives.
 */
#include "model/content/Codec.h"

namespace mirel::model {

void BaseCodec::clearData() {
    for (const auto& [uid, row] : _items)
        _retired.push_back(row);
    _items.clear();
}

void BaseCodec::includeSubGroup(const BaseCodec& child) {
    for (const auto& [uid, row] : child._items) {
        if (row->uid.empty())
            continue;
        // A new uid gets a null slot here, hence the null tests below. Finding the same row
        // already there means a repeated include, which must not retire a row still in use.
        auto& slot = _items[uid];
        if (slot == row || (slot && slot->isDefined && !row->isDefined))
            continue;
        if (slot)
            _retired.push_back(slot);
        slot = row;
    }
}

bool BaseCodec::isItemTagged(std::string_view uid, std::string_view tag) const {
    // The qualified call bypasses any override of `findItem`, so only this table's own rows are
    // consulted.
    const auto* row = BaseCodec::findItem(uid);
    return row && row->hasTag(tag);
}

bool BaseCodec::isItemDecorated(std::string_view uid, std::string_view decorator) const {
    const auto* row = BaseCodec::findItem(uid);
    return row && row->hasDecorator(decorator);
}

BaseItem* BaseCodec::findItem(std::string_view uid) const {
    const auto* row = _items.find(uid);
    return row ? row->get() : nullptr;
}

void BaseCodec::removeItem(std::string_view key) {
    if (auto* row = _items.find(key)) {
        _retired.push_back(*row);
        _items.erase(key);
    }
}

void BaseCodec::addItem(std::string_view key, std::shared_ptr<BaseItem> row) {
    _items[key] = std::move(row);
}

} // namespace mirel::model
