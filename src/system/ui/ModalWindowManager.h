#pragma once

#include "base/Events.h"
#include "system/ui/IWindow.h"

#include <deque>

namespace mirel::display {
class Sprite;
}

namespace mirel::ui {

/// Shows one window at a time on a layer of its own. Further requests wait their turn.
// TODO: the shade, scaling and placement, transitions, the back key, and holding requests by play mode.
class ModalWindowManager : public Tracked {
public:
    static constexpr const char* EVENT_OPEN = "OPEN";
    static constexpr const char* EVENT_CLOSE = "CLOSE";
    static constexpr const char* POS_NONE = "none";
    static constexpr const char* POS_CENTER = "center";
    static constexpr const char* POS_TOP = "top";
    static constexpr const char* POS_BOTTOM = "bottom";

    ModalWindowManager();

    /// Every manager there is, oldest first. Scripted play finds the open windows through it.
    static std::vector<ModalWindowManager*> all();

    /// The layer, which the manager's owner puts into the display tree.
    const std::shared_ptr<display::Sprite>& sprite() const { return _sprite; }
    EventDispatcher& events() { return _events; }

    void openModalWindow(std::shared_ptr<IWindow> window, std::string_view position = POS_CENTER,
                         bool highPriority = false, bool showShade = true);
    void closeWindow();

    IWindow* activeWindow() const { return _activeWindow.get(); }
    bool isOpen() const { return _activeWindow != nullptr; }
    std::size_t queueLength() const { return _queue.size(); }

private:
    void openNext();

    std::shared_ptr<display::Sprite> _sprite;
    EventDispatcher _events;
    std::shared_ptr<IWindow> _activeWindow;
    std::deque<std::shared_ptr<IWindow>> _queue;
};

} // namespace mirel::ui
