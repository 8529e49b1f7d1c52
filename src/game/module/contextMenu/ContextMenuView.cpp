/*
 * Draws the menu bar as two strips cut from the same skin, one for the default menu and one for a
 * building's menu, and leads from one to the other by animation. Requests only record the wanted
 * state in `_nextAction`; `step` then starts one stage, and the end of that stage's animation
 * calls `step` again until the state is reached. While `_inTransition` is set a new request just
 * replaces the old one and waits. Positions follow from the unscaled measures taken once from the
 * skin, the number of filled slots and the current stage size.
 */
#include "game/module/contextMenu/ContextMenuView.h"

#include "game/module/contextMenu/ContextMenuItem.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/editMode/EditMode.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "hud/bars/TopBar.h"
#include "model/Model.h"
#include "model/content/LocalizationModel.h"
#include "platform/display/Display.h"
#include "system/ui/UIRegistry.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;
using hud::HUD;
using model::Model;

namespace {

constexpr const char* MENU_SKIN = "ContextMenu_mc";
constexpr Millis SLIDE_TIME = 500ms;

// Both flags are needed: the first covers the sprite itself, the second what lies inside it.
// `ContextMenuItem` also checks them on the containers around it before it accepts a tap on a
// moving item.
void setTakesInput(Sprite& sprite, bool enabled) {
    sprite.setMouseEnabled(enabled);
    sprite.setMouseChildren(enabled);
}

} // namespace

// The container exists before the skin does, so the module can add it to a layer and hide it right
// away.
ContextMenuView::ContextMenuView() : _container(create<Sprite>()) {}

void ContextMenuView::onCreated() {
    _container->setName("contextMenu");
    // The skin and the two pictures may arrive in either order. `updateButtonPicture` does nothing
    // while there is no strip, and `takeSkin` calls it once more.
    ui::UIRegistry::instance().autoRetryGetSkin(MENU_SKIN, {this, &ContextMenuView::takeSkin});
    loadButtonPicture("CONTEXT_MENU_BUTTON_ON_ICON", _openPicture);
    loadButtonPicture("CONTEXT_MENU_BUTTON_OFF_ICON", _shutPicture);
    HUD::eventDispatcher().addEventListener(HUD::EVENT_HUD_READY, this, [this] {
        if (auto* topBar = HUD::instance().topBar())
            topBar->events().addEventListener(DisplayEvent::RESIZE, this, &ContextMenuView::followTopBar);
    });
}

void ContextMenuView::takeSkin(const std::shared_ptr<DisplayObject>& skin) {
    // The strips need a clip each, as `measureSkin` takes different children out of them.
    // Measuring comes before the context slots are forced out, since that takes them off their
    // strip.
    makeStrip(_context, ui::UIRegistry::instance().getSkin(MENU_SKIN));
    makeStrip(_default, skin);
    _context.clip->setName("contextStrip");
    _default.clip->setName("defaultStrip");
    measureSkin();
    for (const auto& slot : _context.slots)
        slot->forceOut();

    _default.clip->require<DisplayObject>("menuButton")
        .addEventListener(MouseEvent::MOUSE_DOWN, this, &ContextMenuView::onMenuButton);
    setButtonTitle();
    Model::instance().localization().addEventListener(Event::CHANGE, this, &ContextMenuView::setButtonTitle);
    updateButtonPicture();
    showDefaultItems();
}

void ContextMenuView::makeStrip(Strip& strip, const std::shared_ptr<DisplayObject>& skin) {
    strip.clip = hud::asClip(skin);
    _container->addChild(strip.clip);
    // Names count from 1 and slots from 0, so `menuItem_1` becomes slot 0. The position arithmetic
    // relies on the slots being stored from left to right.
    for (int number = 1; number <= strip.clip->numChildren(); ++number)
        if (auto* slot = strip.clip->findClip(fmt::format("menuItem_{}", number)))
            strip.slots.push_back(create<ContextMenuItem>(*slot));
}

