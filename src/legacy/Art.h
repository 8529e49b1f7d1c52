#pragma once

#include "engine/assets/AssetLibraryBase.h"
#include "legacy/ArtOriginMode.h"
#include "loading/LoadPriority.h"
#include "loading/XResource.h"

#include <map>

namespace mirel::legacy {

/// One piece of sprite art of the software renderer: a picture with its grid of frames, or a UI movie. It
/// loads its source, cuts and keeps frames, and lets the source go when nobody has used it for a while.
class Art : public Tracked, public engine::IAsset, public std::enable_shared_from_this<Art> {
public:
    using Picture = std::shared_ptr<display::BitmapData>;

    enum Mirror { MIRROR_NONE = 0, MIRROR_X = 1, MIRROR_Y = 2, MIRROR_XY = 3 };

    /// Pixels that art of scale 1 takes at zoom 1.
    static constexpr int TILE_SIZE = 64;
    static constexpr int MAX_FRAMES = 500;

    struct Definition {
        std::string spriteId;
        /// The drawn size in tiles.
        Point scale = {1, 1};
        double sortOffsetX = 0.5;
        /// A picture, a movie, or a movie with a comma and the name of one of its classes.
        std::string url = {};
        std::string name = {};
        ArtOriginMode origin = ArtOriginMode::ORIGIN_BOTTOM_MIDDLE;
        int mirror = MIRROR_NONE;
        std::string defaultRelativePath = {};
        /// `NEVER_0` loads nothing.
        std::optional<loading::LoadPriority> priority = {};
        /// Loads before all else.
        bool isSpriteRef = false;
    };

    explicit Art(Definition definition);

    /// A new, transparent picture of one tile.
    static Picture SHARED_BLANK_BITMAP();

    /// Starts again from another definition.
    void initialize(Definition definition);
    /// Drops the frames and works out their size anew. A clone also catches up with its source.
    void invalidate();
    /// The frames change size at the next `invalidate`.
    void setAnimationParams(int frames, int columns, int rows, int intervalMs);

    /// Never null. The art keeps the picture, which the caller must not change.
    Picture getFrame(int frame, double zoom = 1);
    Picture placeScaleRasterData() { return getFrame(0); }
    const Picture& fullScaleRasterData() const { return _raster; }
    int getSourceWidth() const;
    int getSourceHeight() const;

    /// Loads a new instance of the movie, or of its class.
    std::shared_ptr<loading::IStatus> getResource(loading::ResourceCallback onComplete) const;

    void addInstance();
    void removeInstance();
    /// Loads the source and keeps it for good, for a user that is no instance.
    void invisibleConsumer(loading::ResourceCallback onComplete = {});
    /// Has the next load pass the loader's cache by.
    void invalidateNextLoad() { _bypassCache = true; }
    void setLoadedArt(const loading::XResource& resource);
    void setFailedArt();
    void dispose();

    /// Puts `sortOffsetX` in the middle of the lowest row that is not all black.
    void scanDefaultSortOffset();

    /// Turns a frame upright that a sheet holds a quarter turn clockwise. The size is the upright one.
    static Picture rotateSpriteBitmapData(const display::BitmapData& sheet, int x, int y, int width,
                                          int height);

    const engine::AssetEnum& getType() const override { return engine::AssetEnum::ASSET_SPRITE; }
    std::string assetID() const override { return artIndex(); }
    std::string moduleID() const override { return before(artIndex(), ":"); }
    bool isLoaded() const override { return _loaded; }
    bool isFailedArt() const { return _failed; }
    bool isMovie() const { return _movie; }

    unsigned uid() const { return _uid; }
    const std::string& artIndex() const { return _definition.spriteId; }
    const std::string& name() const { return _definition.name; }
    const std::string& artUrl() const { return _definition.url; }
    const std::string& defaultRelativePath() const { return _definition.defaultRelativePath; }
    /// The address without the default relative path.
    std::string baseUrl() const;
    bool isArtUrlMovie() const { return contains(artUrl(), ".movie"); }
    bool isArtUrlAJpeg() const;

    int numFrames() const { return _frames; }
    int getAnimColumns() const { return _columns; }
    int getAnimRows() const { return _rows; }
    int interval() const { return _intervalMs; }
    double duration() const { return double(_frames) * _intervalMs; }
    /// The size of a frame in the source.
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    /// Rises with every change that a consumer must see.
    unsigned stateTick() const { return _stateTick; }

    std::optional<loading::LoadPriority> originalLoadPriority() const { return _definition.priority; }
    loading::LoadPriority currentLoadPriority() const { return _priority; }
    std::string loadPriorityName() const;
    int playInstanceCount() const { return _instances; }
    int playCumeInstanceCount() const { return _instancesEver; }
    /// Milliseconds and bytes of the last picture load.
    double sessionDLtime() const { return _loadTimeMs; }
    std::size_t fileSize() const { return _loadSize; }

    /// The drawn size in tiles.
    double scaleX = 1;
    double scaleY = 1;
    /// The sort anchor, as a fraction of the width.
    double sortOffsetX = 0.5;
    ArtOriginMode originMode = ArtOriginMode::ORIGIN_BOTTOM_MIDDLE;
    int mirror = MIRROR_NONE;
    bool isSelectedInList = false;

private:
    friend class MediaLibrary;
    using Frames = std::map<int, Picture>;

    void onCreated() override { initialize(_definition); }

    /// Without an address the clone follows this art's.
    std::shared_ptr<Art> clone(std::optional<std::string> url = std::nullopt, bool isSpriteRef = false);
    void followSource();

    void load();
    void loadMovie();
    void loadPicture();
    void release();
    void dropFrames();
    Picture cutFrame(int frame, double zoom) const;

    unsigned _uid;
    Definition _definition;
    loading::LoadPriority _priority = loading::LoadPriority::PRELOAD_600;
    /// A clone's size against its source's.
    Point _objectScale{1, 1};
    std::shared_ptr<Art> _source;
    bool _followsSourceUrl = false;

    int _frames = 1;
    int _columns = 1;
    int _rows = 1;
    int _intervalMs = 0;
    int _pixelWidth = 1;
    int _pixelHeight = 1;
    unsigned _stateTick = 0;

    Picture _raster;
    /// Two caches, so that the zoomed world and the users at zoom 1 do not evict each other.
    Frames _placeFrames;
    Frames _worldFrames;
    double _worldZoom = NOT_A_NUMBER;

    std::shared_ptr<loading::IStatus> _status;
    double _loadStartMs = 0;
    double _loadTimeMs = 0;
    std::size_t _loadSize = 0;
    int _instances = 0;
    int _instancesEver = 0;
    bool _movie = false;
    bool _loaded = false;
    bool _failed = false;
    bool _neverExpires = false;
    bool _bypassCache = false;
};

/// A transparent picture of that size, cut to whole pixels and kept within what a bitmap can be.
Art::Picture newPicture(double width, double height, std::uint32_t fill = 0);

} // namespace mirel::legacy
