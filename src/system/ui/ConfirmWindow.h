#pragma once

#include "base/Events.h"
#include "system/ui/IWindow.h"

namespace mirel::ui {

struct ConfirmWindow_mc;

/// Asks whether to sell a buildable. Its owner opens it when it is ready, and closes it on the answer.
class ConfirmWindow : public EventDispatcher, public IWindow {
public:
    static constexpr const char* WINDOW_READY = "windowReady";
    /// The skin is not a confirm window's.
    static constexpr const char* WINDOW_FAILED = "windowFailed";
    static constexpr const char* WINDOW_CONFIRM_YES = "windowConfirmYes";
    static constexpr const char* WINDOW_CONFIRM_NO = "windowConfirmNo";

    explicit ConfirmWindow(std::string buildableUid) : _buildableUid(std::move(buildableUid)) {}

    /// May be ready before it returns.
    void load();
    bool confirmedYes() const { return _confirmedYes; }

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void answer(bool yes);

    std::string _buildableUid;
    std::shared_ptr<ConfirmWindow_mc> _skin;
    bool _confirmedYes = false;
};

} // namespace mirel::ui
