/*
 * Makes grey boxes with a name and a place, from which the UI tests build skins and by which they
 * recognise what is shown.
 */
#pragma once

#include "platform/display/Display.h"

namespace mirel::ui {

/// A plain clip of that size.
inline std::shared_ptr<display::MovieClip> box(std::string name, double width, double height, Point at = {}) {
    const auto clip = create<display::MovieClip>();
    clip->setName(std::move(name));
    clip->setPosition(at);
    clip->graphics().beginFill(0x808080).drawRect(0, 0, width, height).endFill();
    return clip;
}

} // namespace mirel::ui
