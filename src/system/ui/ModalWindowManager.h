#pragma once

#include "base/Events.h"
#include "base/Geometry.h"
#include "foundation/Clock.h"
#include "system/ui/IModule.h"
#include "system/ui/IWindow.h"

#include <deque>
#include <optional>
#include <vector>

namespace mirel::display {
class KeyboardEvent;
class Sprite;
} // namespace mirel::display

namespace mirel::ui {

class ModalShade;
class PopInTransition;

/// Shows one window at a time on a layer of its own, over a shade, grown by the stage's `uiScale` or scaled
/// down to fit the screen. Further requests wait their turn, as do all while the player is building or
/// exploring.
///
/// A window's origin is its upper left corner. Its size is that of its child "blockingArt", if it has one.
class ModalWindowManager : public Tracked, public IReposition {
public:
    static constexpr const char* EVENT_OPEN = "OPEN";
    static constexpr const char* EVENT_CLOSE = "CLOSE";
    static constexpr const char* POS_NONE = "none";
    static constexpr const char* POS_CENTER = "center";
    static constexpr const char* POS_TOP = "top";
    static constexpr const char* POS_BOTTOM = "bottom";

    ModalWindowManager();
    ~ModalWindowManager() override;

    /// Every manager there is, oldest first. Scripted play finds the open windows through it.
    static std::vector<ModalWindowManager*> all();

    /// The layer, which the manager's owner puts into the display tree.
    const std::shared_ptr<display::Sprite>& sprite() const { return _sprite; }
    EventDispatcher& events() { return _events; }

    /// The window opens two frames after its turn has come, or up to half a second later while pictures are
    /// on their way, or up to four frames later while drawn frames paint its entrance's picture in the time
    /// that they leave. High priority only moves it up the queue, ahead of the windows that were not urgent.
    void openModalWindow(std::shared_ptr<IWindow> window, std::string_view position = POS_CENTER,
                         bool highPriority = false, bool showShade = true);
    void closeWindow();
    /// Takes a window that waits its turn out of the queue; false when it is not waiting.
    bool withdraw(const IWindow& window);
    /// While held, windows that are asked for wait in the queue, for a window that must come before them.
    void hold() { _held = true; }
    void release();

    void reposition(int width, int height) override;
    void blackOutModal();

    /// The window that is open or about to open.
    IWindow* activeWindow() const { return _active.window.get(); }
    bool isOpen() const { return _isOpen; }
    std::size_t queueLength() const { return _queue.size(); }
    /// The windows that wait their turn, the next first.
    std::vector<IWindow*> waitingWindows() const {
        std::vector<IWindow*> windows;
        for (const Request& request : _queue)
            windows.push_back(request.window.get());
        return windows;
    }

private:
    struct Request {
        std::shared_ptr<IWindow> window;
        std::string position;
        bool showShade = true;
        bool urgent = false;
    };

    void begin(Request request);
    void countFrame();
    void open();
    void openNext();
    void onPlayModeChanged();
    void onKeyDown(display::KeyboardEvent& key);
    void onStageResized();
    void fadeShade();

    void measure();
    static bool showsBanner();
    const display::DisplayObject* layoutMarker() const;
    void chooseBlockingSize();
    /// While a banner shows, how far below its top the room that the window keeps for it ends, unscaled.
    std::optional<double> bannerRoomBottom() const;
    double fittingScale(Point stage) const;
    /// Where a window that would sit at `centred` goes instead, to cover as little of the top bar as fits.
    double clearOfTopBar(Point stage, double scale, double centred) const;
    void layOut();

    std::shared_ptr<display::Sprite> _sprite;
    std::shared_ptr<display::Sprite> _windowContainer;
    std::shared_ptr<ModalShade> _shade;
    /// The shade of a window that has closed, which takes taps until it has faded.
    std::shared_ptr<ModalShade> _leavingShade;
    int _shadeFramesLeft = 0;
    std::unique_ptr<PopInTransition> _transition;
    EventDispatcher _events;

    Request _active;
    std::deque<Request> _queue;
    bool _held = false;
    /// The turn of the first in the queue, due a moment after the last window closed; 0 when none is due.
    Clock::Id _nextTurn = 0;
    /// Of the active window, unscaled: the size it is laid out by, and its own without its markers.
    Point _blockingSize;
    Point _windowSize;
    /// The markers of its layout area, "blockingArt" and, for while a banner shows, "blockingAdArt", taken out of
    /// the window. A window that fills the stage sizes its marker anew when the stage changes, and the size is
    /// read again.
    std::shared_ptr<display::DisplayObject> _blockingArt;
    std::shared_ptr<display::DisplayObject> _adBlockingArt;
    bool _laidOutWithBanner = false;
    int _framesUntilOpen = 0;
    bool _isOpen = false;
};

/// The name of a window's class without its namespace, which keys its row in "WindowTransitions".
std::string classNameOf(const IWindow& window);

} // namespace mirel::ui
