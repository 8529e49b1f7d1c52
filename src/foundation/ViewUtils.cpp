/*
 * Walks display trees to set texts, add button sounds, empty containers and check labels or
 * wrapping, and scales bitmaps to the size of a box. The text and sound functions share one
 * recursive visitor, which picks descendants by type and leaves the choice by name to its
 * callback. Both bitmap functions measure the box and draw through the same helpers, but choose
 * their scale differently.
 */
#include "foundation/ViewUtils.h"

#include "foundation/Upward.h"
#include "foundation/Utilities.h"
#include "platform/display/Display.h"

#include <cmath>

/// The shared functions that work on the display tree.
namespace mirel {

using namespace display;

namespace {

/// Visits every `T` among the descendants, parents first.
template <class T>
void forEachInside(const DisplayObjectContainer& container, const auto& visit) {
    // The container itself is not visited. The loop walks the child list directly, so `visit`
    // should not add or remove children.
    for (const auto& child : container.children()) {
        if (auto* wanted = dynamic_cast<T*>(child.get()))
            visit(*wanted);
        if (const auto* inner = child->asContainer())
            forEachInside<T>(*inner, visit);
    }
}

// The listener keeps only the pointer to the sound's name, so the text must outlive the button;
// the callers pass literals.
void playOn(MovieClip& button, std::string_view event, const char* sound) {
    button.addEventListener(event, &button, [sound] { Upward::playSound(sound); });
}

Point unscaledSize(const DisplayObject& box) {
    const Rectangle bounds = box.localBounds();
    return {bounds.width >= 1 ? bounds.width : 20, bounds.height >= 1 ? bounds.height : 20};
}

void drawScaled(const BitmapData& source, BitmapData& target, double scale) {
    // Wipes the old pixels first, as transparent parts of the source would let them show through.
    target.fillRect(target.rect(), 0);
    target.draw(source, {.matrix = Matrix::scaling(scale, scale), .smoothing = true});
}

} // namespace

void Utilities::setDynamicText(DisplayObjectContainer& clip, bool fit) {
    forEachInside<TextField>(clip, [fit](TextField& field) {
        if (!field.name().starts_with("STRING_"))
            return;
        field.setHtmlText(Upward::text(after(field.name(), "_")));
        if (fit) {
            // Wrapping stays on only for a field that is multiline too, and this is settled before
            // the text is fitted.
            field.setWordWrap(field.wordWrap() && field.multiline());
            Upward::fitText(field);
        }
    });
}

void Utilities::setButtonSounds(DisplayObjectContainer& clip) {
    forEachInside<MovieClip>(clip, [](MovieClip& button) {
        if (contains(button.name(), "_btn")) {
            playOn(button, MouseEvent::ROLL_OVER, "SND_BUTTON_ROLLOVER");
            playOn(button, MouseEvent::CLICK, "SND_BUTTON_CLICK");
        }
    });
}

void Utilities::breakUpMovie(DisplayObjectContainer& container) {
    // Loops over a copy of the list, so changes to the container's own children cannot disturb the
    // walk.
    for (const auto& child : std::vector(container.children())) {
        if (auto* inner = dynamic_cast<DisplayObjectContainer*>(child.get()))
            breakUpMovie(*inner);
    }
    container.removeChildren();
}

std::optional<std::string> Utilities::getValidFrameLabel(const MovieClip& clip, const Strings& labels) {
    for (const FrameLabel& label : clip.currentLabels()) {
        if (contains(labels, label.name))
            return label.name;
    }
    return std::nullopt;
}

bool Utilities::hasBrokenWord(const TextField& field) {
    // The last line is left out, as no wrap follows it. Without word wrap the answer is false at
    // once.
    for (int line = 0; field.wordWrap() && line < field.numLines() - 1; ++line) {
        const std::string text = field.getLineText(line);
        // A line that wraps between words ends in a space or line break; one that ends in a
        // letter, such as "hel" before "lo", was cut.
        if (!text.empty() && !contains(" \r\n", text.substr(text.size() - 1)))
            return true;
    }
    return false;
}

std::shared_ptr<BitmapData> ViewUtils::resampleBitmapData(const std::shared_ptr<BitmapData>& source,
                                                          const DisplayObject& box) {
    const Point size = unscaledSize(box);
    auto resampled = std::make_shared<BitmapData>(toInt(size.x), toInt(size.y));
    // Only the width sets the scale: an 80x80 source in a 40x30 box is drawn at 0.5 as 40x40, and
    // the lowest 10 rows are cut off.
    drawScaled(*source, *resampled, size.x / source->width());
    return resampled;
}

std::shared_ptr<BitmapData> ViewUtils::redrawBitmapData(const std::shared_ptr<BitmapData>& source,
                                                        std::shared_ptr<BitmapData> target,
                                                        const DisplayObject& box) {
    const Point size = unscaledSize(box);
    // `target` keeps its own size; the box only sets the scale. A 100x50 box scales a 200x400
    // source by 100 / 200 = 0.5. Equal sides go by height.
    drawScaled(*source, *target, size.x > size.y ? size.x / source->width() : size.y / source->height());
    return target;
}

} // namespace mirel
