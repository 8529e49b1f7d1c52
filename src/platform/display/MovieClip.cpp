/*
 * Gives a clip its playing controls, with the frame and the playing state kept in its `Timeline`
 * and the labels in the symbol that the timeline plays. Jumps by label are first turned into a
 * frame number, 0 meaning that there is none, and then go the same way as jumps by number.
 */
#include "platform/display/MovieClip.h"

#include "base/Warnings.h"
#include "platform/movie/Symbol.h"
#include "platform/movie/Timeline.h"

#include <fmt/format.h>

namespace mirel::display {
namespace {

const std::string& noText() {
    static const std::string text;
    return text;
}

// Goes into containers that are no clips as well, since clips may lie deeper inside them.
void stopEverythingIn(const DisplayObjectContainer& container) {
    for (const auto& child : container.children()) {
        if (auto* clip = dynamic_cast<MovieClip*>(child.get()))
            clip->stop();
        if (const auto* inner = child->asContainer())
            stopEverythingIn(*inner);
    }
}

} // namespace

MovieClip::MovieClip() : _timeline(std::make_unique<Timeline>(*this)) {}

MovieClip::~MovieClip() {
    expire();
}

int MovieClip::currentFrame() const {
    return _timeline->frame();
}

int MovieClip::totalFrames() const {
    return _timeline->symbol()->frameCount;
}

bool MovieClip::isPlaying() const {
    return _timeline->isPlaying();
}

const std::vector<FrameLabel>& MovieClip::currentLabels() const {
    return _timeline->symbol()->labels;
}

const std::string& MovieClip::currentLabel() const {
    const auto& labels = currentLabels();
    // Needs the labels sorted by frame. With `_up` at 1 and `_over` at 10, frame 12 gives `_over`;
    // a frame before the first label gives the empty text.
    const auto next = std::ranges::upper_bound(labels, currentFrame(), {}, &FrameLabel::frame);
    return next == labels.begin() ? noText() : std::prev(next)->name;
}

const std::string& MovieClip::currentFrameLabel() const {
    return frameOf(currentLabel()) == currentFrame() ? currentLabel() : noText();
}

int MovieClip::frameOf(std::string_view label) const {
    return _timeline->symbol()->frameOf(label);
}

void MovieClip::play() {
    _timeline->setPlaying(true);
}

void MovieClip::stop() {
    _timeline->setPlaying(false);
}

void MovieClip::gotoAndPlay(int frame) {
    _timeline->jump(frame, true);
}

void MovieClip::gotoAndStop(int frame) {
    _timeline->jump(frame, false);
}

bool MovieClip::gotoAndPlay(std::string_view label) {
    const int frame = resolveLabel(label);
    if (frame != 0)
        gotoAndPlay(frame);
    return frame != 0;
}

bool MovieClip::gotoAndStop(std::string_view label) {
    const int frame = resolveLabel(label);
    if (frame != 0)
        gotoAndStop(frame);
    return frame != 0;
}

int MovieClip::resolveLabel(std::string_view label) const {
    // A label wins over a number; other text is read as a frame number, so "12" means frame 12
    // unless a label has that name.
    const int frame = hasLabel(label) ? frameOf(label) : toInt(label);
    if (frame == 0)
        warn(fmt::format("The clip \"{}\" ({}) has no frame \"{}\"", namePath(), symbolName(), label));
    return frame;
}

void MovieClip::stopAll() {
    stop();
    stopEverythingIn(*this);
}

const std::string& MovieClip::symbolName() const {
    return _timeline->symbol()->name;
}

// Only the symbol is handed on, not this clip's frame or whether it plays.
std::shared_ptr<MovieClip> MovieClip::newInstance() const {
    return Timeline::instantiate(_timeline->symbol());
}

DisplayObject* MovieClip::namedChild(std::string_view name) const {
    DisplayObject* placed = _timeline->placedChild(name);
    return placed ? placed : Sprite::namedChild(name);
}

} // namespace mirel::display