/// Each strip first loses the children that only the other one uses.
void ContextMenuView::measureSkin() {
    // These are read before any strip is scaled or moved, and before the children below are
    // removed. `_nameX` keeps the name's place in the skin, from which `placeContextStrip` starts
    // afresh each time.
    const auto& firstSlot = _default.clip->require<DisplayObject>("menuItem_1");
    _slotSpacing = _default.clip->require<DisplayObject>("menuItem_2").x() - firstSlot.x();
    _slotHeight = firstSlot.height();
    _buttonWidth = _default.clip->require<DisplayObject>("menuButton").width();
    _nameX = _context.clip->require<DisplayObject>("name_txt").x();

    _context.clip->removeChild(_context.clip->find<DisplayObject>("menuButton"));
    // Taken only after the removal, so that the button does not add to the width that `scaleOf`
    // divides by.
    _context.width = _context.clip->width();
    for (const char* line : {"name_txt", "status_txt"})
        _default.clip->removeChild(_default.clip->findText(line));
    _default.width = _default.clip->width();
}

void ContextMenuView::showDefaultItems() {
    const auto* setUid = Model::instance().constantCodec().find("DEFAULT_CONTEXT_MENU");
    if (!setUid)
        throw std::runtime_error(
            "No default context menu defined in data. Please populate the DEFAULT_CONTEXT_MENU constant.");
    const auto& set = ContextMenuModule::instance().contextMenuSetCodec().getMenuSet(setUid->string);
    // The strip must be filled before it is placed, because its x depends on the number of unused
    // slots.
    fill(_default, ContextMenuModule::filterDefaultMenu(set.menuItems));
    // The race game's default menu is empty: its button would open nothing.
    _default.clip->require<DisplayObject>("menuButton").setVisible(_default.count > 0);
    placeDefaultStrip();
    showDefault();
}

void ContextMenuView::enableInput(bool enable) {
    setTakesInput(*_container, enable);
}

MovieClip* ContextMenuView::getLastMenuItem() const {
    // While the default strip is open it is the one that counts; otherwise the context strip does,
    // even if it is still animating. Filled slots come first, so the last one is at `count - 1`.
    const Strip& strip = _defaultOpen ? _default : _context;
    return strip.count > 0 ? &strip.slots[strip.count - 1]->sprite() : nullptr;
}

MovieClip* ContextMenuView::getDefaultMenuItemByCommand(std::string_view command) const {
    // Stops at `count`, since a slot that was never filled has null data. Going from the right,
    // the last of several items with the same command is found.
    for (int index = _default.count - 1; index >= 0; --index)
        if (_default.slots[index]->data()->contextCommand == command)
            return &_default.slots[index]->sprite();
    return nullptr;
}

// The menu button.

void ContextMenuView::onMenuButton() {
    // The strip that folds by itself, as a moment after a drop, is noted to open again once it is shut; one
    // that folds for a building's menu lets that come in first.
    const bool foldingBack = _nextAction == STATE_DEFAULT_MENU && !_slotsAreUp && !_shownSet;
    if (_inTransition && !foldingBack)
        return;
    // Over a building's menu the button always asks for the default strip to open; otherwise it
    // toggles. The wish outlives a building's menu: `stepTowardsMenu` folds the strip without
    // clearing it, and `stepTowardsDefault` opens it again.
    _playerWantsOpen = _shownSet || !_playerWantsOpen;
    showDefault();
}

void ContextMenuView::setButtonTitle() {
    auto* title = _default.clip->findText("menuButton.title_txt");
    if (!title)
        return;
    title->setWordWrap(false);
    hud::UIHelper::setFittedText(title, hud::textOf("context_default_menu"), 50);
}

void ContextMenuView::loadButtonPicture(std::string_view constant, std::shared_ptr<Bitmap>& picture) {
    const auto* fileName = Model::instance().constantCodec().find(constant);
    if (!fileName)
        return;
    // `picture` refers to a member of this view, which the load fills in later. A failed load
    // leaves the member as it was, and the button keeps its placeholder.
    const auto keep = [this, &picture](const std::shared_ptr<BitmapData>& loaded) {
        if (loaded)
            picture = create<Bitmap>(loaded);
        updateButtonPicture();
    };
    hud::loadPicture(model::iconUri(fileName->string), {this, keep});
}

void ContextMenuView::updateButtonPicture() {
    auto* box = _default.clip ? _default.clip->findClip("menuButton.image_mc") : nullptr;
    if (!box || box->numChildren() == 0)
        return;
    // Only the first call finds the skin's own child in front, so it is remembered then; it is
    // taken out and put back below the picture on each update.
    if (!_buttonPlaceholder)
        _buttonPlaceholder = box->children().front();

    // The placeholder gives the box its size, to which the picture is fitted.
    box->removeChildren();
    box->addChild(_buttonPlaceholder);
    if (const auto& picture = _defaultOpen ? _openPicture : _shutPicture) {
        // The picture may still carry the scale of an earlier fitting, so it starts from its own
        // size again.
        picture->setScale(1);
        hud::UIHelper::centerDisplayObjectWithinContainer(*picture, *box);
    }
}

