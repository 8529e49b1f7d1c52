#include "game/module/contextMenu/ContextMenuItem.h"

#include "foundation/Log.h"
#include "game/module/contextMenu/ContextCommands.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/ContextMenuSetType.h"
#include "model/content/LocalizationModel.h"
#include "platform/display/Display.h"

#include <cmath>

#include <fmt/format.h>

namespace mirel::game {

using namespace display;

namespace {

constexpr std::string_view OUT_FINISH = "out_finish";
/// How far a finger may stray between press and release and still have tapped, in stage pixels.
constexpr double TAP_SLOP = 12;

/// Whether a press on the object reaches it: it shows, takes taps, and no container around it keeps them from it.
bool takesTaps(const DisplayObject& object) {
    if (!object.stage() || !object.visible() || !object.mouseEnabled())
        return false;
    for (const DisplayObjectContainer* around = object.parent(); around; around = around->parent())
        if (!around->visible() || !around->mouseChildren())
            return false;
    return true;
}

} // namespace

ContextMenuItem::ContextMenuItem(MovieClip& clip)
    : _sprite(clip.shared<MovieClip>()), _parent(clip.parent()) {}

void ContextMenuItem::onCreated() {
    _sprite->stop();
    _sprite->addEventListener(MouseEvent::CLICK, this, &ContextMenuItem::onClick);
    _sprite->addEventListener(MouseEvent::MOUSE_DOWN, this, &ContextMenuItem::onPress);
    model::Model::instance().localization().addEventListener(Event::CHANGE, this, &ContextMenuItem::setLabel);
}

void ContextMenuItem::onClick() {
    if (_data && _endLabel != OUT_FINISH)
        ContextMenuCommandHandler::instance().handleCommand(*_data);
}

void ContextMenuItem::onPress(MouseEvent& event) {
    _pressedAt = Point{event.stageX, event.stageY};
    _pressedOn = dynamic_cast<DisplayObject*>(event.target());
    Stage::instance().addEventListener(MouseEvent::MOUSE_UP, this, &ContextMenuItem::onRelease);
}

/// The press and release of a tap on a resting item reach the same object, which makes a click. When the item
/// has moved meanwhile, the release lands elsewhere on the strip, or on the world where the item was.
void ContextMenuItem::onRelease(MouseEvent& event) {
    // The item may have left the stage meanwhile, as one that flew out does.
    Stage::instance().removeEventListeners(MouseEvent::MOUSE_UP, this);
    const auto pressedAt = std::exchange(_pressedAt, std::nullopt);
    const Weak<DisplayObject> pressedOn = std::exchange(_pressedOn, nullptr);
    auto* releasedOn = dynamic_cast<DisplayObject*>(event.target());
    if (!pressedAt || !releasedOn || releasedOn == pressedOn.get() || !takesTaps(*_sprite))
        return;
    // A window or its shade that came up between press and release takes the tap, as do the rest of the bars.
    const bool overTheStrip = _parent && _parent->contains(*releasedOn);
    if (!overTheStrip && releasedOn != &Stage::instance())
        return;
    // A finger that slid off the item has changed its mind.
    const bool overTheItem = _sprite->contains(*releasedOn);
    if (!overTheItem && std::hypot(event.stageX - pressedAt->x, event.stageY - pressedAt->y) > TAP_SLOP)
        return;
    onClick();
}

void ContextMenuItem::setData(const ContextMenuItemType& data, std::string_view background) {
    _data = &data;
    Log::info(fmt::format("ContextMenuItem::setData: Localization Ready:{}",
                          model::Model::instance().localization().localizationLoaded));
    setLabel();
    loadIcon();
    showBackground(background);
    attach();
}

void ContextMenuItem::setLabel() {
    auto* title = _sprite->findText("item.title_txt");
    if (!title || !_data)
        return;
    title->setWordWrap(false);
    hud::UIHelper::setFittedText(title, _data->labelText->toString(), 40);
}

void ContextMenuItem::loadIcon() {
    const auto show = [this, wantedFor = _data](const std::shared_ptr<BitmapData>& icon) {
        if (wantedFor == _data)
            hud::UIHelper::fillHolder(_sprite->findClip("item.image_mc"), icon);
    };
    hud::loadPicture(_data->getIconURN(), {this, show});
}

void ContextMenuItem::showBackground(std::string_view name) {
    const auto* item = _sprite->findClip("item");
    if (!item || !item->getChildByName(name))
        return;
    for (const auto& child : item->children())
        if (contains(child->name(), "bg"))
            child->setVisible(child->name() == name);
}

void ContextMenuItem::attach() {
    if (_parent && !_sprite->parent())
        _parent->addChild(_sprite);
}

void ContextMenuItem::playInAnimation(Callback<> onFinished) {
    attach();
    play("in", "in_finish", std::move(onFinished));
}

void ContextMenuItem::playOutAnimation(Callback<> onFinished) {
    play("out", OUT_FINISH, std::move(onFinished));
}

void ContextMenuItem::forceOut() {
    play(OUT_FINISH, OUT_FINISH, {});
    watchAnimation();
}

void ContextMenuItem::play(std::string_view from, std::string_view to, Callback<> onFinished) {
    _endLabel = to;
    _onFinished = std::move(onFinished);
    _sprite->gotoAndPlay(from);
    _sprite->addEventListener(DisplayEvent::ENTER_FRAME, this, &ContextMenuItem::watchAnimation);
}

void ContextMenuItem::watchAnimation() {
    if (_sprite->currentLabel() != _endLabel)
        return;
    _sprite->stop();
    _sprite->removeEventListeners(DisplayEvent::ENTER_FRAME, this);
    if (std::exchange(_endLabel, {}) == OUT_FINISH)
        _sprite->removeFromParent();
    std::exchange(_onFinished, {})();
}

} // namespace mirel::game
