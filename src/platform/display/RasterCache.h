#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/KeptPictures.h"
#include "platform/gpu/BaseTexture.h"

#include <array>
#include <functional>
#include <future>
#include <unordered_map>

namespace mirel::display {

/// A picture of an object, ready for the GPU.
struct Raster {
    Revision revision = 0;
    /// Texels to each unit of the object's space; none when the picture suits every scale.
    std::optional<Point> scale;
    /// Where it lies in the object's space.
    Rectangle bounds;
    /// Without a texture or pieces it is a rectangle of this 0xAARRGGBB.
    std::unique_ptr<gpu::BaseTexture> texture;
    std::uint32_t color = 0xFFFFFFFF;
    /// A large nine-sliced drawing is made of pieces in place of one texture: its border whole, the middle at
    /// a fraction of the scale, stretched when it is drawn.
    struct Piece {
        Rectangle bounds;
        std::unique_ptr<gpu::BaseTexture> texture;
    };
    std::vector<Piece> pieces;
    /// The uptime, in milliseconds, of the last drawing that showed it.
    double lastDraw = 0;
    /// How long its painting took, in milliseconds; nothing for a bitmap, whose pixels are at hand.
    double cost = 0;

    bool isSharpAt(Point wanted) const;
    std::int64_t texels() const;
};

/// Rasterises each picture once for each scale, and shares it between the objects that show it.
///
/// While an object's scale changes from frame to frame, a near picture is stretched; the exact one is made
/// when it comes to rest.
class RasterCache {
public:
    enum class Subject { CONTENT, FILTERED_TREE };

    RasterCache();
    ~RasterCache();

    /// Starts a drawing of the screen, and forgets what has long been unused. A large picture that was quick
    /// to make is forgotten sooner: those of a closed window, or of a page that another has replaced.
    void beginDraw();
    /// In place of a drawing of the screen that would be the last one again: what that showed counts as
    /// drawn now.
    void keepShown();
    /// Whether the last drawing showed only pictures that are sharp at their scale, so that drawing it again
    /// would give the same; not after a zoom's last step, which still stretched a picture of another scale.
    bool settled() const { return _settled; }
    const Raster& rasterOf(const DisplayObject& object, Subject subject, Point scale);
    /// How many pictures `rasterOf` gave so far that were stretched from another scale.
    std::uint64_t unsharpCount() const { return _unsharp; }
    /// In place of `rasterOf` for an object whose last picture is shown again as it was: it counts as drawn
    /// now. Answers false when the picture is no longer kept.
    bool keepShowing(const DisplayObject* object);
    /// Lets go at once of the pictures that `tree` and the objects in it showed, but of none that another
    /// object still shows: for what will not be shown again, whose pictures would otherwise be kept as long
    /// as a closed window's.
    void forget(const DisplayObject& tree);
    /// Lets go at once of every picture that the last drawing did not show, and of what is kept only to paint
    /// pictures again (parsed drawings, movies, premultiplied bitmaps, glyphs) that was not used since: as
    /// another mode or place opens, whose own pictures would otherwise be made while the closed windows' are
    /// still kept.
    void forgetUnshown();
    enum class Preparing {
        READY,
        /// Another thread paints it, or will once one is free; other pictures may be made meanwhile.
        APART,
        /// The frame has too little room for it, but may have for smaller ones.
        LATER,
        /// The frame has no room left.
        NO_ROOM,
    };
    /// Makes ahead the picture that `rasterOf` would make, if `msLeft` tells that there is room for what it
    /// is expected to cost, and hands its textures to `made`. A large drawing is painted on another thread
    /// while frames go on, and taken up in a frame with room; `rasterOf` waits for it if it is wanted first.
    /// A large nine-sliced drawing is made a piece at a time, each in a frame with room for it; `rasterOf`
    /// paints the pieces left if it is wanted first.
    Preparing prepare(const DisplayObject& object, Subject subject, Point scale,
                      const std::function<double()>& msLeft, const std::function<void(gpu::BaseTexture&)>& made);

