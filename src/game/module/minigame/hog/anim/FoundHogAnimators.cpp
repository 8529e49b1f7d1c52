/*
 * Animates a found item and its points as two separate chains of timed steps, in which the end of
 * one step's tween calls the next step. An animator is created by its static start, kept alive by
 * FoundHogAnimations and let go by its own finish, or dropped midway by clear. The item moves from
 * the scene into its container's space and on to its tile, which then flips; the points travel
 * over the stage to the top bar. The tile and the container are held weakly, so the steps look
 * them up afresh and take a shorter way out when one is gone.
 */
#include "game/module/minigame/hog/anim/FoundHogAnimators.h"

#include "foundation/Clock.h"
#include "game/module/minigame/HogRows.h"
#include "game/module/minigame/hog/SceneManager.h"
#include "game/module/minigame/hog/scene/Scene.h"
#include "model/content/CoreCodecs.h"
#include "model/content/StringList.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/ui/UIRegistry.h"

#include <fmt/format.h>

#include <cmath>

namespace mirel::game::hog {

using display::DisplayObject;
using display::DisplayObjectContainer;
using display::MovieClip;
using display::TextField;

namespace {

Property xOf(DisplayObject& object) {
    return {&object, &DisplayObject::x, &DisplayObject::setX};
}
Property yOf(DisplayObject& object) {
    return {&object, &DisplayObject::y, &DisplayObject::setY};
}
Property scaleXOf(DisplayObject& object) {
    return {&object, &DisplayObject::scaleX, &DisplayObject::setScaleX};
}
Property scaleYOf(DisplayObject& object) {
    return {&object, &DisplayObject::scaleY, &DisplayObject::setScaleY};
}
Property alphaOf(DisplayObject& object) {
    return {&object, &DisplayObject::alpha, &DisplayObject::setAlpha};
}

// Starts a single-property tween and keeps no handle to it. Where several tweens start together,
// only one is given onEnd, so that the next step runs once.
void tween(Property property, Mutator::Style style, double end, double milliseconds, Callback<> onEnd = {}) {
    Mutator::run(std::move(property), style, end, Millis(milliseconds), false, std::move(onEnd));
}

/// The item's fourth ancestor, or the farthest that there is.
DisplayObjectContainer* hogContainerOf(const DisplayObject& item) {
    DisplayObjectContainer* ancestor = item.parent();
    // The parent is the first ancestor, so up to three more steps reach the fourth. With only two
    // ancestors the loop stops at the second; an item without a parent gives null.
    for (int step = 1; step < 4 && ancestor && ancestor->parent(); ++step)
        ancestor = ancestor->parent();
    return ancestor;
}

/// Where a point of one object's space lies in another's.
Point convert(const DisplayObject& from, Point point, const DisplayObject& to) {
    // Goes through global coordinates, so the two objects need no common parent.
    return to.globalToLocal(from.localToGlobal(point));
}

bool isTalvorn() {
    return shell::FrontController::instance().gameCode() == "talvorn";
}

// The field is filled before it is returned, because the callers place it by its measured width
// and height.
TextField& addScoreText(display::Sprite& group, const std::string& html, double size, display::AutoSize autoSize) {
    auto& text = group.addNew<TextField>();
    text.setMouseEnabled(false);
    text.setSelectable(false);
    text.setWordWrap(false);
    text.setDefaultTextFormat({.font = "Arial", .size = size, .color = 0x000000, .bold = true,
                               .align = autoSize == display::AutoSize::RIGHT ? display::TextAlign::RIGHT
                                                                             : display::TextAlign::CENTER});
    text.setAutoSize(autoSize);
    text.setHtmlText(html);
    text.setFilters({display::GlowFilter{.color = 0xFFFFFF, .alpha = 1, .blurX = 4, .blurY = 4, .strength = 7,
                                         .quality = 3}});
    return text;
}

} // namespace

// Several properties at once.

MultiPropMutator::~MultiPropMutator() {
    destroy();
}

// Can be called again while a run is under way, as the item animator does with _move: the earlier
// run is dropped and its completion is not called. An unknown style throws before that, so the run
// under way goes on untouched.
void MultiPropMutator::setup(std::vector<Property> properties, const std::string& style, std::vector<double> ends,
                             Millis duration, bool wholeNumbers, Callback<> onEnd) {
    if (style != LINEAR && style != ELASTIC)
        throw std::invalid_argument("MultiPropMutator: no style " + style);
    destroy();
    _properties = std::move(properties);
    _ends = std::move(ends);
    // Properties without a matching end are left out, so the loops can index the ends by property.
    _properties.resize(std::min(_properties.size(), _ends.size()));
    _ranges.clear();
    // The start values are read here, once. A range is end minus start: from 100 to 300 it is 200,
    // and with half the time left step sets 300 - 0.5 * 200 = 200.
    for (std::size_t i = 0; i < _properties.size(); ++i)
        _ranges.push_back(_ends[i] - _properties[i].get());
    _duration = duration.count();
    _endTime = Clock::currentTimeMS() + _duration;
    _wholeNumbers = wholeNumbers;
    _elastic = style == ELASTIC;
    _onEnd = std::move(onEnd);
    _running = true;
    Clock::addEnterFrameCallBack({this, &MultiPropMutator::step});
}

// Does nothing when idle, so setup, step and the destructor can all call it without checking
// first.
void MultiPropMutator::destroy() {
    if (!_running)
        return;
    _running = false;
    Clock::removeEnterFrameCallBack({this, &MultiPropMutator::step});
    _properties.clear();
    _onEnd = nullptr;
}

void MultiPropMutator::step() {
    const double left = _endTime - Clock::currentTimeMS();
    // Also covers a duration of 0, which must not reach the division below.
    if (left <= 0) {
        // destroy clears the properties and the completion, so they are copied first. It runs
        // before the completion is called, so that the completion may call setup again without its
        // new run being stopped here. The ends are set exactly as given, without truncation.
        const auto properties = _properties;
        const auto ends = _ends;
        const auto onEnd = _onEnd;
        destroy();
        for (std::size_t i = 0; i < properties.size(); ++i)
            properties[i].set(ends[i]);
        return onEnd();
    }
    // The share of the way still to go, falling from 1 to 0.
    double share = left / _duration;
    if (_elastic) {
        // Runs 1 + 2 * elasticity times as fast, then folds back. With 0.2 and a move from 0 to
        // 100, the share is 0 after 5/7 of the time and -0.2 after 6/7, where the value peaks at
        // 120. From there the fold brings it back: at the full time 1 - 1.4 = -0.4 becomes -0.4 +
        // 0.4 = 0, which is the end value.
        share = 1 - (1 - share) * (1 + 2 * elasticity);
        if (share < -elasticity)
            share = -2 * elasticity - share;
    }
    for (std::size_t i = 0; i < _properties.size(); ++i) {
        const double value = _ends[i] - share * _ranges[i];
        // Truncation goes towards zero: 2.7 becomes 2 and -2.7 becomes -2.
        _properties[i].set(_wholeNumbers ? std::trunc(value) : value);
    }
}

void FoundHogAnimations::release(const Tracked* animation) {
    // An animation lets go of itself from inside its own callback, so it lives until the frame ends.
    for (auto& running : _running)
        if (running.get() == animation) {
            releaseAtFrameEnd(running);
            // The last entry fills the gap, so the list keeps no order. The pop invalidates the
            // loop's end, which is why the method returns at once.
            running = _running.back();
            _running.pop_back();
            return;
        }
}

// Calls no finish itself, so neither onDone nor the score update is triggered from here; the
// destructors take what is still shown off the screen.
void FoundHogAnimations::clear() {
    for (auto& running : _running)
        releaseAtFrameEnd(running);
    _running.clear();
}

// The item.

void FoundHogItemAnimator::start(MovieClip& item, DisplayObjectContainer& tile, SceneItemType& row, Done onDone) {
    auto animator = create<FoundHogItemAnimator>(item, tile, row, std::move(onDone));
    // Kept before lift, because lift may finish at once, and release must then find the animator
    // in the list.
    FoundHogAnimations::instance().keep(animator);
    animator->lift();
}

// The item is shared, so it outlives its removal from the scene. The container is looked up now,
// since lifting the item changes its ancestors. The row is held by reference and must stay valid
// until the reward has been shown.
FoundHogItemAnimator::FoundHogItemAnimator(MovieClip& item, DisplayObjectContainer& tile, SceneItemType& row,
                                           Done onDone)
    : _item(item.shared<MovieClip>()), _tile(&tile), _row(row), _onDone(std::move(onDone)),
      _container(hogContainerOf(item)) {
    if (auto* bg = tile.find("bg_mc"))
        _sourceHeight = bg->height();
}

FoundHogItemAnimator::~FoundHogItemAnimator() {
    // Cut short by a new play: what was lifted out of the scene goes with it.
    if (_item && _item->parent() == _container.get())
        _item->removeFromParent();
}

void FoundHogItemAnimator::lift() {
    auto* container = _container.get();
    if (!container || !_item->parent())
        return finish();
    // The item's position is in its old parent's space, so it is converted before addChild changes
    // the parent. Setting the result afterwards keeps the item from jumping.
    const Point p = convert(*_item->parent(), _item->position(), *container);
    container->addChild(_item);
    _item->setPosition(p);

    // Without a scene container the centre is the item's own place, and the item then moves only
    // by half its size, up and to the left.
    Point centre = p;
    if (auto* scenes = container->find("sceneContainer_mc"))
        centre = {scenes->width() / 2, scenes->y() + scenes->height() / 2};
    // Halfway to the scene's centre, less half the item's size. From (100, 200) with the centre at
    // (400, 300) and an item of 40 by 20, the target is (250 - 20, 250 - 10) = (230, 240).
    const Point d{(p.x + centre.x) / 2 - _item->width() / 2, (p.y + centre.y) / 2 - _item->height() / 2};

    _item->setFilters(
        {display::GlowFilter{.color = 0xFFFFFF, .alpha = 1, .blurX = 16, .blurY = 16, .strength = 3, .quality = 3}});
    tween(scaleXOf(*_item), Mutator::ELASTIC, 1.1, SCALE_UP_TIME);
    tween(scaleYOf(*_item), Mutator::ELASTIC, 1.1, SCALE_UP_TIME, {this, &FoundHogItemAnimator::hold});
    _move.setup({xOf(*_item), yOf(*_item)}, MultiPropMutator::LINEAR, {d.x, d.y}, Millis(SCALE_UP_TIME));
}

void FoundHogItemAnimator::hold() {
    // Serves as the pause before the flight: what counts is the tween's end after 500 ms.
    tween(alphaOf(*_item), Mutator::ELASTIC, 1, WAIT_BEFORE_FLYOFF, {this, &FoundHogItemAnimator::flyToTile});
}

void FoundHogItemAnimator::flyToTile() {
    auto* tile = _tile.get();
    auto* container = _container.get();
    // With nowhere to fly to, the item goes straight to arrive, which removes it and decides
    // whether a tile is left to animate.
    if (!tile || !container || !tile->parent())
        return arrive();
    const Point t = convert(*tile->parent(), tile->position(), *container);
    const double lift = _item->height() / container->scaleX() / 2;
    tween(scaleXOf(*_item), Mutator::LINEAR, 0.25, FLY_TIME);
    tween(scaleYOf(*_item), Mutator::LINEAR, 0.25, FLY_TIME);
    _move.setup({xOf(*_item), yOf(*_item)}, MultiPropMutator::LINEAR, {t.x, t.y - lift}, Millis(FLY_TIME));
    // The fade lasts 200 ms longer than the flight, 600 against 400, and carries the callback, so
    // the item has reached the tile before it is removed.
    tween(alphaOf(*_item), Mutator::LINEAR, 0, FLY_TIME + 200, {this, &FoundHogItemAnimator::arrive});
}

void FoundHogItemAnimator::arrive() {
    _item->removeFromParent();
    const auto* scene = SceneManager::instance().getActiveScene();
    // In this mode, or without a tile, there is neither reward nor flip.
    if (!_tile || (scene && scene->getSceneMode() == SceneType::FTD_MODE))
        return finish();
    showReward();
    flip();
}

// Relies on arrive having checked the tile. Only the first reward entry is shown: one such as
// 5*gold gives the amount 5 and the scalar gold, whose label follows "+5" in the title. The scalar
// also names the icon's frame.
void FoundHogItemAnimator::showReward() {
    auto* badge = _tile->find<DisplayObjectContainer>("reward_mc");
    if (!badge || _row.getReward().empty())
        return;
    if (auto* icon = _tile->find("icon_mc"))
        tween(alphaOf(*icon), Mutator::LINEAR, 0, 200);
    const std::string& entry = _row.getReward().front();
    const std::string amount = before(entry, "*");
    const std::string scalar = after(entry, "*");
    const auto& label = *shell::FrontController::instance().getScalarCodec().getItem(scalar).label;
    if (auto* title = badge->findText("title_mc.title_txt"))
        title->setHtmlText(fmt::format("+{} {}", amount, label.toString()));
    if (auto* icon = badge->findClip("icon_mc"))
        icon->gotoAndStop(scalar);
    if (auto* clip = dynamic_cast<MovieClip*>(badge))
        clip->gotoAndPlay(1);
}

void FoundHogItemAnimator::flip() {
    if (auto* shine = _tile->findClip("shineAnim_mc"))
        shine->gotoAndPlay(1);
    // The flip starts 300 ms after the shine and has four parts of 200 ms each: the background
    // flattens, the back turns over, the back flattens and the background opens again. The tile
    // may go in between, so each part looks it up anew.
    Clock::schedule({this, [this] {
                         auto* tile = _tile.get();
                         auto* bg = tile ? tile->find("bg_mc") : nullptr;
                         if (!bg)
                             return finish();
                         tween(scaleYOf(*bg), Mutator::LINEAR, 0, 200, {this, &FoundHogItemAnimator::showBack});
                         if (auto* title = tile->find("title_txt"))
                             tween(alphaOf(*title), Mutator::LINEAR, 0, 200);
                     }},
                    300ms);
}

void FoundHogItemAnimator::showBack() {
    auto* tile = _tile.get();
    auto* bg = tile ? tile->find("bg_mc") : nullptr;
    if (!bg)
        return finish();
    // The title has been fading out alongside the background, so its text is emptied out of sight.
    if (auto* title = tile->findText("title_txt"))
        title->setText("");
    auto back = ui::UIRegistry::instance().getSkin("TileBackground_mc");
    if (!back)
        return settle();
    // hideBack and settle find the back by this name; no pointer to it is kept.
    back->setName("back");
    back->setPosition(bg->position());
    // The background is flat by now, so its own height can't be used here.
    back->setSize(bg->width(), _sourceHeight);
    tile->addChild(back);
    // Going from scaleY to its negative passes through 0, so the back seems to turn over: 0.8 ends
    // at -0.8.
    tween(scaleYOf(*back), Mutator::LINEAR, -1 * back->scaleY(), 200, {this, &FoundHogItemAnimator::hideBack});
}

void FoundHogItemAnimator::hideBack() {
    auto* tile = _tile.get();
    auto* back = tile ? tile->find("back") : nullptr;
    if (!back)
        return settle();
    tween(scaleYOf(*back), Mutator::LINEAR, 0, 200, {this, &FoundHogItemAnimator::settle});
}

// Reached after the back has flattened, and also directly when there is no skin for it or it can't
// be found, so the background opens again in these cases too.
void FoundHogItemAnimator::settle() {
    auto* tile = _tile.get();
    if (!tile)
        return finish();
    // The back is removed only while it is the tile's topmost child.
    if (auto* back = tile->find("back"); back && tile->numChildren() > 0 &&
                                         tile->getChildAt(tile->numChildren() - 1) == back)
        back->removeFromParent();
    const double s = isTalvorn() ? 1.3 : 2;
    if (auto* title = tile->find("title_txt"))
        tween(alphaOf(*title), Mutator::LINEAR, s, 200);
    auto* bg = tile->find("bg_mc");
    if (!bg)
        return finish();
    tween(scaleYOf(*bg), Mutator::LINEAR, s, 200, {this, &FoundHogItemAnimator::finish});
}

// The item's early exits end here as well, so onDone is told whenever the tile still exists.
// Releasing an animator that clear has already dropped finds no entry and changes nothing.
void FoundHogItemAnimator::finish() {
    if (auto* tile = _tile.get())
        _onDone(*tile);
    FoundHogAnimations::instance().release(this);
}

// The points.

void FoundHogPointsAnimator::start(MovieClip& item, std::uint32_t points, std::uint32_t multiplier) {
    auto animator = create<FoundHogPointsAnimator>(item, points, multiplier);
    FoundHogAnimations::instance().keep(animator);
    animator->show();
}

// The scale is read while the item still has its ancestors in the scene; without a container it
// stays 1.
FoundHogPointsAnimator::FoundHogPointsAnimator(MovieClip& item, std::uint32_t points, std::uint32_t multiplier)
    : _item(&item), _points(points), _multiplier(multiplier) {
    if (auto* container = hogContainerOf(item))
        _containerScale = container->scaleX();
}

// The group hangs on the stage, outside the scene, so it has to be removed here when the animation
// is cut short.
FoundHogPointsAnimator::~FoundHogPointsAnimator() {
    if (_group)
        _group->removeFromParent();
}

void FoundHogPointsAnimator::show() {
    _group = create<display::Sprite>();
    _group->setName("hogPoints_mc");
    _group->setMouseEnabled(false);
    _group->setMouseChildren(false);
    // The size follows the container's scale, rounded down: at 1.3 it is 31.2, so 31.
    auto& score = addScoreText(*_group, fmt::format("+{}", _points), std::floor(24 * _containerScale),
                               display::AutoSize::CENTER);
    // Centred on the group's origin, so that the group grows and shrinks about the middle of the
    // score.
    score.setPosition(-score.width() / 2, -score.height() / 2);
    if (_multiplier > 1) {
        const std::string chain =
            shell::FrontController::instance().getStringCodec().getString("HOG_CHAIN_X").toString();
        auto& text = addScoreText(*_group, fmt::format("{}{}", chain, _multiplier), 12, display::AutoSize::RIGHT);
        // Centred under the score: with a score 80 wide at x -40 and a text 30 wide, x is -40 + 25
        // = -15.
        text.setPosition(score.x() + (score.width() - text.width()) / 2, score.y() + score.height());
    }
    display::Stage::instance().addChild(_group);
    _group->setScale(0);
    // The scale is 0 already, so this tween only waits, with the group unseen.
    tween(scaleXOf(*_group), Mutator::LINEAR, 0, WAIT_TO_SHOW, {this, &FoundHogPointsAnimator::rise});
}

void FoundHogPointsAnimator::rise() {
    // The group is a child of the stage, so the global point serves as its position. The 25 are
    // units of the item's own space, above its origin.
    if (auto* item = _item.get())
        _group->setPosition(item->localToGlobal({item->width() / 2, -25}));
    _group->setAlpha(0);
    tween(scaleXOf(*_group), Mutator::LINEAR, 1.1, SCALE_UP_SCORE);
    tween(scaleYOf(*_group), Mutator::LINEAR, 1.1, SCALE_UP_SCORE);
    tween(alphaOf(*_group), Mutator::LINEAR, 1, SCALE_UP_SCORE, {this, [this] {
              // Another tween used as a wait, during which the points stay readable over the item.
              tween(alphaOf(*_group), Mutator::LINEAR, 1, WAIT_TO_FLY_TO_SCORE, {this, &FoundHogPointsAnimator::fly});
          }});
}

void FoundHogPointsAnimator::fly() {
    auto* top = SceneManager::instance().getTopUI();
    auto* bar = top ? top->getSprite() : nullptr;
    auto* scoreText = bar ? bar->findText("score_txt") : nullptr;
    // Without a score to fly to, finish follows at once, and still adds the points if there is a
    // top bar.
    if (!scoreText)
        return finish();
    // The points land just under the score, centred on it, so that they never cover its digits, whatever
    // their number, nor the score's frame.
    const Point s = bar->localToGlobal(scoreText->position());
    // Measured in the group's own space, so the tween's current scale of the group has no part in
    // it. These are the bounds at scale 1, the scale that pop ends at.
    const Rectangle own = _group->getBounds(_group.get());
    const double gap = 2 * _containerScale;
    tween(alphaOf(*_group), Mutator::LINEAR, 0, POPSCORE);
    // Puts the group's middle under the score's middle. With s.x 500, scale 2 and a score 100
    // wide, that middle is 600; own.x -40 and width 80 give 600 + 40 - 40 = 600.
    tween(xOf(*_group), Mutator::LINEAR, s.x + _containerScale * scoreText->width() / 2 - own.x - own.width / 2,
          FLY_UP_TO_SCORE, {this, &FoundHogPointsAnimator::pop});
    // Puts the group's top just below the score. With s.y 10, scale 2, height 20 and so a gap of
    // 4, the top belongs at 54; own.y -15 makes the target 69.
    tween(yOf(*_group), Mutator::LINEAR, s.y + _containerScale * scoreText->height() + gap - own.y,
          FLY_UP_TO_SCORE);
    tween(scaleXOf(*_group), Mutator::LINEAR, 0.5, FLY_UP_TO_SCORE);
    tween(scaleYOf(*_group), Mutator::LINEAR, 0.5, FLY_UP_TO_SCORE);
}

void FoundHogPointsAnimator::pop() {
    // The fade of 150 ms is shorter than the flight of 200, so the points arrive unseen and grow
    // anew from nothing under the score.
    _group->setScale(0);
    tween(alphaOf(*_group), Mutator::LINEAR, 1, 100);
    tween(scaleXOf(*_group), Mutator::LINEAR, 1, POPSCORE);
    tween(scaleYOf(*_group), Mutator::LINEAR, 1, POPSCORE, {this, &FoundHogPointsAnimator::linger});
}

void FoundHogPointsAnimator::linger() {
    tween(alphaOf(*_group), Mutator::LINEAR, 1, WAIT_TO_SCALE_DOWN, {this, &FoundHogPointsAnimator::vanish});
}

void FoundHogPointsAnimator::vanish() {
    tween(alphaOf(*_group), Mutator::LINEAR, 0, SCALE_DOWN_KILL);
    tween(scaleXOf(*_group), Mutator::LINEAR, 0, SCALE_DOWN_KILL);
    tween(scaleYOf(*_group), Mutator::LINEAR, 0, SCALE_DOWN_KILL, {this, &FoundHogPointsAnimator::finish});
}

// The score changes only here, at the end of the chain, so points dropped by clear add nothing to
// it. The multiplier is just shown in the text; it is not applied to the points here.
void FoundHogPointsAnimator::finish() {
    if (auto* top = SceneManager::instance().getTopUI())
        top->updateScore(_points);
    if (_group)
        _group->removeFromParent();
    FoundHogAnimations::instance().release(this);
}

} // namespace mirel::game::hog
