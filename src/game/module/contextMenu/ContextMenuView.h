#pragma once

#include "foundation/Mutator.h"
#include "foundation/Quiesce.h"
#include "model/content/ContextMenuSetType.h"

namespace mirel::display {
class Bitmap;
class DisplayObject;
class MovieClip;
class Sprite;
} // namespace mirel::display

namespace mirel::game {

class ContextMenuItem;

/// Draws the menu bar, which has two strips of one skin: the default strip at the bottom right, which slides
/// open and shut as a whole, and the context strip in the middle, whose items fly in and out one by one. Only
/// one of them is out at a time, so a request is noted as the next action, and carried out step by step.
class ContextMenuView : public Tracked {
public:
    /// Between the starts of two slots.
    static constexpr Millis ANIM_SPEED = 100ms;
    /// How far the context strip rises for the edit bar, in that bar's pixels.
    static constexpr double EDIT_MODE_OFFSET = -200;

    ContextMenuView();

    display::Sprite& container() const { return *_container; }
    void enableInput(bool enable);

    bool defaultMenuOpen() const { return _defaultOpen; }
    display::MovieClip* getLastMenuItem() const;
    display::MovieClip* getDefaultMenuItemByCommand(std::string_view command) const;
    void addMenuAnimFinishCallback(Callback<> callback) { _finishCallbacks.push_back(std::move(callback)); }

    /// The lines above the menus that follow.
    void displayInfo(std::string name, std::string status = {});
    /// With `forceUpdate`, a menu that is just coming in comes in once more.
    void displayMenu(const ContextMenuSetType& set, bool forceUpdate = false);
    /// With `forceOpen`, the default strip opens this once even if the player has shut it.
    void showDefault(bool forceOpen = false);

    void reposition(int width, int height);
    void toggleEditMode();

    /// Where the buttons of the context strip rest when they show, in stage pixels. It is known before they
    /// come in, so that what they would cover can be kept clear of them.
    Rectangle contextStripBounds() const;
    /// How far the default strip reaches in from the right edge while it is open, in stage pixels.
    double defaultStripOpenWidth() const;

private:
    enum Action { STATE_CHANGE_NO_ACTION, STATE_CHANGE_MENU, STATE_DEFAULT_MENU };

    struct Strip {
        std::shared_ptr<display::MovieClip> clip;
        std::vector<std::shared_ptr<ContextMenuItem>> slots;
        double width = 0;
        /// The slots in use.
        int count = 0;

        int unusedSlots() const { return static_cast<int>(slots.size()) - count; }
    };

    void onCreated() override;
    void takeSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void makeStrip(Strip& strip, const std::shared_ptr<display::DisplayObject>& skin);
    void measureSkin();
    void showDefaultItems();
    void followTopBar();

    void onMenuButton();
    void setButtonTitle();
    void loadButtonPicture(std::string_view constant, std::shared_ptr<display::Bitmap>& picture);
    void updateButtonPicture();

    static void fill(Strip& strip, const ContextMenuItems& items);
    void showInfo();
    void hideInfo();

    double scaleOf(const Strip& strip) const;
    double stripY(double scale) const;
    double defaultStripX() const;
    void placeDefaultStrip();
    void placeContextStrip();

    void request(Action action);
    void step();
    void stepTowardsMenu();
    void stepTowardsDefault();
    void slideDefault(bool open);
    void onSlideFinished(bool opened);
    void animateIn();
    void animateOut();
    void startNextSlot();
    void onMenuIn();
    void onMenuOut();

    std::shared_ptr<display::Sprite> _container;
    Strip _default;
    Strip _context;

    int _stageWidth = 0;
    int _stageHeight = 0;
    double _slotSpacing = 0;
    double _slotHeight = 0;
    double _buttonWidth = 0;
    double _nameX = 0;

    std::shared_ptr<display::Bitmap> _openPicture;
    std::shared_ptr<display::Bitmap> _shutPicture;
    std::shared_ptr<display::DisplayObject> _buttonPlaceholder;

    const ContextMenuSetType* _shownSet = nullptr;
    const ContextMenuSetType* _pendingSet = nullptr;
    std::string _name;
    std::string _status;
    bool _pendingForcedUpdate = false;

    Action _nextAction = STATE_CHANGE_NO_ACTION;
    bool _inTransition = false;
    bool _defaultOpen = true;
    bool _playerWantsOpen = true;
    bool _forceOpen = false;
    /// From the end of their coming in to the end of their going out.
    bool _slotsAreUp = false;
    int _slotsToStart = 0;
    Quiesce _slotTimer{this, &ContextMenuView::startNextSlot, ANIM_SPEED};
    Mutator _closeTween;
    Mutator _openTween;
    std::vector<Callback<>> _finishCallbacks;
};

} // namespace mirel::game
