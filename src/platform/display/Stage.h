#pragma once

#include "base/Instances.h"
#include "platform/ImageCodec.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Input.h"
#include "platform/gpu/Pixels.h"

#include <functional>
#include <memory>

namespace mirel::display {

class Compositor;
class InputRouter;
class SdlInput;

/// Work that drawn frames do ahead in the time that they leave, a part at a time.
class WorkAhead {
public:
    virtual ~WorkAhead() = default;
    /// Does parts of the work while `msLeft` tells that there is room for them. Answers whether all is done.
    virtual bool workFor(const std::function<double()>& msLeft) = 0;
};

/// The root of the display tree, as large as the window; one stage pixel is one window pixel.
///
/// While `platform::Window` is open, each frame takes in the window's events, draws `gpu::Scene` and then the
/// tree, and presents. A window's renderer keeps its picture, so that only what changed is painted, and a
/// frame in which nothing changed is not presented at all: no object needs to say what it changed. Pointers
/// that the tree does not take go to the scene. Without a window everything but the drawing still works.
class Stage : public DisplayObjectContainer, public Singleton<Stage> {
public:
    ~Stage() override;

    int stageWidth() const;
    int stageHeight() const;
    /// The screen that the interface is laid out on: the stage as it is shaped, tall ones too, a phone held
    /// upright as a desktop window made tall, so that nothing of the interface lies beyond its edges.
    Point layoutSize() const;
    /// How much the interface and the world grow: a layout larger than the 1024 x 768 that they were made
    /// for shows them larger by the smaller of its two ratios, as if it were that screen enlarged. Never
    /// below 1, since windows shrink to fit a smaller screen by themselves.
    double uiScale() const;
    /// Resizes the window, and sends "resize" at once.
    void resize(int width, int height);
    bool isFullScreen() const;
    void setFullScreen(bool fullScreen);

    /// Where key events start. Null for the stage itself, and once the object has left the stage.
    DisplayObject* focus() const;
    void setFocus(DisplayObject* object);
    void setCursorVisible(bool visible) { _cursorVisible = visible; }

    /// The one way in for everything that the user does.
    void handleInput(const Input& input);
    /// Shorthands for a move, press and release; a key going down and up; and typing key by key.
    void tap(Point point);
    void pressKey(int keyCode);
    void typeText(std::string_view text);

    /// The object that a press at that point would go to; null when it would go to the scene.
    DisplayObject* targetAt(Point point) const;
    /// A point at which a press reaches the object or one inside it; none when it is hidden or covered.
    std::optional<Point> reachablePoint(const DisplayObject& object) const;

    /// Rasterises ahead, in the frames that are drawn from now on and in the time that each leaves, the
    /// pictures that the object will need once it stands under `parent`: a window during its entrance, so
    /// that the frame that shows it need not make them all. Frames that are not drawn make none.
    void prepare(DisplayObject& object, DisplayObjectContainer& parent);
    /// The same for other work, after those pictures, until it is done or let go.
    void workAhead(std::weak_ptr<WorkAhead> work);

    /// Draws the frame and reads it back. Without a window it is the tree alone, drawn in software.
    platform::PixelBuffer capture();
    /// The same pixels within that box of the stage; without a window only they are drawn.
    platform::PixelBuffer capture(const gpu::PixelRect& area);
    /// How many pictures have been rasterised for the screen so far.
    std::uint64_t rasterCount() const;
    /// How the interface was last drawn.
    const Compositor& compositor() const { return *_compositor; }
    /// Lets go of the pictures of what will not be shown again; see `RasterCache::forget`.
    void forgetPictures(const DisplayObject& tree);
    /// Lets go of the pictures that the screen no longer shows, as another mode or place opens; see
    /// `RasterCache::forgetUnshown`.
    void forgetUnshownPictures();

    InputRouter& inputRouter() const { return *_inputRouter; }

private:
    friend class mirel::Factory;
    Stage();

    void onCreated() override;
    void poll();
    void noticeSize();
    /// Announces the drawing, then draws both trees.
    void drawFrame();
    void drawTrees();
    void presentFrame();
    /// What a drawing of the frame is made from, as far as it changes.
    struct Drawn {
        Revision display = 0;
        std::uint64_t scene = 0;
        std::uint64_t textures = 0;
        int width = 0;
        int height = 0;

        bool operator==(const Drawn&) const = default;
    };
    Drawn drawnNow() const;
    void prepareAhead();

    std::unique_ptr<InputRouter> _inputRouter;
    std::unique_ptr<SdlInput> _sdlInput;
    std::unique_ptr<Compositor> _compositor;
    struct Prepared {
        Weak<DisplayObject> object;
        Weak<DisplayObjectContainer> parent;
    };
    std::vector<Prepared> _preparing;
    std::vector<std::weak_ptr<WorkAhead>> _workAhead;
    Point _announcedSize;
    /// As the last frame that was drawn and shown found it; none when it must be drawn again.
    std::optional<Drawn> _lastDrawn;
    bool _cursorVisible = true;
};

} // namespace mirel::display
