#pragma once

#include "base/Events.h"
#include "system/ui/HeldTaps.h"
#include "system/ui/IWindow.h"
#include "system/ui/carousel/Carousel.h"

namespace mirel::display {
class BitmapData;
class MovieClip;
} // namespace mirel::display
namespace mirel::ui {
class CarouselUIController;
}
namespace mirel::game {
class MarketItemType;
}
namespace mirel::model {
class PlayerScalarItemType;
}

namespace mirel::hud {

/// One offer of the not-enough window. A tap on it closes the window and buys.
class NotEnoughItem {
public:
    /// Without a clip it takes the skin "NotEnoughItem_mc".
    explicit NotEnoughItem(std::shared_ptr<display::MovieClip> clip = nullptr);
    /// Call it once. The clip goes on working without this object.
    void setData(const game::MarketItemType& offer);

    std::shared_ptr<display::MovieClip> sprite;
};

/// Holds and orders the offers, and makes their rows.
class NotEnoughItemFactory : public ui::IItemRenderFactory {
public:
    /// The rows are made like the `thumbArt` in the window's footprint, when there is one.
    explicit NotEnoughItemFactory(display::MovieClip& window);

    /// A uid of something that cannot be bought is logged and left out; an offer that this game has no way to
    /// sell is left out quietly.
    void setDataProvider(const Strings& uids);
    /// Each rule picks from the offers that are left: "@BEST" (the smallest that is more than `needAmount`),
    /// "@MOST_EXPENSIVE", "@LEAST_EXPENSIVE" or "@*" (all of them). Offers that no rule picks are dropped.
    void orderData(const Strings& rules, int needAmount = 0);
    const std::vector<const game::MarketItemType*>& offers() const { return _data; }

    int itemAmount() const override { return static_cast<int>(_data.size()); }
    std::shared_ptr<display::DisplayObject> create(int index) override;

private:
    std::vector<const game::MarketItemType*> _data;
    std::shared_ptr<display::MovieClip> _itemClass;
};

/// Tells the player what they lack, and offers the way out that the item's row chooses: things to buy, a
/// picture with a request to friends, or a quest.
class NotEnoughWindow : public EventDispatcher, public ui::IWindow {
public:
    static constexpr const char* WINDOW_READY = "windowReady";
    static constexpr const char* WINDOW_FAILED = "windowFailed";
    static constexpr int itemsPerCarouselPage = 2;

    /// Whether the window for that uid would offer anything that a tap can buy.
    static bool offersPurchase(const std::string& uid);

    /// Starts the preparation, which ends in one of the two events.
    void setData(const std::string& uid);

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    /// The frames of the skin.
    enum Layout { OFFERS = 1, PICTURE = 2, GOTO = 4 };

    void onCreated() override;
    void prepare();
    Layout chooseLayout() const;
    void writeTexts(Layout layout);
    void prepareOffers();
    void buildOfferList();
    void preparePicture();
    void prepareGoto();
    void showPicture(const std::shared_ptr<display::BitmapData>& picture);
    void reportReady();
    /// The window opens under the finger that tapped what was lacking, and its next tap would buy.
    void holdOffers();
    void close();

    std::shared_ptr<display::MovieClip> _sprite;
    const model::PlayerScalarItemType* _notEnoughItem = nullptr;
    std::shared_ptr<NotEnoughItemFactory> _itemFactory;
    std::shared_ptr<ui::Carousel> _carousel;
    std::shared_ptr<ui::CarouselUIController> _controller;
    ui::HeldTaps _offersHeld;
    bool _isReadyDispatched = false;
};

} // namespace mirel::hud