// What the strips show, and where.

void ContextMenuView::fill(Strip& strip, const ContextMenuItems& items) {
    // Items beyond the number of slots are left out. With 8 slots and 3 items, slots 0 to 2 get
    // data and join the strip, and slots 3 to 7 are taken off it.
    strip.count = static_cast<int>(std::min(items.size(), strip.slots.size()));
    const char* background = HUD::instance().editModeHUD() ? "edit_bg" : "bg";
    for (int index = 0; index < std::ssize(strip.slots); ++index) {
        if (index < strip.count)
            strip.slots[index]->setData(*items[index], background);
        else
            strip.slots[index]->sprite().removeFromParent();
    }
}

// Only stores the texts. They appear when `animateIn` calls `showInfo`, so a menu that is still
// leaving does not get the next one's name.
void ContextMenuView::displayInfo(std::string name, std::string status) {
    _name = std::move(name);
    _status = std::move(status);
}

void ContextMenuView::showInfo() {
    hideInfo();
    auto& name = _context.clip->require<TextField>("name_txt");
    auto& status = _context.clip->require<TextField>("status_txt");
    name.setHtmlText(_name);
    // Without a status the name takes its line; with one it moves up by its own height. For a
    // status at y 40 and a name 20 high, that is 40 or 20.
    name.setY(status.y() - (_status.empty() ? 0 : name.height()));
    _context.clip->addChild(name);
    if (!_status.empty()) {
        status.setHtmlText(_status);
        _context.clip->addChild(status);
    }
}

void ContextMenuView::hideInfo() {
    for (const char* line : {"name_txt", "status_txt"})
        _context.clip->removeChild(_context.clip->findText(line));
}

void ContextMenuView::followTopBar() {
    // The strips take their scale from the top bar, so a change of its size means placing them
    // anew for the same stage.
    if (const Stage* stage = _default.clip ? _default.clip->stage() : nullptr)
        reposition(toInt(stage->layoutSize().x), toInt(stage->layoutSize().y));
}

void ContextMenuView::reposition(int width, int height) {
    // The size is kept even before the skin arrives, as `showDefaultItems` places the default
    // strip by it.
    _stageWidth = width;
    _stageHeight = height;
    if (!_default.clip)
        return;
    placeDefaultStrip();
    placeContextStrip();
}

double ContextMenuView::scaleOf(const Strip& strip) const {
    const auto* topBar = HUD::instance().topBar();
    // Without a top bar the strip shrinks to fit the stage but never grows: 1000 wide on a stage
    // of 800 it gets 0.8, on a stage of 1200 it stays at 1.
    return topBar ? topBar->getScaleX() : std::min(1.0, _stageWidth / strip.width);
}

double ContextMenuView::stripY(double scale) const {
    return _stageHeight - _slotHeight * scale - HUD::BOTTOM_BAR_OFFSET;
}

/// Unused slots lie beyond the right edge, and of a shut strip all but the button does. An open strip's last slot
/// keeps as far from the right edge as the strip does from the lower one, so that its label is not pressed into
/// the corner; a shut one keeps none, or its first slot would peep in.
double ContextMenuView::defaultStripX() const {
    if (!_defaultOpen)
        return _stageWidth - _buttonWidth * scaleOf(_default);
    // With a width of 600, 2 unused slots, a spacing of 80 and a scale of 1, 440 is shown. On a
    // stage of 1000 the strip then starts at 560, less the margin.
    const double shown = _default.width - _default.unusedSlots() * _slotSpacing;
    return _stageWidth - shown * scaleOf(_default) - HUD::BOTTOM_BAR_OFFSET;
}

double ContextMenuView::defaultStripOpenWidth() const {
    if (!_default.clip)
        return 0;
    // The strip's own button is its leftmost part; the skin may begin to the left of it.
    const auto* button = _default.clip->find<DisplayObject>("menuButton");
    // Computed as for an open strip whatever its present state, so the answer does not change
    // while it slides.
    const double shown = _default.width - _default.unusedSlots() * _slotSpacing - (button ? button->x() : 0);
    return shown * scaleOf(_default) + HUD::BOTTOM_BAR_OFFSET;
}

