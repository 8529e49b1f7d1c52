#pragma once

#include "base/Instances.h"
#include "base/Value.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace mirel::display {
class Sprite;
}

namespace mirel::shell {

/// What the host page shows by itself around the game on a desktop, as a panel in the village's look marked as
/// the page's: the payments service's overlay that the game asks it for, and its answer to a request to invite
/// friends. One shows at a time, and each overlay's address once a run, as an advertising page limits how
/// often it shows one; the page keeps every request all the same. Closing an overlay calls the game function
/// that the request named as its "onClose", and nothing when it named none.
class PageOverlay : public Tracked {
public:
    static constexpr const char* POP = "RodirevozuvaZoze.popOverlay";
    static constexpr const char* NAME = "pageOverlay";

    /// The address, the height and the width (texts of pixels), and the options {"htmlClass",
    /// "closeButtonClass", "onClose"}. False when nothing new shows.
    bool pop(const Value::List& arguments);
    /// The page's answer to the game's request to invite friends, in the language named ("de_DE", "en_US"; the
    /// device's when empty). A desktop's page has no network of friends to choose from, and says so: it sends
    /// nothing. False while another panel shows.
    bool invite(std::string_view language);
    bool close();
    bool showing() const { return static_cast<bool>(_overlay); }

private:
    /// What a panel says, in English, and its size.
    struct Panel {
        std::string_view title;
        std::string_view text;
        std::string_view foot;
        std::string address;
        double width = 0;
        double height = 0;
        /// Room left of the text, for a picture.
        double indent = 0;
    };
    /// Shows the panel over the stage, with its Close button, and answers it.
    display::Sprite& openPanel(const Panel& shown, std::string_view language);

    std::shared_ptr<display::Sprite> _overlay;
    std::string _onClose;
    std::set<std::string> _shown;
};

} // namespace mirel::shell
