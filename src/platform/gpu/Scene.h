#pragma once

#include "base/Instances.h"
#include "platform/gpu/Juggler.h"
#include "platform/gpu/Touch.h"

#include <optional>

namespace mirel::gpu {

class Renderer;

/// The GPU scene that lies behind the display tree: its stage, its main animation clock and its touches.
/// One stage pixel is one pixel of the window.
class Scene : public Tracked, public Singleton<Scene> {
public:
    /// The root of everything that is drawn.
    Sprite& stage() { return *_stage; }
    /// Advances with every frame.
    Juggler& juggler() { return _juggler; }

    /// Starts as the window's size, and changes only by `setStageSize`.
    int stageWidth() const { return _stageWidth; }
    int stageHeight() const { return _stageHeight; }
    void setStageSize(int width, int height);

    std::uint32_t backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(std::uint32_t rgb) {
        if (std::exchange(_backgroundColor, rgb & 0xFFFFFF) != (rgb & 0xFFFFFF))
            DisplayObject::countChange();
    }
    /// A hidden scene is black and takes no touches.
    bool visible() const { return _stage->visible(); }
    void setVisible(bool visible) { _stage->setVisible(visible); }

    /// Lets Ctrl with a mouse drag act as two fingers, the second mirrored about the middle of the stage.
    void setSimulateMultitouch(bool simulate) { _simulateMultitouch = simulate; }

    /// Fills the screen with the background and draws the stage. The first thing drawn in a kept picture's
    /// frame, it repeats the calls of the last frame when no object has changed since, and when only objects
    /// that change alone did, with their own calls made anew.
    void render(Renderer& renderer);
    /// Keeps the kept picture's last frame when the only objects changed since the last `render` are ones
    /// whose calls a window's panel held out and still hides where they are now: a walker under the travel
    /// menu. Their calls are made anew, held out where they were; answers whether the frame was kept.
    bool keepHeldOut(Renderer& renderer);
    /// How many times the stage's tree has been walked.
    std::uint64_t walks() const { return _walks; }

    /// Input, in stage pixels. A move or end of a touch that did not begin here is ignored.
    void touch(int id, TouchPhase phase, Point position);
    void mouse(TouchPhase phase, Point position, bool ctrlDown = false);

private:
    friend class mirel::Factory;
    Scene();

    void onCreated() override;
    void advance();
    /// Records a change to one touch; answers the touch when there is something to tell.
    Touch* record(int id, TouchPhase phase, Point position);
    void dispatchTouches(Weak<DisplayObject> target);

    std::shared_ptr<Sprite> _stage;
    Juggler _juggler;
    std::vector<Touch> _touches;
    int _stageWidth = 0;
    int _stageHeight = 0;
    std::uint32_t _backgroundColor = 0;
    double _lastFrameMs = 0;
    /// The objects' changes, of them those made alone and those of objects' own, and the screen's size, at
    /// the last `render`.
    struct Rendered {
        std::uint64_t changes = 0;
        std::uint64_t aloneChanges = 0;
        std::uint64_t ownChanges = 0;
        int width = 0;
        int height = 0;

        /// Of objects that neither change alone nor only in their own place or look.
        std::uint64_t others() const;
    };
    Rendered renderedNow(const Renderer& renderer) const;
    /// Makes the calls of the last `render` again, if they are what a walk would make now.
    bool repeat(Renderer& renderer) const;

    std::optional<Rendered> _rendered;
    std::uint64_t _walks = 0;
    bool _simulateMultitouch = false;
};

} // namespace mirel::gpu
