/*
 * Shows one tooltip at a time for registered objects. Rolling over a target makes its registration
 * the current one and starts a short timer, whose end builds the box, fades it in and lets it
 * follow the pointer from frame to frame. Rolling out, losing the target or entering another one
 * goes through `killToolTip`, which resets that shared state. The text is composed from the key
 * when the box is built and again on a "change" from the hooks. Content rows are tried first, then
 * the string table with its hooked modules, and last the links.
 */
#include "system/ui/ToolTips.h"

#include "foundation/Log.h"
#include "game/module/minigame/HogRows.h"
#include "hud/Shortcuts.h"
#include "model/content/CoreCodecs.h"
#include "platform/display/Display.h"
#include "platform/display/InputRouter.h"
#include "shell/FrontController.h"
#include "system/ui/UIRegistry.h"

#include <fmt/format.h>

namespace mirel::ui {

using namespace display;

namespace {

constexpr Millis TOOLTIP_DELAY = 200ms;
constexpr Millis TOOLTIP_FADE = 250ms;
/// Clears the cursor.
constexpr double TOOLTIP_DROP = 30;

// The title "Wood" and the text "Burns" give "<b>WOOD:</b> Burns".
std::string headed(const model::StringValue* title, const model::StringValue* desc) {
    return fmt::format("<b>{}:</b> {}", toUpper(title->toString()), desc->toString());
}

template <class Codec>
auto* rowOf(const Codec* codec, const std::string& key) {
    // The scene and chapter tables are passed as pointers; a null one counts as having no such
    // row.
    return codec ? codec->find(key) : nullptr;
}

/// The tooltip of a content row.
std::optional<std::string> describeRow(const std::string& key) {
    auto& tables = shell::FrontController::instance();
    // The order matters when two tables share a key: the first that has it supplies the text.
    if (const auto* notice = tables.getNoticeCodec().find(key))
        return headed(notice->title, notice->desc);
    if (const auto* scalar = tables.getScalarCodec().find(key))
        return headed(scalar->label, scalar->desc);
    if (const auto* scene = rowOf(tables.getSceneCodec(), key))
        return headed(scene->title, scene->desc);
    if (const auto* chapter = rowOf(tables.getChapterCodec(), key))
        return headed(chapter->title, chapter->desc);
    return std::nullopt;
}

/// The tooltip of a button that leads somewhere.
std::string describeLink(const std::string& key) {
    const Strings parts = split(key, ":");
    if (parts.front() == "MARKET") {
        // "MARKET:@FARM" splits into "MARKET" and "@FARM", and the second part is looked up as the
        // tag of a tab. Without an "@" there is no tag to look up, so the general market text is
        // used.
        if (parts.size() < 2 || !contains(parts[1], "@"))
            return hud::textOf("GOTO_MARKET_TO_BUY_st");
        const auto& tab = shell::FrontController::instance().getTabCodec().getTabByTag(parts[1]);
        return hud::textOf("GOTO_MARKET_TAB_st") + tab.label->toString();
    }
    // Of a link such as "QUEST:7" just the first part counts, giving the string "GOTO_QUEST_st".
    if (parts.size() > 1)
        return hud::textOf("GOTO_" + parts.front() + "_st");
    return "ToolTips cant make a tool tip for : " + key;
}

/// Sets the text and wraps the box around it, keeping the margins that the skin was drawn with.
void fitBoxAround(DisplayObject& box, TextField& field, std::string_view html) {
    // Both margins are read before the text is set, since the field is resized to its text
    // afterwards. A field larger than its box gives a margin of 0.
    const int marginX = toInt(std::max(0.0, box.width() - field.width()));
    const int marginY = toInt(std::max(0.0, box.height() - field.height()));
    field.setHtmlText(html);
    field.setAutoSize(AutoSize::LEFT);
    field.setWidth(field.textWidth() + 10);
    // The field's offset is counted on both sides. A text 100 wide at x 5 in a skin with a margin
    // of 12 makes a box of 100 + 10 + 12 = 122.
    box.setSize(toInt(field.textWidth() + 2 * field.x()) + marginX,
                toInt(field.textHeight() + 2 * field.y()) + marginY);
}

} // namespace

void ToolTipHooks::registerHook(std::string_view key, IHookableToToolTips* module) {
    if (!module)
        throw std::invalid_argument("module is null");
    _modules.insert_or_assign(std::string(key), module);
}

std::optional<std::string> ToolTipHooks::getToolTip(std::string_view key) const {
    const auto bound = _modules.find(key);
    return bound == _modules.end() ? std::nullopt : std::optional(bound->second->getToolTip());
}

void ToolTipHooks::removeToolTip(std::string_view key) const {
    // A key without a module is passed over, which `killToolTip` relies on: it calls this for
    // plain keys too, and with an empty key when nothing is current.
    if (const auto bound = _modules.find(key); bound != _modules.end())
        bound->second->removeToolTip();
}

void ToolTips::onCreated() {
    _sprite = create<Sprite>();
    _sprite->setName("toolTips");
    // The layer lies above its targets. If it took the mouse, a box under the pointer would cause
    // a roll out on the target and take itself down.
    _sprite->setMouseEnabled(false);
    _sprite->setMouseChildren(false);
    _hooks.eventDispatcher.addEventListener(Event::CHANGE, this, &ToolTips::updateText);
}

void ToolTips::registerToolTip(DisplayObject& target, std::string key) {
    ToolTips& tips = instance();
    // Keeps one entry per target, and uses the occasion to drop the entries whose targets have
    // died.
    std::erase_if(tips._registrations,
                  [&](const Registration& old) { return !old.target || old.target == &target; });
    tips._registrations.push_back({&target, std::move(key)});

    target.addEventListener(MouseEvent::ROLL_OVER, &tips, &ToolTips::onRollOver);
    target.addEventListener(MouseEvent::ROLL_OUT, &tips, &ToolTips::killToolTip);
    target.addEventListener(DisplayEvent::REMOVED_FROM_STAGE, &tips, &ToolTips::onTargetGone);
}

void ToolTips::onRollOver(MouseEvent& event) {
    // Clears the previous target's state first, so that a roll over without a preceding roll out
    // leaves no second timer or box behind.
    killToolTip();
    const DisplayObject* target = event.currentObject();
    const auto found = std::ranges::find(_registrations, target,
                                         [](const Registration& entry) { return entry.target.get(); });
    if (found == _registrations.end())
        return Log::warn("unable to create a tool tip for " + target->namePath());
    _current = *found;
    // What comes up under a resting pointer, such as a window's cards, waits until the player moves it.
    if (!Stage::instance().inputRouter().isPointerMoving())
        return event.currentObject()->addEventListener(MouseEvent::MOUSE_MOVE, this, &ToolTips::onMoveOver);
    _pendingShow = Clock::schedule({this, &ToolTips::attach}, TOOLTIP_DELAY);
}

void ToolTips::onMoveOver(MouseEvent& event) {
    // Listens for a single move. The pointer may have left meanwhile, so the timer starts only if
    // this object is still the current one and nothing is pending or showing.
    event.currentObject()->removeEventListener(MouseEvent::MOUSE_MOVE, this, &ToolTips::onMoveOver);
    if (event.currentObject() == _current.target.get() && !_shown && _pendingShow == 0)
        _pendingShow = Clock::schedule({this, &ToolTips::attach}, TOOLTIP_DELAY);
}

void ToolTips::onTargetGone(Event& event) {
    // An object that is removed under the pointer need not send a roll out, so its tooltip is
    // taken down here.
    if (event.currentTarget() == _current.target.get())
        killToolTip();
}

void ToolTips::killToolTip() {
    // The box is forgotten before the module is told. A "change" that the module sends from
    // `removeToolTip` then finds nothing to rewrite.
    _sprite->removeChild(std::exchange(_shown, nullptr));
    _hooks.removeToolTip(std::exchange(_current, {}).key);
    Clock::cancel(std::exchange(_pendingShow, 0));
}

void ToolTips::updateText() {
    if (_shown)
        _shown->setChildHtml("text", compose(_current.key));
}

void ToolTips::attach() {
    // The timer has run out; 0 stands for "none pending" in `onMoveOver` and `killToolTip`.
    _pendingShow = 0;
    _shown = std::dynamic_pointer_cast<Sprite>(UIRegistry::instance().getSkin("GenericToolTip_mc"));
    if (!_shown)
        return;

    fitBoxAround(_shown->require("background_mc"), _shown->require<TextField>("text"), compose(_current.key));
    _sprite->addChild(_shown);
    // Follows the pointer on later frames. The direct call after it places the box now, so that it
    // does not first appear at the skin's own position.
    Clock::addEnterFrameCallBack({this, &ToolTips::align});
    align();

    // The getter answers 0, the start of the fade, which runs to 1. `setEffect(0)` applies the
    // starting look without waiting for the fade's first step.
    const Property effect(
        this, [] { return 0.0; }, &ToolTips::setEffect);
    _fade.setup(effect, Mutator::LINEAR, 1, TOOLTIP_FADE);
    setEffect(0);
}

void ToolTips::align() {
    // `killToolTip` leaves the frame callback in place; it removes itself here once it finds no
    // box.
    if (!_shown)
        return Clock::removeEnterFrameCallBack({this, &ToolTips::align});
    const Stage* stage = _sprite->stage();
    if (!stage)
        return;

    const Point pointer = _sprite->mousePosition();
    // A box that would cross an edge flips to the other side of the pointer. On a stage of 800 by
    // 600 with the pointer at (750, 580), a box of 100 by 40 would reach 850 and 650, so it goes
    // to (650, 540).
    const bool fitsRight = pointer.x + _shown->width() <= stage->stageWidth();
    const bool fitsBelow = pointer.y + TOOLTIP_DROP + _shown->height() <= stage->stageHeight();
    _shown->setPosition(toInt(pointer.x - (fitsRight ? 0 : _shown->width())),
                        toInt(pointer.y + (fitsBelow ? TOOLTIP_DROP : -_shown->height())));
}

void ToolTips::setEffect(double effect) {
    if (!_shown)
        return;
    // Halfway, at 0.5, the box has an alpha of 0.55 and a horizontal blur of 150. At 1 the filter
    // list is emptied, so no blur remains.
    _shown->setAlpha(std::lerp(0.1, 1.0, effect));
    _shown->setFilters(effect < 1 ? Filters{BlurFilter{.blurX = (1 - effect) * 300, .blurY = 0}} : Filters{});
}

std::string ToolTips::compose(const std::string& key) const {
    if (auto text = describeRow(key))
        return *text;
    // A module bound to the key takes precedence over the table's fixed text. Hooks are consulted
    // just for keys that the string table contains.
    if (shell::FrontController::instance().getStringCodec().contains(key))
        return _hooks.getToolTip(key).value_or(hud::textOf(key));
    return describeLink(key);
}

} // namespace mirel::ui
