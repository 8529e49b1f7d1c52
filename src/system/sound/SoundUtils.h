#pragma once

#include "system/sound/SoundConst.h"

namespace mirel::display {
class DisplayObjectContainer;
}

namespace mirel::sound {

/// The sounds that all windows share.
struct SoundUtils {
    static constexpr const char* POPUP_ENTRANCE = SoundConst::POPUP_ENTRANCE;
    static constexpr const char* POPUP_EXIT = SoundConst::POPUP_EXIT;
    static constexpr const char* BUTTON_ROLLOVER = "SND_BUTTON_ROLLOVER";

    /// Gives the paging buttons and the close button of a skin their click and roll-over sounds.
    static void addSoundsToClipButtons(display::DisplayObjectContainer& clip);
};

} // namespace mirel::sound
