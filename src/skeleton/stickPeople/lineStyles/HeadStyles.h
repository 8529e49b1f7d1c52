#pragma once

#include "foundation/Quiesce.h"
#include "skeleton/stickPeople/lineStyles/LineStyles.h"

#include <span>

namespace mirel::display {
class DisplayObjectContainer;
class Sprite;
} // namespace mirel::display
namespace mirel::loading {
class XResource;
}

namespace mirel::skeleton {

/// A sheet image cut into equal frames, row by row.
class SpriteSheet : public Tracked {
public:
    /// The image is requested now and cut when it arrives.
    void load(const std::string& url, std::uint32_t count, std::int32_t rowLength, bool useConvention = false);
    /// An image too small for frames of a pixel, or no frames asked for, leaves the sheet unloaded.
    void setBitmap(const display::BitmapData& bitmap, std::uint32_t count, std::int32_t rowLength);

    std::int32_t framesPerRow = 8;
    std::uint32_t length = 0;
    std::uint32_t spriteWidth = 1;
    std::uint32_t spriteHeight = 1;
    bool isLoaded = false;
    std::vector<std::shared_ptr<display::BitmapData>> sprites;
};

/// A head drawn as a flat picture from a sheet: the frame whose direction lies nearest to where the head
/// faces in camera space, kept until another is nearer by the style's factor.
class HeadStyle : public ALineStyle {
public:
    struct Look {
        std::string_view name;
        std::uint32_t frames;
        std::int32_t perRow;
        /// A frame is kept until another is this much nearer, on squared distance.
        double hold;
        bool atSecondNode;
        /// A square of the frame's width, repeated and unsmoothed; else the whole frame, smoothed.
        bool square;
    };

    void load(const std::string& url) override;
    void apply(StickView& view, const StickLine& line) override;
    /// The frame for a head turned so, as the view last saw it.
    std::uint32_t chooseFrame(const Quat4d& rotation);

    std::uint32_t prev = 0;
    SpriteSheet sheet;

protected:
    HeadStyle(const Look& look, const std::vector<Point3d>& directions) : _look(look), _directions(directions) {}
    /// The reference point of each frame, from its angles in degrees, tilted to the iso view.
    static std::vector<Point3d> directionTable(std::span<const std::array<double, 3>> degrees);

private:
    const Look& _look;
    const std::vector<Point3d>& _directions;
};

/// 48 directions; drawn at the first node.
class Sheet3dv2 : public HeadStyle {
public:
    explicit Sheet3dv2(const std::string& url = {});
    static const std::vector<Point3d>& directions();
};

/// 16 directions; drawn at the second node, and only while `show` is on.
class Sheet3dv3 : public HeadStyle {
public:
    explicit Sheet3dv3(const std::string& url = {});
    void apply(StickView& view, const StickLine& line) override;
    static const std::vector<Point3d>& directions();
};

/// Four directions; drawn at the first node.
class SheetFlatHead : public HeadStyle {
public:
    explicit SheetFlatHead(const std::string& url = {});
    static const std::vector<Point3d>& directions();
};

/// Four directions, its sheet rendered from a composite head.
class SheetMovieHead : public HeadStyle {
public:
    explicit SheetMovieHead(const std::string& url = {});
    static const std::vector<Point3d>& directions();
};

/// A head put together from named layers of UI movies, front features and back features in a fixed order,
/// and rendered with a mirrored copy into the picture from which a `SheetMovieHead` cuts its four frames.
/// Says "change" half a second after the last merge of a burst.
class CompositeHead : public Tracked {
public:
    static constexpr int WIDTH = 896;
    static constexpr int HEIGHT = 405;
    static constexpr std::array<std::string_view, 12> FRONT_LAYERS = {
        "F_HAIR_TAIL", "F_HEAD", "F_SKINART", "F_BEARD", "F_MOUTH", "F_EYEBROWS",
        "F_EYES", "F_NOSE", "F_EARS", "F_GLASSES", "F_HAIR_BANGS", "F_HAT"};
    static constexpr std::array<std::string_view, 9> BACK_LAYERS = {
        "B_HAIR_BANGS", "B_BEARD", "B_HEAD", "B_SKINART", "B_EAR_1", "B_EAR_2", "B_GLASSES", "B_HAT", "B_HAIR_TAIL"};

    CompositeHead();

    void addLayer(const std::string& urn);
    void swapLayer(const std::string& name, const std::string& urn);
    /// Merges a movie read from bytes at hand; one that does not read is logged and changes nothing.
    void addLayer2(std::string_view bytes);
    /// Merges the top-level children of a container by their names.
    void merge(display::DisplayObjectContainer& incoming);
    std::shared_ptr<display::BitmapData> getBitmap() const;
    void clear();

    EventDispatcher events;
    const display::Sprite& head() const { return *_head; }

private:
    struct Swap {
        std::string urn;
        std::string name;
    };

    void onSwapLoaded(const std::string& urn, const loading::XResource& result);

    std::shared_ptr<display::Sprite> _head;
    std::vector<Swap> _pending;
    Quiesce _quiet{this, [this] { events.dispatchEvent(Event::CHANGE); }, 500ms};
};

} // namespace mirel::skeleton
