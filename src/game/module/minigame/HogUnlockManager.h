#pragma once

#include "base/Instances.h"
#include "system/ui/IWindow.h"

#include <set>

namespace mirel::display {
class MovieClip;
}

namespace mirel::game {

/// Shows, once a run, that a hidden-object scene has been unlocked: its scalar has become 1.
class PopupHogUnlock;

class HogUnlockManager : public Tracked, public Singleton<HogUnlockManager> {
public:
    /// Hands over a popup that is ready to open; null for one that the manager does not hold.
    std::shared_ptr<PopupHogUnlock> release(const PopupHogUnlock& popup);

    /// The scenes whose popup has been shown in this run.
    const std::set<std::string>& shown() const { return _shown; }

private:
    friend class mirel::Factory;
    HogUnlockManager() = default;
    void onCreated() override;

    void watch();
    void onChange();

    std::set<std::string> _shown;
    /// Popups that wait for their skin or their delay.
    std::vector<std::shared_ptr<PopupHogUnlock>> _waiting;
    bool _watching = false;
};

/// Tells the player which scene has opened, with a button that goes to it.
class PopupHogUnlock : public Tracked, public ui::IWindow {
public:
    static constexpr const char* SKIN = "PopupHogUnlock_mc";

    void setData(const std::string& sceneUid);

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void fill();
    void close();
    void openScene();

    std::string _uid;
    std::shared_ptr<display::MovieClip> _skin;
    bool _filling = false;
};

} // namespace mirel::game