void ContextMenuView::placeDefaultStrip() {
    const double scale = scaleOf(_default);
    _default.clip->setScale(scale);
    _default.clip->setPosition(defaultStripX(), stripY(scale));
}

void ContextMenuView::placeContextStrip() {
    const double scale = scaleOf(_context);
    const auto* editBar = HUD::instance().editModeHUD();
    const double offsetY = editBar && editBar->sprite() ? EDIT_MODE_OFFSET * editBar->sprite()->scaleY() : 0;
    _context.clip->setScale(scale);
    if (_context.count == 0)
        return _context.clip->setY(_stageHeight + offsetY);

    // Half the width of the filled slots, unscaled. With 3 slots at a spacing of 80 it is 120; for
    // a button width of 90, a scale of 1 and a stage of 1000, x is 500 - 210 = 290. The slots then
    // start a button's width further in, at 380, and end at 620, evenly about the middle.
    const double halfWidth = _context.count * _slotSpacing / 2;
    _context.clip->setPosition(_stageWidth / 2.0 - (_buttonWidth + halfWidth) * scale,
                               stripY(scale) + offsetY);
    auto& name = _context.clip->require<TextField>("name_txt");
    // Worked out from the skin's own x and not from the current one, so that repeated placing does
    // not make the name drift.
    name.setX(_nameX - _context.unusedSlots() * _slotSpacing - halfWidth + name.width() / 2);
    _context.clip->require<TextField>("status_txt").setX(name.x());
}

Rectangle ContextMenuView::contextStripBounds() const {
    if (!_context.clip)
        return {};
    const double scale = scaleOf(_context);
    const auto* editBar = HUD::instance().editModeHUD();
    const double offsetY = editBar && editBar->sprite() ? EDIT_MODE_OFFSET * editBar->sprite()->scaleY() : 0;
    // While no menu is shown, the room for a full strip is reported. Here `halfWidth` is already
    // in stage pixels: 3 slots at a spacing of 80 and a scale of 0.5 give 60, and so a width of
    // 120.
    const int shown = _context.count > 0 ? _context.count : static_cast<int>(_context.slots.size());
    const double halfWidth = shown * _slotSpacing / 2 * scale;
    return {_stageWidth / 2.0 - halfWidth, stripY(scale) + offsetY, halfWidth * 2, _slotHeight * scale};
}

void ContextMenuView::toggleEditMode() {
    if (!_default.clip)
        return;
    const bool isEditing = HUD::instance().editModeHUD() != nullptr;
    _default.clip->setVisible(!isEditing);
    if (!isEditing)
        enableInput(true);
    placeContextStrip();
    if (_defaultOpen || !_shownSet)
        return;

    // `forceOut` drops the callbacks of running animations, so neither `onMenuIn` nor `onMenuOut`
    // will follow. The timer and the two flags must be reset by hand, or later requests would wait
    // for an end that never comes.
    for (const auto& slot : _context.slots)
        slot->forceOut();
    _slotTimer.stop();
    _slotsAreUp = false;
    _inTransition = false;
    // The animation that was cut short would have led on to the default strip.
    if (_nextAction == STATE_DEFAULT_MENU)
        step();
}

// From one menu to the next.

void ContextMenuView::displayMenu(const ContextMenuSetType& set, bool forceUpdate) {
    _pendingSet = &set;
    // At rest the request plays the menu out and in again anyway. During a transition the same set
    // may be wanted for another building, and `onMenuIn` would take it as already shown; this flag
    // makes it go round once more with the new name.
    _pendingForcedUpdate = forceUpdate && _inTransition;
    request(STATE_CHANGE_MENU);
}

void ContextMenuView::showDefault(bool forceOpen) {
    _forceOpen = forceOpen;
    request(STATE_DEFAULT_MENU);
}

// The latest request wins. During a transition it is only noted, and the `step` at the end of the
// running animation picks it up.
void ContextMenuView::request(Action action) {
    _nextAction = action;
    if (_default.clip && !_inTransition)
        step();
}

void ContextMenuView::step() {
    _inTransition = false;
    if (_nextAction == STATE_CHANGE_MENU)
        stepTowardsMenu();
    else if (_nextAction == STATE_DEFAULT_MENU)
        stepTowardsDefault();
}

// One stage per call, in a fixed order: the default strip folds, the old items leave, the new ones
// come in. An empty menu ends after the second, as `startNextSlot` must have at least one slot to
// start.
void ContextMenuView::stepTowardsMenu() {
    if (_defaultOpen)
        slideDefault(false);
    else if (_slotsAreUp)
        animateOut();
    else if (!_pendingSet->menuItems.empty())
        animateIn();
}

