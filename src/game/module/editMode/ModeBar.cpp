/*
 * Loads a skin, wires its Done button and the back key, and stretches it to the size it is given.
 * The skin comes through a callback, so anything that may run earlier copes with a null sprite.
 * Scales are read and texts written before the bar registers for layout. Joining the stage
 * switches to the bar's play mode; leaving only asks for PLAY, and the bar is taken down when its
 * sprite is removed from the stage.
 */
#include "game/module/editMode/ModeBar.h"

#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "iso/PlayMode.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

using namespace display;

void ModeBar::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin(_look.skin, {this, &ModeBar::takeSkin});
}

void ModeBar::takeSkin(const std::shared_ptr<DisplayObject>& skin) {
    _sprite = hud::asClip(skin);
    _sprite->setVisible(false);
    ui::UIRegistry::instance().hooks().setSkin(_sprite.get());
    _sprite->addEventListener(DisplayEvent::ADDED_TO_STAGE, this, &ModeBar::onAddedToStage);
    _sprite->addEventListener(DisplayEvent::REMOVED_FROM_STAGE, this, &ModeBar::onRemovedFromStage);

    auto& done = _sprite->require<Sprite>("save_btn");
    done.setButtonMode(true);
    done.setMouseChildren(false);
    done.addEventListener(MouseEvent::CLICK, this, &ModeBar::leave);
    // It hears the back key before whatever would ask about leaving the game.
    Stage::instance().addEventListener(KeyboardEvent::KEY_DOWN, this, &ModeBar::onKeyDown, 1);
    Stage::instance().setFocus(nullptr);

    // These have to be read before the first `reposition`, which overwrites them. Entry i belongs
    // to `_look.unstretched[i]`.
    for (const std::string& name : _look.unstretched) {
        const auto& child = _sprite->require<DisplayObject>(name);
        _authoredScales.emplace_back(child.scaleX(), child.scaleY());
    }
    writeTexts();
    onSkinReady();
    ui::UIRegistry::instance().layoutNotifier().registerUI(this);
}

void ModeBar::setHint(const char* key) {
    _look.hintKey = key;
    if (_sprite)
        hud::UIHelper::setFittedText(_sprite->findText("desc_txt"), hud::textOf(key), 0);
}

void ModeBar::writeTexts() {
    setHint(_look.hintKey);
    auto& label = _sprite->require<TextField>("save_btn.STRING_btn_done");
    label.setWordWrap(false);
    hud::UIHelper::setFittedText(&label, hud::textOf("EDIT_MODE_HUD_BUTTON"), 50);
}

void ModeBar::reposition(int width, int height) {
    if (!_sprite)
        return;
    _sprite->setSize(width + 1, height + 1);
    // A skin stretched 2 by 1.5 gives 1.5. A child authored at 1 is then set to 0.75 by 1, and
    // shows at 1.5 both ways.
    const double scale = std::min(_sprite->scaleX(), _sprite->scaleY());
    for (std::size_t index = 0; index < _look.unstretched.size(); ++index) {
        auto& child = _sprite->require<DisplayObject>(_look.unstretched[index]);
        const Point centre = child.getBounds(_sprite.get()).center();
        const Point authored = _authoredScales[index];
        child.setScale(authored.x * scale / _sprite->scaleX(), authored.y * scale / _sprite->scaleY());
        // Scaling works about the child's origin, so its centre may drift. The difference puts it
        // back.
        child.setPosition(child.position() + centre - child.getBounds(_sprite.get()).center());
    }
}

void ModeBar::onAddedToStage() {
    _sprite->setVisible(true);
    shell::FrontController::instance().setPlayMode(_look.mode);
}

void ModeBar::onRemovedFromStage() {
    expire();
    onRemoved();
}

void ModeBar::onKeyDown(KeyboardEvent& event) {
    if (event.keyCode != Keyboard::BACK)
        return;
    // The key is consumed even when `backKeyLeaves` says no, so no later listener acts on it.
    event.preventDefault();
    event.stopImmediatePropagation();
    if (backKeyLeaves())
        leave();
}

void ModeBar::leave() {
    shell::FrontController::instance().setPlayMode(iso::PlayMode::PLAY);
    hud::playSound(sound::SoundConst::BUTTON_CLICK);
}

} // namespace mirel::game
