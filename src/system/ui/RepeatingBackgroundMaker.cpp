/*
 * Fills named placeholder clips of a skin with a repeating bitmap. The placeholder's own name
 * selects the tile, and its bounds and scale decide how much is drawn and at what size. Filling
 * and clearing find their clips by the same name test, so a clear reaches whatever an automatic
 * fill has drawn.
 */
#include "system/ui/RepeatingBackgroundMaker.h"

#include "foundation/Log.h"
#include "platform/display/Display.h"
#include "system/ui/UIRegistry.h"

namespace mirel::ui {

using namespace display;

namespace {

std::vector<MovieClip*> patternPlaceholders(const DisplayObjectContainer* clip) {
    std::vector<MovieClip*> placeholders;
    if (!clip)
        return placeholders;
    for (const auto& child : clip->children()) {
        auto* placeholder = dynamic_cast<MovieClip*>(child.get());
        if (placeholder && contains(child->name(), RepeatingBackgroundMaker::PATTERN_KEYWORD))
            placeholders.push_back(placeholder);
    }
    return placeholders;
}

void wipe(Sprite& sprite) {
    sprite.removeChildren();
    sprite.graphics().clear();
}

} // namespace

void RepeatingBackgroundMaker::autoFillPattern(DisplayObjectContainer* clip) {
    for (MovieClip* placeholder : patternPlaceholders(clip)) {
        // The second piece names the bitmap: "PATTERN_wood" asks for "wood". A name without an
        // underscore has no second piece and is left as it is.
        if (const Strings pieces = split(placeholder->name(), "_"); pieces.size() > 1)
            makeRepeatingBackground(pieces[1], *placeholder, *placeholder);
    }
}

void RepeatingBackgroundMaker::clearRepeatingBackground(DisplayObjectContainer* clip) {
    for (MovieClip* placeholder : patternPlaceholders(clip))
        wipe(*placeholder);
}

void RepeatingBackgroundMaker::makeRepeatingBackground(const std::string& className, Sprite& fill,
                                                       const DisplayObject& reference) {
    const auto tile = UIRegistry::instance().getBitmapData(className);
    if (!tile)
        return Log::error("Couldn't find Repeating Background Patter with the name: " + className);
    // The matrix below divides by both scales.
    if (reference.scaleX() == 0 || reference.scaleY() == 0)
        return;

    // Measured before the wipe, because `fill` and `reference` may be the same clip, whose bounds
    // would be lost with its content.
    const Rectangle area = reference.localBounds();
    // Undoes the clip's own stretching: at a scale of 2 the tile is drawn at half size and appears
    // at its natural one.
    const Matrix unscale{1 / reference.scaleX(), 0, 0, 1 / reference.scaleY(), 0, 0};
    wipe(fill);
    fill.graphics()
        .beginBitmapFill(tile, unscale, true, true)
        .drawRect(0, 0, area.width, area.height)
        .endFill();
}

} // namespace mirel::ui
