#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "engine/display/CursorData.h"
#include "engine/display/MapAssembler.h"
#include "engine/display/ScreenColorMatrix.h"
#include "engine/utility/Circle.h"
#include "foundation/Quiesce.h"
#include "foundation/Vector3.h"
#include "legacy/HoverCommand.h"

namespace mirel::game {
class InteractionGuide;
class TileSpawnManager;
} // namespace mirel::game

namespace mirel::gpu {
class Scene;
class TouchEvent;
struct Touch;
} // namespace mirel::gpu

namespace mirel::gpurenderer {
class GpuStageHost;
class IPanInertiaHelper;
class ZoomPanner;
} // namespace mirel::gpurenderer

namespace mirel::engine {

class TileStyle;

/// What the engine asks of the thing that lays a place out.
class ILayout {
public:
    virtual ~ILayout() = default;

    virtual void attachGameObject(GameObjectOld& object) = 0;
    virtual void removeGameObject(const std::string& objectId) = 0;
    virtual void update() = 0;
    virtual void clearMouseListeners() = 0;
    virtual int mapWidthTiles() const = 0;
    virtual int mapHeightTiles() const = 0;
    virtual void setSize(double width, double height) = 0;
    virtual void setMap(std::shared_ptr<display::BitmapData> bitmap) = 0;
    virtual void centerOnXYZ(const Vector3& target) = 0;
    virtual void panCamera(const Vector3& offset) = 0;

    // Only a layout that draws the terrain itself has anything to do for these.
    virtual void tileChange(unsigned /*x*/, unsigned /*y*/, unsigned /*styleId*/) {}
    virtual void setTileStyles(const std::vector<std::shared_ptr<TileStyle>>&) {}
    virtual Point clickPoint() const { return {}; }
    virtual void worldToProjection(const Vector3&, Point&) const {}
    virtual void worldToScreen(const Vector3&, Point&) const {}
};

/// Stands between the player's fingers and the world: tells taps from pans and pinches, knows what lies under
/// the pointer, turns a tap into the word command "use" or "click_terrain", and brings each new map into
/// play.
class Layout : public Tracked, public ILayout, public Singleton<Layout> {
public:
    ~Layout() override;

    /// Null while there is no engine.
    static Layout* latestInstance() { return existing(); }

    /// The GPU scene, which has the background colour and the visibility of the world.
    gpu::Scene& gpuScene();

    /// One frame of a running world.
    void update() override;
    void destroy();

    // Panning and zooming.

    /// Each stays off during the tutorial, whatever is asked.
    void setPanningEnabled(bool enabled);
    void setZoomingEnabled(bool enabled);

    /// Without one, drags move nothing. It is not owned.
    void setPanInertiaHelper(gpurenderer::IPanInertiaHelper* helper);

    /// Glides to a zoom between fully out (0) and fully in (1).
    void zoomToPercentage(double fraction, Millis duration);

    /// Takes the default zoom and its limits for this device from the content's constants.
    void setZoomLevels();

    /// During a pinch the listener runs before the step, and still reads the previous zoom.
    void addZoomChangeEvent(Listener listener);
    void removeZoomChangeEvent(const Listener& listener);

    /// `startPan` hears every step of a pan, and `endPan` that the world has come to rest.
    void addPanEvents(Listener startPan, Listener endPan);

    /// Start and stop listening to touches and the wheel.
    void setWorldListeners();
    void clearMouseListeners() override;

    /// Shows or hides the UI and the world-space UI.
    void setShowUI(bool shown);

    /// False makes the world ignore every touch.
    bool isInteractive = true;
    bool isTouchDown = false;
    bool allowPan = true;
    /// True keeps a tap from moving the placement ghost.
    bool disableCursorObjectMovement = false;

    // The pointer.

    CursorData& cursorData() { return _cursorData; }
    /// The fractional tile under the pointer.
    Point worldSpacePoint() const { return _worldSpacePoint; }
    game::InteractionGuide& interactionGuide() { return *_interactionGuide; }

    /// The "over" text is sent when the pointer comes onto the object, the "out" text when the command is
    /// removed.
    void addHoverCommandHandler(legacy::HoverCommand command);
    void removeHoverCommandHandler(const std::string& objectId);

    // The map and its objects.

    /// The place comes into play once its tile styles are in as well.
    void setMap(std::shared_ptr<display::BitmapData> bitmap) override;

    /// Answers false for a block that it refuses.
    bool fromPMapBlock(std::string_view type, int number, int count, std::string base64);
    void fromPMapChunk(int /*number*/, int /*count*/, std::string_view /*data*/) {}

