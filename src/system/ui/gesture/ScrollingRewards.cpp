/*
 * Parses a chance reward into prizes and drifts their pictures rightwards through three slots.
 * `setRewards` finds the slots, loads the first pictures and starts `move`, which runs each frame
 * for one step and then hands over to a timer that calls `startMoving` again. When the rightmost
 * slot leaves the strip, `wrap` brings it back on the left with another prize. `_imageList` and
 * `_rewardList` are kept in the same order, so slot n shows prize n.
 */
#include "system/ui/gesture/ScrollingRewards.h"

#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/Consumable.h"
#include "model/reward/RewardModule.h"
#include "platform/display/Display.h"

#include <fmt/format.h>

namespace mirel::ui {

using namespace display;

namespace {

/// Parts the text at each "|" that stands outside parentheses.
Strings alternativesIn(std::string_view body) {
    // Starts with one empty piece, so `back` is always valid and the result is never empty.
    // "a|b(c|d)|e" gives "a", "b(c|d)" and "e".
    Strings alternatives(1);
    int depth = 0;
    for (const char letter : body) {
        depth += (letter == '(') - (letter == ')');
        if (letter == '|' && depth == 0)
            alternatives.emplace_back();
        else
            alternatives.back() += letter;
    }
    return alternatives;
}

// An unknown item, or one whose `invMax` is 0, has no cap.
bool isAtInventoryCap(const std::string& uid) {
    const auto* item = model::Model::instance().consumableCodec().find(uid);
    return item && item->invMax > 0 && model::player().getScalar(uid) >= item->invMax;
}

} // namespace

std::deque<const model::PlayerScalarItemType*> ScrollingRewards::prizesOf(const Strings& rewards) {
    if (rewards.size() != 1)
        return {};
    std::string text = rewards.front();
    // A text such as "1*name" may point to a reward row, whose own text is then parsed instead.
    // When no such row is found the text stays as it is.
    if (const Strings pieces = split(text, "*"); pieces.size() == 2) {
        if (const auto* row = model::RewardModule::instance().rewardCodec().find(pieces[1]))
            text = row->reward;
    }
    const std::size_t end = text.rfind(')');
    if (!(contains(text, "P(") || contains(text, "R(")) || end == std::string::npos || end < 2)
        return {};

    std::deque<const model::PlayerScalarItemType*> prizes;
    // From "P(10*a=30|5*b=70)" the pieces are "10*a=30" and "5*b=70", which yield a and b, stored
    // as b, a. A piece without exactly one "=" is passed over.
    for (const std::string& alternative : alternativesIn(text.substr(2, end - 2))) {
        const Strings sides = split(alternative, "=");
        const std::string uid = split(sides.front(), "*").back();
        if (sides.size() == 2 && !isAtInventoryCap(uid))
            prizes.push_front(&hud::scalarRow(uid));
    }
    return prizes;
}

void ScrollingRewards::setRewards(MovieClip* strip, const Strings& rewards, Callback<> onLoaded) {
    if (!strip || rewards.empty())
        return;
    _rewardMC = strip;
    _loadedCB = std::move(onLoaded);
    // The slots are looked up once and kept until `destroy`. The pitch is measured here, before
    // they start to drift.
    if (_imageList.empty()) {
        for (std::size_t slot = 1; slot <= NUM_IMAGES; ++slot)
            _imageList.push_back(strip->require(fmt::format("rewardItem{}", slot)).shared<MovieClip>());
        _pitch = _imageList[1]->x() - _imageList[0]->x();
    }

    _rewardList = prizesOf(rewards);
    if (_rewardList.size() < NUM_IMAGES)
        return Clock::removeEnterFrameCallBack({this, &ScrollingRewards::move});
    // A set timer means the strip is in its pause, and that timer will start the movement itself.
    if (_timerID == 0)
        startMoving();
    _numImagesLoaded = 0;
    for (std::size_t slot = 0; slot < NUM_IMAGES; ++slot)
        loadIcon(*_rewardList[slot]);
}

void ScrollingRewards::destroy() {
    expire();
    _rewardMC = nullptr;
    _rewardList.clear();
    _imageList.clear();
    _timerID = 0;
}

void ScrollingRewards::startMoving() {
    _timerID = 0;
    // The list may have become shorter during the pause.
    if (_rewardList.size() >= NUM_IMAGES)
        Clock::addEnterFrameCallBack({this, &ScrollingRewards::move});
}

void ScrollingRewards::move() {
    if (!_rewardMC)
        return destroy();
    for (const auto& slot : _imageList)
        slot->setX(slot->x() + MOVE_PER_FRAME);
    if (_imageList.back()->x() > _rewardMC->require("bg").width())
        wrap();

    // A step is 20 frames of 11.35, or 227 pixels, followed by a pause of `WAIT_TIME`.
    if (++_frameCounter == NUM_FRAMES) {
        _frameCounter = 0;
        Clock::removeEnterFrameCallBack({this, &ScrollingRewards::move});
        _timerID = Clock::schedule({this, &ScrollingRewards::startMoving}, WAIT_TIME);
    }
}

// Both lists turn together: with prizes a, b, c, d the slots show a, b, c, and afterwards d, a, b.
// Just the slot that moved needs a new picture. It is placed before the turn, while `front` is
// still its right-hand neighbour.
void ScrollingRewards::wrap() {
    _imageList.back()->setX(_imageList.front()->x() - _pitch);
    std::ranges::rotate(_imageList, _imageList.end() - 1);
    std::ranges::rotate(_rewardList, _rewardList.end() - 1);
    loadIcon(*_rewardList.front());
}

void ScrollingRewards::loadIcon(const model::PlayerScalarItemType& prize) {
    const auto show = [this, &prize](const std::shared_ptr<BitmapData>& picture) {
        // Slots may have wrapped while the picture loaded, so its place is looked up now. A prize
        // listed twice fills both of its slots.
        for (std::size_t slot = 0; slot < std::min(NUM_IMAGES, _rewardList.size()); ++slot) {
            if (_rewardList[slot] == &prize)
                hud::UIHelper::fillHolder(_imageList[slot].get(), picture);
        }
        // Equality makes this run once for each `setRewards`; pictures loaded by later wraps count
        // past it.
        if (++_numImagesLoaded == NUM_IMAGES)
            std::exchange(_loadedCB, {})();
    };
    hud::loadPicture(prize.getIconURN(), {this, show});
}

} // namespace mirel::ui
