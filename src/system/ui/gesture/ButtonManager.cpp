/*
 * Turns a clip into a labelled tab button with an optional icon and hit area. Call init() to
 * connect the click and fill the clip; enabling and disabling afterwards switches its mouse input
 * and its look.
 */
#include "system/ui/gesture/ButtonManager.h"

#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "platform/display/Display.h"

namespace mirel::ui {

using namespace display;

ButtonManager::ButtonManager(MovieClip& clip) : _clip(clip.shared<MovieClip>()) {
    clip.stop();
}

void ButtonManager::init(std::string label, const std::string& tag, Callback<> onClick) {
    _label = std::move(label);
    _onClick = std::move(onClick);
    _clip->setButtonMode(true);
    _clip->setMouseChildren(false);
    _clip->addEventListener(MouseEvent::CLICK, this, &ButtonManager::onClick);
    hud::UIHelper::setFittedText(&_clip->require<TextField>("tab_txt"), _label, 40);

    // The leading "@" is cut off to get the uid. An unknown uid loads no icon.
    const auto* scalar = model::Model::instance().playerScalarCodec().find(slice(tag, 1));
    if (auto* holder = _clip->findClip("icon_mc"); holder && scalar)
        hud::loadIntoHolder(scalar->getIconURN(), holder);
    if (auto* hitArea = _clip->find("hit_mc")) {
        _clip->setHitArea(hitArea);
        // The shape only marks where the tab can be hit, so it is neither shown nor a mouse target
        // itself.
        hitArea->setVisible(false);
        hitArea->setMouseEnabled(false);
    }
}

void ButtonManager::setEnabled(bool enabled) {
    _clip->setButtonMode(enabled);
    _clip->setMouseEnabled(enabled);
    _clip->setEnabled(enabled);
    // A clip without the matching frame keeps its present look.
    if (const char* frame = enabled ? "_up" : "_disabled"; _clip->hasLabel(frame))
        _clip->gotoAndStop(frame);
}

} // namespace mirel::ui
