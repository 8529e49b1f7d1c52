#pragma once

#include "base/Callback.h"

#include <string>
#include <vector>

namespace mirel::display {
class DisplayObjectContainer;
class MovieClip;
} // namespace mirel::display

namespace mirel::ui {

class Carousel;

/// Makes a clip a named button that can be switched off. The clip shows its frames "active" and "inactive",
/// if it has them. Make it with `create`.
class ActivatingButton : public Tracked {
public:
    ActivatingButton(display::MovieClip* clip, std::string name, Callback<void(const std::string&)> onClick);

    void activate() { setActive(true); }
    void deactivate() { setActive(false); }
    void setActive(bool active);
    display::MovieClip* clip() const { return _clip; }

    std::string name;

private:
    void onCreated() override;

    Weak<display::MovieClip> _clip;
    Callback<void(const std::string&)> _onClick;
    bool _isActive = false;
};

/// Binds a clip's paging buttons, and the `paging_txt` beside that clip, to a carousel while it lives.
class CarouselUIController : public Tracked {
public:
    /// Sent to the provider to have the page text written again.
    static constexpr const char* EVENT_NOTIFY = "notify";
    /// Sent to the `questList_mc` beside the clip after each change.
    static constexpr const char* EVENT_UPDATE_ITEMSELECTED = "itemSelected";

    void hookupUI(display::DisplayObjectContainer& buttonContainer, Carousel& carousel);
    void removeAllButtons();

protected:
    virtual void _onChange();

private:
    void updateButtons();

    Weak<Carousel> _carousel;
    Weak<display::DisplayObjectContainer> _theEntireContainer;
    std::vector<std::shared_ptr<ActivatingButton>> _buttons;
};

} // namespace mirel::ui
