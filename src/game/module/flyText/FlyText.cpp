/*
 * Animates short messages over a layer, reusing a fixed pool of them. The handler takes the
 * entries in turn, attaches the next one to the layer if it is detached, and starts it. The entry
 * writes its text, shifts itself onto the screen and then grows, holds, and rises while fading,
 * with the end of one stage starting the next. The end of the fade takes it off the layer until
 * its next turn.
 */
#include "game/module/flyText/FlyText.h"

#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "foundation/Utilities.h"
#include "model/Model.h"
#include "platform/display/Display.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

namespace {

constexpr Millis GROW_TIME = 400ms;
constexpr double RISE = 30;

int textSize() {
    const std::string key =
        FlyText::FLYTEXT_TEXT_SIZE_CONSTANT + shell::Properties::instance().getDeviceSize();
    // A missing constant quietly gives the default; one that does not convert to a positive number
    // gives it too, but logs an error.
    const auto* constant = model::Model::instance().constantCodec().find(key);
    if (!constant)
        return FlyText::DEFAULT_TEXT_SIZE;
    if (const int size = toInt(constant->string); size > 0)
        return size;
    Log::error(key + " is set to a non integer");
    return FlyText::DEFAULT_TEXT_SIZE;
}

} // namespace

void FlyText::onCreated() {
    setMouseEnabled(false);
    setMouseChildren(false);

    const auto skin =
        std::dynamic_pointer_cast<Sprite>(ui::UIRegistry::instance().getSkin("NotEnoughAnimation_mc"));
    // With _field left null, spawnText skips the writing but still runs the animation, so the
    // completion callback comes as usual.
    if (!skin)
        return;
    _container = &skin->require<DisplayObjectContainer>("text_container");
    _field = &_container->require<display::TextField>("notEnough_txt");
    addChild(_container);
    _format = _field->defaultTextFormat();
    _format.size = textSize();
    _resting = {_field->x(), _field->y(), _field->width(), _field->height()};
}

void FlyText::spawnText(const std::string& text, Point at, FlyTextTiming timing,
                        const display::TextFormat& overrides) {
    // The entry may still be showing its last text, whose pending fade would otherwise hide and
    // detach the new one.
    _rise.destroy();
    _fade.destroy();
    _hold.stop();
    _timing = timing;
    setAlpha(1);
    setPosition(at);
    if (_field) {
        write(text, overrides);
        keepOnScreen();
    }

    setScale(0);
    // Reads one axis but sets both. The pause is looked up when the growth ends, hence the stored
    // _timing.
    _grow.setup({this, &FlyText::scaleY, [this](double scale) { setScale(scale); }}, Mutator::LINEAR, 1,
                GROW_TIME, false, {this, [this] { _hold.resetWithTime(_timing.pause); }});
}

void FlyText::write(const std::string& text, const display::TextFormat& overrides) {
    // The overrides go into a copy, so the entry's next text starts from the plain format again.
    auto format = _format;
    format.merge(overrides);
    _field->setDefaultTextFormat(format);
    _field->setWordWrap(true);
    _field->setHtmlText(text);
    if (Utilities::hasBrokenWord(*_field))
        _field->setWordWrap(false);
    fitLines();
}

/// Every text of a kind shows in the same type, whatever its length: one of more lines than the field holds
/// grows the field upwards, so that its last line stays where the others' does.
void FlyText::fitLines() {
    constexpr double MARGIN = 10;
    // Undoes the growth that an earlier text may have left on the field.
    _field->setPosition(_resting.x, _resting.y);
    _field->setHeight(_resting.height);
    const double height = std::max(_resting.height, _field->textHeight() + MARGIN);
    if (height == _resting.height)
        return;
    _field->setHeight(height);
    // With a resting y of 20 and height of 24, a text 30 high needs 40, so y becomes 44 - 40 = 4
    // and the bottom stays at 44.
    _field->setY(_resting.bottom() - height);
}

void FlyText::keepOnScreen() {
    const double width = _field->textWidth();
    const bool isCentred = _field->getTextFormat().align == display::TextAlign::CENTER;
    // A centred text 120 wide in a field of 200 starts 40 in. With x at 10 and the container at
    // -100, left is -50, so x moves to 60.
    const double left = x() + _container->x() + (isCentred ? (_field->width() - width) / 2 : 0);
    const double screenWidth = display::Stage::instance().stageWidth();
    if (left < 0)
        setX(x() - left);
    else if (left + width > screenWidth)
        setX(x() - (left + width - screenWidth));
}

void FlyText::fade() {
    _rise.setup({this, &FlyText::y, &FlyText::setY}, Mutator::LINEAR, y() - RISE, _timing.fade);
    _fade.setup({this, &FlyText::alpha, &FlyText::setAlpha}, Mutator::LINEAR, 0, _timing.fade, false,
                _onComplete);
}

void FlyTextHandler::onCreated() {
    // Captures the pool's slot by reference: a copied pointer would make the text own itself
    // through its callback and never be freed.
    for (auto& entry : _pool)
        entry = create<FlyText>(Callback<>(this, [&entry] { entry->removeFromParent(); }));
}

void FlyTextHandler::spawnFlyText(const std::string& text, Point at, FlyTextTiming timing,
                                  const display::TextFormat& overrides) {
    FlyText& entry = *_pool[_next];
    // With four entries, 3 is followed by 0, so a fifth text restarts the first entry.
    _next = (_next + 1) % _pool.size();
    if (_layer && !entry.parent())
        _layer->addChild(entry);
    entry.spawnText(text, at, timing, overrides);
}

} // namespace mirel::game
