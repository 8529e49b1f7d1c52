#pragma once

#include "base/Instances.h"
#include "system/ui/gesture/GestureCarousel.h"

#include <utility>

namespace mirel::display {
class MovieClip;
}

namespace mirel::ui {

/// The base of a carousel's items: a skin in a container. The compositor keeps the picture of whatever has
/// not changed, so an item that moves needs no copy of itself.
class CachedGestureItem : public Tracked, public IGestureCarouselItem {
public:
    int index() const override { return _index; }
    void setIndex(int index) override { _index = index; }
    display::Sprite& getSprite() const override { return *_containerSprite; }

    void reset() override {}
    void update() override {}
    void enable() override;
    void disable() override;
    /// Also drops every callback that is bound to the item.
    void destroy() override;

protected:
    CachedGestureItem();

    void _setItemSprite(std::shared_ptr<display::MovieClip> skin);
    virtual void _addedToStage() {}
    virtual void _removedFromStage() {}

    /// Null until it is set, and after `destroy`.
    std::shared_ptr<display::MovieClip> _sprite;

private:
    std::shared_ptr<display::Sprite> _containerSprite;
    int _index = -1;
};

/// A factory that makes an item only when its pool is empty. `Item` has `setData(Row)`, unless `fill` is
/// overridden.
template <class Row, class Item>
class PooledItemFactory : public IGestureItemFactory {
public:
    const std::vector<Row>& data() const { return _data; }
    virtual void setData(std::vector<Row> rows) { _data = std::move(rows); }

    int itemCount() const override { return static_cast<int>(_data.size()); }

    std::shared_ptr<IGestureCarouselItem> getItemFromPool(int index) override {
        if (_pool.empty())
            _pool.push_back(makeItem());
        const std::shared_ptr<Item> item = _pool.back();
        _pool.pop_back();
        item->setIndex(index);
        fill(*item, _data.at(index));
        return item;
    }

    void returnItemToPool(std::shared_ptr<IGestureCarouselItem> item) override {
        item->setIndex(-1);
        item->reset();
        _pool.push_back(std::static_pointer_cast<Item>(item));
    }

    /// The items live until the frame ends: a window often closes inside the tap on one of them.
    void destroy() override {
        for (const auto& item : std::exchange(_pool, {})) {
            item->destroy();
            releaseAtFrameEnd(item);
        }
    }

protected:
    virtual std::shared_ptr<Item> makeItem() = 0;
    virtual void fill(Item& item, const Row& row) {
        if constexpr (requires { item.setData(row); })
            item.setData(row);
    }

private:
    std::vector<Row> _data;
    std::vector<std::shared_ptr<Item>> _pool;
};

} // namespace mirel::ui
