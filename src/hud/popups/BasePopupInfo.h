#pragma once

#include "base/Tracked.h"
#include "system/ui/HeldTaps.h"
#include "system/ui/IWindow.h"

#include <string>

namespace mirel::display {
class BitmapData;
class MovieClip;
class Sprite;
} // namespace mirel::display
namespace mirel::game {
class MarketItemType;
}
namespace mirel::model {
class PlayerScalarItemType;
}

namespace mirel::hud {

/// The base of the popups that describe one item, and may sell it or lead to where it can be had.
///
/// The skin has `close_btn` and the icon box `image`, and may have `title_txt`, `desc_txt`, `purchase_btn`
/// (with `cost`) and `goto_btn`. Make a popup with `create`: its set-up may run before that returns.
class BasePopupInfo : public Tracked, public ui::IWindow {
public:
    void doOpen() override {}
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

protected:
    explicit BasePopupInfo(std::string uid);
    void onCreated() override;

    /// The class name of the skin. Every popup gives its own.
    virtual std::string skinMC() const;
    /// Overrides of these two call the base first.
    virtual void _onSkinLoaded(const std::shared_ptr<display::DisplayObject>& skin);
    virtual void _init();
    virtual void _initPurchaseButton();
    /// Closes the popup through the window manager of its screen.
    virtual void _handleClose() {}
    /// For a popup to attach to `goto_btn`.
    void _onGotoClicked();
    virtual void _onPurchase();
    virtual void _onPurchaseResponse();
    void _disablePurchaseButton() { setPurchaseEnabled(false); }
    void _enablePurchaseButton() { setPurchaseEnabled(true); }

    std::string _uid;
    std::shared_ptr<display::MovieClip> _skin;
    model::PlayerScalarItemType* _psItem = nullptr;
    std::shared_ptr<display::Sprite> _container;

private:
    const game::MarketItemType* marketItem() const;
    void showIcon(const std::shared_ptr<display::BitmapData>& picture);
    void setPurchaseEnabled(bool enabled);
    void gotoCrafting() const;

    ui::HeldTaps _held;
};

} // namespace mirel::hud