    /// While a map is being brought into play these still give the previous one's size.
    int mapWidthTiles() const override { return _mapWidth; }
    int mapHeightTiles() const override { return _mapHeight; }

    /// Makes no test of the map's bounds.
    int getIndexFromTileCoordinates(int x, int y) const;
    game::TileSpawnManager& tileSpawnManager() { return *_tileSpawnManager; }

    /// Removes a registered object; a buildable goes with all that is attached to it.
    void removeGameObject(const std::string& objectId) override;

    // What follows is kept for the tags and the software renderer. None of it changes what is on screen.

    void setIncludedTiles(Strings tileIds) { _includedTiles = std::move(tileIds); }
    void setExcludedTiles(Strings tileIds) { _excludedTiles = std::move(tileIds); }
    /// With no included tiles listed, all that are not excluded count.
    bool isTileIncluded(unsigned tileId) const;

    void attachGameObject(GameObjectOld& object) override;
    double getZoom() const { return 1; }
    bool isPanning() const { return false; }
    void terrainLightingChanged() {}

    void centerOnXYZ(const Vector3& target) override { _cameraTarget = target; }
    void setLastCameraTarget(const Vector3& target) { _lastCameraTarget = target; }
    void panCamera(const Vector3& offset) override;
    const Vector3& cameraTarget() const { return _cameraTarget; }
    void setSize(double width, double height) override;

    void enablePanMode(bool enabled);
    bool isPanModeEnabled() const { return _panMode; }
    void setPanRadius(const Circle& circle) { _allowedPan = circle; }
    void setMovementRadius(double radius) { _movement.radius = radius; }
    void setMovementRate(double rate) { _movement.rate = rate; }
    void setMovementRecenter(bool recenter) { _movement.recenter = recenter; }
    void setDirtyMovementCircle(bool dirty) { _movement.circleDirty = dirty; }
    void setSmoothScrolling(bool smooth) { _movement.smoothScrolling = smooth; }
    void updateFromPLockScroll(bool followMode) { _movement.snapNextFollow = !followMode; }

    void setColorMatrixFilter(Millis duration, const display::ColorMatrix& matrix);
    void resetColorMatrixFilter() { _colorMatrix = {}; }
    const display::ColorMatrix& colorMatrix() const { return _colorMatrix.current(); }

    Point cameraManualOffset;
    bool drawBlocking = false;

private:
    /// How the camera would follow its target.
    struct Movement {
        double radius = 0;
        double rate = 0;
        bool recenter = false;
        bool circleDirty = false;
        bool snapNextFollow = false;
        bool smoothScrolling = true;
    };

    friend class mirel::Factory;
    Layout();
    void onCreated() override;

    void touchHandler(gpu::TouchEvent& event);
    void handleOneTouch(const gpu::Touch& touch);
    void handleSeveralTouches(const std::vector<gpu::Touch>& touches);
    void onTouchBegan();
    void onLift();
    void allowGestures();
    /// Also switches panning off when the pointer is over the interface, and on when it is not.
    bool isTouchingUI();
    void zoomGestureUIHitTest(Point first, Point second);
    void onWheel();

    bool stopPanForGhost();
    void onPanStep();
    void showLayersAtRest();
    void toggleConsole();

    void updateCursorData();
    void sampleCursorData();
    void findTileUnderCursor();
    void findObjectsUnder(Point pointer);
    void doHoverCommand(const std::string& objectId);
    void mouseHoverTestGobs();
    void resolveTap();

    void handleMapLoaded();

    std::shared_ptr<gpurenderer::ZoomPanner> _zoomPanner;
    std::shared_ptr<gpurenderer::GpuStageHost> _stageHost;
    std::shared_ptr<game::InteractionGuide> _interactionGuide;
    std::shared_ptr<game::TileSpawnManager> _tileSpawnManager;
    Quiesce _consoleQuietTimer{this, &Layout::toggleConsole, 500ms};

    int _panningAmount = 0;
    /// The gesture began on the interface, or took two fingers: its last lift is no tap.
    bool _suppressTap = false;

    CursorData _cursorData;
    Point _lastPointer;
    Point _cursorPoint;
    Point _worldSpacePoint;
    StringMap<legacy::HoverCommand> _hoverCommands;

    int _mapWidth = 0;
    int _mapHeight = 0;
    MapAssembler _mapAssembler;
    Strings _includedTiles;
    Strings _excludedTiles;

    Vector3 _cameraTarget;
    Vector3 _lastCameraTarget;
    bool _panMode = false;
    std::optional<Circle> _allowedPan;
    Movement _movement;
    ScreenColorMatrix _colorMatrix;
};

} // namespace mirel::engine
