#pragma once

#include "base/Instances.h"
#include "engine/ui/HostedMovie.h"
#include "platform/display/MovieClip.h"

namespace mirel::iso {
class BuildableObject;
}

namespace mirel::hud {

/// Something that the engine hosts over a world object and sets up through calls by name.
class Widget : public display::Sprite, public engine::IHostedMovie {
public:
    /// Null until the skin has arrived.
    display::MovieClip* sprite() const { return _sprite.get(); }

protected:
    /// Sets `_sprite` and calls `onSkin`, now or when the skin's library has loaded.
    void requestSkin(const std::string& className);
    virtual void onSkin() {}

    std::shared_ptr<display::MovieClip> _sprite;
};

/// The living widgets of one class.
template <class Member>
class WidgetRegistry : public Singleton<WidgetRegistry<Member>> {
public:
    /// Takes the place of an earlier widget under that key.
    void add(const std::string& key, Member& widget) {
        std::erase_if(_widgets, [](const auto& entry) { return !entry.second; });
        _widgets[key] = &widget;
    }

    /// Leaves a successor under the same key alone.
    void remove(const std::string& key, const Member& widget) {
        if (find(key) == &widget)
            _widgets.erase(key);
    }

    Member* find(std::string_view key) const {
        const auto found = _widgets.find(key);
        return found == _widgets.end() ? nullptr : found->second.get();
    }

    void setScale(double scale) const {
        for (const auto& [key, widget] : _widgets)
            if (widget)
                widget->setScale(scale);
    }

private:
    StringMap<Weak<Member>> _widgets;
};

/// 1 before there is a world.
double cameraZoom();

/// The address of the icon of what the building is crafting; empty when it crafts nothing.
std::string craftedItemIcon(const iso::BuildableObject& building);

/// Does what a tap on that building does, if the place has it.
void useBuilding(std::string_view objectId);

} // namespace mirel::hud
