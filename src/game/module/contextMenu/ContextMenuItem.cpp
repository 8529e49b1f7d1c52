#include "game/module/contextMenu/ContextMenuItem.h"

#include "foundation/Log.h"
#include "game/module/contextMenu/ContextCommands.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/ContextMenuSetType.h"
#include "model/content/LocalizationModel.h"
#include "platform/display/Display.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;

namespace {

constexpr std::string_view OUT_FINISH = "out_finish";

} // namespace

ContextMenuItem::ContextMenuItem(MovieClip& clip)
    : _sprite(clip.shared<MovieClip>()), _parent(clip.parent()) {}

void ContextMenuItem::onCreated() {
    _sprite->stop();
    _sprite->addEventListener(MouseEvent::CLICK, this, &ContextMenuItem::onClick);
    model::Model::instance().localization().addEventListener(Event::CHANGE, this, &ContextMenuItem::setLabel);
}

void ContextMenuItem::onClick() {
    if (_data && _endLabel != OUT_FINISH)
        ContextMenuCommandHandler::instance().handleCommand(*_data);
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
