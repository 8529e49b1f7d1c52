/*
 * Draws the bar that the controller drives: progress, award text and a blinking alert for the last
 * seconds. The calls may come before the skin does, so those that touch it check for it first.
 */
#include "game/module/shinyGrab/DooberGrabView.h"

#include "hud/Shortcuts.h"
#include "platform/display/MovieClip.h"
#include "system/ui/UIRegistry.h"

#include <fmt/format.h>

namespace mirel::game {

void DooberGrabView::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin("dooberBar_mc", {this, &DooberGrabView::takeSkin});
}

void DooberGrabView::takeSkin(const std::shared_ptr<DisplayObject>& skin) {
    _skin = hud::asClip(skin);
    // The bar lies over the game, and clicks must reach what is under it.
    _skin->setMouseEnabled(false);
    _skin->setMouseChildren(false);
    _skin->setScale(2);
}

void DooberGrabView::showWindow() {
    if (_skin)
        addChild(_skin);
    stopAlert();
}

void DooberGrabView::hideWindow() {
    removeChild(_skin);
    stopAlert();
}

void DooberGrabView::displayProgress(int grabbed, int needed) {
    if (!_skin)
        return;
    if (displayTextProgress)
        _skin->setChildHtml("bonusLevel_txt", fmt::format("{} of {}", grabbed, needed));
    // The cast keeps the fraction: 2 of 5 gives 0.4, where whole numbers would give 0.
    _skin->require<DisplayObject>("bar_mc").setScaleX(static_cast<double>(grabbed) / needed);
}

void DooberGrabView::displayTime(int secondsLeft, int secondsAllowed) {
    // Ten seconds allowed blink from 2 left, but two allowed blink from 1, so a short level
    // doesn't blink from its start.
    if (secondsLeft <= (secondsAllowed > 2 ? 2 : secondsAllowed / 2))
        startAlert();
    else
        stopAlert();
}

void DooberGrabView::displayAward(const std::string& title) {
    if (_skin)
        _skin->setChildHtml("bonusLevel_txt", title);
}

void DooberGrabView::startAlert() {
    if (!_skin)
        return;
    _skin->setAlpha(0.75);
    _dim.setup({_skin.get(), &DisplayObject::alpha, &DisplayObject::setAlpha}, Mutator::LINEAR, 0.1, 150ms);
    // The timer calls this method again after 250 ms, past the 150 ms of the fade, so the blinking
    // repeats until stopAlert().
    _blink.reset();
}

void DooberGrabView::stopAlert() {
    // The timer and the fade end before the alpha is restored, or they would dim the bar again.
    _blink.stop();
    _dim.destroy();
    if (_skin)
        _skin->setAlpha(1);
}

} // namespace mirel::game