    std::uint64_t rasterCount() const { return _rasterCount; }
    /// How many of them were painted on another thread.
    std::uint64_t paintedApartCount() const { return _paintedApart; }

private:
    /// How one object was last drawn.
    struct Usage {
        Lifetime object;
        std::shared_ptr<Raster> raster;
        Point scale;
        std::optional<std::uint64_t> scaleChangeFrame;
        double lastDraw = 0;
    };

    /// A picture that another thread paints: its pixels, and how long they took, in milliseconds.
    struct Apart {
        Revision revision = 0;
        double pixels = 0;
        Raster raster;
        std::future<std::pair<gpu::Pixels, double>> painting;

        bool done() const;
    };

    /// What a picture is, as far as the cost of painting each of its pixels goes: lettering with an outline
    /// or a shadow is traced and filled again for each, and a tree is painted with its filters.
    enum class Kind : std::uint8_t { DRAWING, TEXT, TEXT_WITH_EFFECTS, TREE, COUNT };
    /// What painting pictures of a kind has cost so far, in milliseconds, and how many pixels they had.
    struct Cost {
        double ms = 0;
        double pixels = 0;
    };
    /// A large nine-sliced drawing made ahead a piece at a time.
    struct InPieces;

    static Kind kindOf(const DisplayObject& object, Subject subject);
    /// Where pictures painted apart are kept from one run to the next.
    static KeptPictures keptPictures();
    /// On another thread: the kept picture of `source`, or else `work`'s, which is then kept.
    static std::pair<gpu::Pixels, double> paintOrRead(const std::function<gpu::Pixels()>& work,
                                                      const KeptPictures& kept, const std::string& source);
    /// Forgets the pictures last drawn before `oldest`, or before `oldestLarge` for a large one that was
    /// quick to make, what is kept to paint pictures that was not used since `oldest`, and bitmaps'
    /// premultiplied copies not used since `oldestCopy`.
    void sweep(double oldest, double oldestLarge, double oldestCopy);
    std::shared_ptr<Raster> obtain(const DisplayObject& object, Subject subject, Revision revision,
                                   Point scale);
    std::shared_ptr<Raster> find(Revision revision, Point scale) const;
    /// What painting a picture of that kind has cost so far, on average for each of its pixels; for a kind
    /// not met yet, the dearest kind's.
    double msPerPixel(Kind kind) const;
    void learn(const DisplayObject& object, Subject subject, Point scale, const Raster& raster);
    void learn(Kind kind, double pixels, double ms);
    std::vector<std::unique_ptr<InPieces>>::iterator findInPieces(Revision revision, Point scale);
    /// Paints the pieces left while `msLeft` tells that there is room for the next, or all of them without
    /// it, and keeps the picture once the last is painted.
    std::shared_ptr<Raster> paintPieces(std::vector<std::unique_ptr<InPieces>>::iterator work,
                                        const DisplayObject& object, const std::function<double()>* msLeft);
    std::vector<Apart>::iterator findApart(Revision revision, Point scale);
    /// Keeps a picture painted apart among the others, waiting for it if it is not done.
    std::shared_ptr<Raster> adopt(std::vector<Apart>::iterator apart);
    std::shared_ptr<Raster> add(Raster raster, Revision revision);

    std::unordered_map<const DisplayObject*, Usage> _usages;
    std::unordered_multimap<Revision, std::shared_ptr<Raster>> _rasters;
    std::vector<Apart> _apart;
    std::vector<std::unique_ptr<InPieces>> _inPieces;
    /// The uptime of the drawing under way, and of the last look for what has long been unused.
    double _draw = 0;
    double _lastSweep = 0;
    bool _settled = true;
    std::uint64_t _unsharp = 0;
    std::uint64_t _rasterCount = 0;
    std::uint64_t _paintedApart = 0;
    std::array<Cost, std::size_t(Kind::COUNT)> _costs{};
};

} // namespace mirel::display