void ContextMenuView::stepTowardsDefault() {
    // The name goes at once, while the items still have to fly out. `_shownSet` and the count are
    // cleared only after that, because `animateOut` needs the count.
    hideInfo();
    if (_slotsAreUp)
        return animateOut();

    _shownSet = nullptr;
    _context.count = 0;
    if (const bool open = _playerWantsOpen || _forceOpen; open != _defaultOpen)
        return slideDefault(open);
    // Reached only once the strip is as wanted. A forced opening thus holds until its slide is
    // over, and the next plain `showDefault` folds the strip again unless the player wants it
    // open.
    _nextAction = STATE_CHANGE_NO_ACTION;
    _forceOpen = false;
}

/// A request need not wait for the strip to open: it may turn it round.
void ContextMenuView::slideDefault(bool open) {
    // Set first, since the button's picture and the target from `defaultStripX` both depend on it.
    // Only folding counts as a transition, so a menu waits until the strip is shut.
    _defaultOpen = open;
    _inTransition = !open;
    updateButtonPicture();
    (open ? _openTween : _closeTween)
        .setup({_default.clip.get(), &DisplayObject::x, &DisplayObject::setX}, Mutator::LINEAR,
               defaultStripX(), SLIDE_TIME, false, {this, [this, open] { onSlideFinished(open); }});
}

void ContextMenuView::onSlideFinished(bool opened) {
    // A slide that has been turned round meanwhile no longer matches `_defaultOpen`, and must
    // neither place the strip nor move the state on.
    if (opened == _defaultOpen) {
        placeDefaultStrip(); // the screen may have been resized meanwhile
        step();
    }
    if (opened)
        ContextMenuModule::instance().dispatcher().dispatchEvent(ContextMenuModule::MENU_OPENED);
}

void ContextMenuView::animateIn() {
    _shownSet = _pendingSet;
    // This run shows the newest set and name, which settles any forced update asked for so far.
    // The strip is filled before it is placed, because the count decides its x.
    _pendingForcedUpdate = false;
    fill(_context, _shownSet->menuItems);
    placeContextStrip();
    showInfo();

    // Its items take taps as soon as they show: one on a button that has come in would otherwise fall through
    // to the world behind it, and move the ghost onto the spot under the button.
    setTakesInput(*_context.clip, true);
    enableInput(true);
    _inTransition = true;
    _slotsToStart = _context.count;
    startNextSlot();
}

void ContextMenuView::animateOut() {
    // Items on their way out must not take taps; `animateIn` turns input on again.
    setTakesInput(*_context.clip, false);
    _inTransition = true;
    _slotsToStart = _context.count;
    startNextSlot();
}

/// Slots start from the right, so the animation is over when the first one has finished.
void ContextMenuView::startNextSlot() {
    // With three items the calls take slots 2, 1 and 0. `_slotsAreUp` keeps its value until slot 0
    // has finished, so it tells the direction throughout the run, and only slot 0 carries a
    // callback.
    ContextMenuItem& slot = *_context.slots[--_slotsToStart];
    Callback<> onFinished;
    if (_slotsToStart > 0) {
        _slotTimer.reset();
    } else if (_slotsAreUp) {
        onFinished = {this, &ContextMenuView::onMenuOut};
    } else {
        onFinished = {this, &ContextMenuView::onMenuIn};
    }

    if (_slotsAreUp)
        slot.playOutAnimation(onFinished);
    else
        slot.playInAnimation(onFinished);
}

void ContextMenuView::onMenuOut() {
    // Cleared before `step`, which would otherwise start the way out again.
    _slotsAreUp = false;
    step();
}

void ContextMenuView::onMenuIn() {
    enableInput(true);
    _slotsAreUp = true;
    _inTransition = false;
    // Something else was asked for during the animation, so the menu leaves or is replaced at
    // once. The finish callbacks stay queued for the next menu that comes to rest.
    if (_nextAction == STATE_DEFAULT_MENU || _pendingSet != _shownSet || _pendingForcedUpdate)
        return step();

    _nextAction = STATE_CHANGE_NO_ACTION;
    // The list is emptied before the calls, so a callback that registers another one adds it for
    // the next menu and does not disturb this loop.
    for (const auto& callback : std::exchange(_finishCallbacks, {}))
        callback();
}

} // namespace mirel::game
