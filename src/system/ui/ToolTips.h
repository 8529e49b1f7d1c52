#pragma once

#include "base/Events.h"
#include "foundation/Clock.h"
#include "foundation/Mutator.h"
#include "system/ui/IModule.h"

namespace mirel::display {
class MouseEvent;
class Sprite;
} // namespace mirel::display

namespace mirel::ui {

/// A module that supplies the live text of a tooltip.
class IHookableToToolTips : public virtual IModule {
public:
    virtual std::string getToolTip() = 0;
    /// The tooltip was taken down: the time to stop refreshing it.
    virtual void removeToolTip() = 0;
};

/// Binds keys of the string table to the modules that write their tooltips.
class ToolTipHooks {
public:
    /// Replaces an earlier binding of the key.
    void registerHook(std::string_view key, IHookableToToolTips* module);
    std::optional<std::string> getToolTip(std::string_view key) const;
    void removeToolTip(std::string_view key) const;

    /// A "change" on it rewrites the tooltip that is showing.
    EventDispatcher eventDispatcher;

private:
    StringMap<IHookableToToolTips*> _modules;
};

/// Shows a short text beside the pointer while it rests on a registered object.
class ToolTips : public Tracked, public Singleton<ToolTips> {
public:
    /// The key is the uid of a notice, scalar, scene, chapter or string, or a link such as "MARKET:@FARM".
    /// Registering a target again replaces its key.
    static void registerToolTip(display::DisplayObject& target, std::string key);

    /// The layer, which the HUD puts above everything else.
    const std::shared_ptr<display::Sprite>& sprite() const { return _sprite; }
    ToolTipHooks& hooks() { return _hooks; }

    /// Takes down the tooltip that is pending or showing.
    void killToolTip();
    /// Rewrites the tooltip that is showing. Its box keeps its size.
    void updateText();

private:
    friend class mirel::Factory;

    struct Registration {
        Weak<display::DisplayObject> target;
        std::string key;
    };

    ToolTips() = default;
    void onCreated() override;

    void onRollOver(display::MouseEvent& event);
    void onMoveOver(display::MouseEvent& event);
    void onTargetGone(Event& event);
    void attach();
    void align();
    void setEffect(double effect);
    std::string compose(const std::string& key) const;

    std::shared_ptr<display::Sprite> _sprite;
    ToolTipHooks _hooks;
    std::vector<Registration> _registrations;
    /// Of the tooltip that is pending or showing.
    Registration _current;
    Clock::Id _pendingShow = 0;
    std::shared_ptr<display::Sprite> _shown;
    Mutator _fade;
};

} // namespace mirel::ui
