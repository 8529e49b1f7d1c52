#pragma once

#include "base/Callback.h"
#include "base/Text.h"

#include <memory>
#include <optional>

namespace mirel::display {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class TextField;
} // namespace mirel::display
namespace mirel::guided {
class GuidedExperienceManager;
}
namespace mirel::ui {
class IWindow;
class ModalWindowManager;
} // namespace mirel::ui
namespace mirel::game {
class MarketItemType;
}

/// What the market, crafting, order and inventory windows share. What takes a pointer does nothing for null.
namespace mirel::game::shop {

/// An entry of an item list: "3*WOOD", or a bare uid for one.
struct Amount {
    Amount(int count, std::string uid) : count(count), uid(std::move(uid)) {}
    explicit Amount(std::string_view entry);

    std::string toString() const;
    /// What the player sees of it, and how much of `count` that leaves.
    double owned() const;
    double missing() const;
    bool isHeld() const { return missing() == 0; }
    /// "owned/count"
    std::string progress() const;

    int count = 1;
    std::string uid;
};

/// Adds up the packs that make good what the player lacks. As in the rules, all count in the first's
/// currency.
class Bill {
public:
    /// Answers false for an item without a price.
    bool add(const MarketItemType& item, double missing);
    const std::optional<Amount>& total() const { return _total; }

private:
    std::optional<Amount> _total;
};

const MarketItemType* findMarketItem(std::string_view uid);
/// "3/15" for an item with an inventory limit, else "x3".
std::string quantityText(std::string_view uid);

bool holds(const Strings& entries);
/// When the player lacks something on the list, opens the not-enough window for it and answers false.
bool affords(const Strings& cost);
/// Asks the player's friends for an item.
void askFriendsFor(const std::string& uid);

/// Makes `action` what a tap on the button does for its owner. Without one the button does nothing.
void setTap(display::DisplayObject* button, const Tracked* owner, Callback<> action = {});
/// The same for a button that is hidden while it does nothing.
void offerButton(display::MovieClip* button, const Tracked* owner, Callback<> action = {});
/// The same for a button that is greyed out while it does nothing.
void armButton(display::MovieClip* button, const Tracked* owner, Callback<> action = {});
void toggleVisible(display::DisplayObject* panel);

/// Draws the first entry into a scalar view. Within a button that has a `bg` the price is centred on that.
void showPrice(display::MovieClip* holder, const Strings& cost, bool alignIcon = true);
/// Wraps the name unless that would cut a word in two.
void showName(display::TextField* field, const std::string& html, double margin = 10);

/// The picture of a holder that is reused. It loads only when it changes, and a late answer to an earlier
/// request is dropped.
class Picture : public Tracked {
public:
    /// `onDone` learns whether the picture is there.
    void show(display::DisplayObjectContainer* holder, const std::string& address,
              Callback<void(bool)> onDone = {});

private:
    Weak<display::DisplayObjectContainer> _holder;
    std::string _address;
};

/// A module's own window layer, above the main windows and below the not-enough window.
class SideWindows {
public:
    void open(std::shared_ptr<ui::IWindow> window);
    void close();

private:
    std::shared_ptr<ui::ModalWindowManager> _manager;
};

/// A button of the HUD that opens a window. It starts to work once the player has been at home.
class HudButton : public Tracked {
public:
    explicit HudButton(std::string windowName, Callback<> onOpened = {});

    void watchPlace();
    void setClip(display::DisplayObject& clip);

private:
    void check();
    void open();

    std::string _windowName;
    Callback<> _onOpened;
    Weak<display::DisplayObject> _clip;
};

/// Null until the HUD has made it.
guided::GuidedExperienceManager* tutorial();
void trackPopupShown(const std::string& trackingCode);
void trackTutorialAction(const std::string& action);

} // namespace mirel::game::shop
