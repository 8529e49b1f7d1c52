/*
 * Draws a figure's head as a flat picture picked from a sheet of frames, and separately composes a
 * head bitmap from named layers. A sheet is cut into a grid of frames; on each draw the head's
 * rotation becomes a direction, the nearest entry in a table gives the frame number, and that
 * frame is painted around a node. The sheet classes share this path and differ in their table,
 * grid and settings. Images arrive through callbacks, and until a sheet is cut nothing is drawn.
 * The layered head replaces its children by name, so their stacking order stays fixed while their
 * content changes.
 */
#include "skeleton/stickPeople/lineStyles/HeadStyles.h"

#include "foundation/Log.h"
#include "loading/XResourceLoader.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/display/MovieClip.h"
#include "platform/movie/Movie.h"
#include "skeleton/stickPeople/scene/StickView.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace mirel::skeleton {

namespace {

/// The frames cut from a sheet, by its revision and how it is cut: figures that wear the same head share
/// them, and so the copies that painting them makes. Nothing draws into a frame.
using Cut = std::tuple<std::uint64_t, std::uint32_t, std::int32_t>;
// The references are weak, so the frames live as long as some sheet or other holder keeps them,
// and the map alone does not hold memory for pictures. No lock guards it.
std::map<Cut, std::vector<std::weak_ptr<display::BitmapData>>>& cutFrames() {
    static std::map<Cut, std::vector<std::weak_ptr<display::BitmapData>>> frames;
    return frames;
}

} // namespace

// The sheet counts as not loaded until the image arrives, so a head with a new address is not
// drawn in the meantime. If loading fails it stays that way.
void SpriteSheet::load(const std::string& url, std::uint32_t count, std::int32_t rowLength, bool) {
    isLoaded = false;
    length = count;
    framesPerRow = rowLength;
    loading::XResourceLoader::instance().loadImage(url, {this, [this, count, rowLength](const loading::XResource& result) {
                                                              if (result.success() && result.bitmapData())
                                                                  setBitmap(*result.bitmapData(), count, rowLength);
                                                          }});
}

void SpriteSheet::setBitmap(const display::BitmapData& bitmap, std::uint32_t count, std::int32_t rowLength) {
    isLoaded = false;
    length = count;
    framesPerRow = rowLength;
    // Both values are used as divisors below, the count by way of the number of rows. Returning
    // here leaves the sheet not loaded.
    if (rowLength <= 0 || count == 0)
        return;
    // Rounds up so that a part-filled last row counts: 48 frames at 7 per row give 54 / 7 = 7
    // rows, thus 49 cells.
    const std::uint32_t rows = (count + std::uint32_t(rowLength) - 1) / std::uint32_t(rowLength);
    // Whole-pixel cells: a 450 pixel wide sheet at 7 per row gives 64, and the last 2 columns of
    // pixels are not used.
    const int width = bitmap.width() / rowLength;
    const int height = bitmap.height() / int(rows);
    // A picture with fewer pixels than cells in either direction cannot be cut.
    if (width < 1 || height < 1)
        return;
    spriteWidth = std::uint32_t(width);
    spriteHeight = std::uint32_t(height);
    const std::size_t cells = std::size_t(rows) * std::size_t(rowLength);
    if (sprites.size() < cells)
        sprites.resize(cells);
    auto& frames = cutFrames();
    // Entries whose first frame has gone are dropped before the lookup; otherwise a key would stay
    // behind for each picture ever cut.
    std::erase_if(frames, [](const auto& cut) { return cut.second.empty() || cut.second.front().expired(); });
    auto& shared = frames[{bitmap.revision(), count, rowLength}];
    // Sharing needs the full set alive. A key seen for the first time has an empty list here,
    // fails the size test and is cut below.
    if (shared.size() == cells && std::ranges::none_of(shared, &std::weak_ptr<display::BitmapData>::expired)) {
        for (std::size_t cell = 0; cell < cells; ++cell)
            sprites[cell] = shared[cell].lock();
        isLoaded = true;
        return;
    }
    shared.clear();
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < rowLength; ++c) {
            auto frame = std::make_shared<display::BitmapData>(width, height, true, 0);
            frame->copyPixels(bitmap, {double(c * width), double(int(r) * height), double(width), double(height)}, {});
            // The weak reference has to be taken before the next line moves the frame away. Cells
            // are numbered row by row: at 7 per row, row 1 column 2 is 9.
            shared.push_back(frame);
            sprites[r * std::uint32_t(rowLength) + std::uint32_t(c)] = std::move(frame);
        }
    isLoaded = true;
}

// Turns triples of degrees into points, in the same order, that chooseFrame can measure against.
// The three numbers go to attitude, bank and heading, each negated.
std::vector<Point3d> HeadStyle::directionTable(std::span<const std::array<double, 3>> degrees) {
    constexpr double RADIANS = M_PI / 180;
    EulerAngle tilt;
    // About 26.57 degrees, applied to each point after its own turn; swapping the two rotations
    // would give other points.
    tilt.attitude = -std::atan2(1, 2);
    std::vector<Point3d> points;
    for (const auto& [x, y, z] : degrees) {
        // The length of 30 matches the facing vector in chooseFrame. Rotation keeps length, so
        // both lie on one sphere and the distance between them depends on the angle alone.
        Point3d p{-30, 0, 0};
        EulerAngle turn;
        turn.attitude = -x * RADIANS;
        turn.bank = -y * RADIANS;
        turn.heading = -z * RADIANS;
        turn.rotatePoint(p);
        tilt.rotatePoint(p);
        points.push_back(p);
    }
    return points;
}

void HeadStyle::load(const std::string& url) {
    label = url;
    sheet.load(url, _look.frames, _look.perRow);
}

// Prefers the frame shown last, so that a head resting between two directions does not flicker.
// The choice depends on earlier calls through prev, which belongs to the style object.
std::uint32_t HeadStyle::chooseFrame(const Quat4d& rotation) {
    Point3d facing{0, 0, 30};
    rotation.rotatePoint(facing);
    facing.scale(-1);
    const auto distance = [&](const Point3d& p) {
        return (p.x - facing.x) * (p.x - facing.x) + (p.y - facing.y) * (p.y - facing.y) +
               (p.z - facing.z) * (p.z - facing.z);
    };
    const std::uint32_t best = facing.findClosestPoint(_directions);
    // Distances are squared. With a hold of 1.5, a best of 100 and a previous of 140, 140 / 1.5 =
    // 93.3 is still less than 100 and the old frame stays; at 160 it is 106.7 and the new one is
    // taken. The range test comes first because prev is used as an index.
    if (prev < _directions.size() && distance(_directions[prev]) / _look.hold < distance(_directions[best]))
        return prev;
    return prev = best;
}

void HeadStyle::apply(StickView& view, const StickLine& line) {
    if (!sheet.isLoaded)
        return;
    const auto& anchor = _look.atSecondNode ? *line.v2 : *line.v1;
    // The rotation comes from the second node even when the picture is centred on the first.
    const std::uint32_t frame = chooseFrame(line.v2->absQuaternion);
    // A table can name a cell that this sheet does not have, for instance when it was cut with a
    // smaller count.
    if (frame >= sheet.sprites.size() || !sheet.sprites[frame])
        return;
    const double w = sheet.spriteWidth;
    const double h = _look.square ? w : sheet.spriteHeight;
    // Makes the picture as wide as the node's diameter: radius 20 and a 64 pixel frame give 40 /
    // 64 = 0.625. The width is at least 1 once a sheet is loaded, so the division holds.
    const double k = 2 * anchor.vRadius / w;
    QMatrix m;
    // The frame is centred on the origin, then scaled, then moved to the node. Scaling after the
    // move would scale the node's position as well.
    m.translate(-w / 2, -h / 2);
    m.scale(k, k);
    m.translate(anchor.render.x, anchor.render.y);

    auto& g = view.graphics();
    g.beginBitmapFill(sheet.sprites[frame], m.getMatrix(), _look.square, !_look.square);
    // The outline must match the matrix, which puts the frame's corner at this same point: a node
    // at x 100 with a 40 wide picture starts at 80.
    const double left = anchor.render.x - w * k / 2, top = anchor.render.y - h * k / 2;
    g.moveTo(left, top);
    g.lineTo(left + w * k, top);
    g.lineTo(left + w * k, top + h * k);
    g.lineTo(left, top + h * k);
    g.lineTo(left, top);
    g.endFill();
}

namespace {

using Degrees = std::array<double, 3>;

// The position of an entry is the number of the frame it selects, so the order must follow the
// sheet's cells. The same holds for the tables below.
constexpr Degrees SIXTEEN[] = {
    {-33.5375, -53.1399, -50.3607}, {0, -60, -90},
    {33.5375, -53.1399, -129.639},  {50.7685, -37.7612, -153.435},
    {57.9979, -19.3546, -168.299},  {60, 0, -180},
    {57.9979, 19.3546, 168.299},    {50.7685, 37.7612, 153.435},
    {33.5376, 53.1399, 129.639},    {0.000136604, 60, 90.0002},
    {-33.5374, 53.14, 50.3608},     {-50.7685, 37.7612, 26.5651},
    {-57.9979, 19.3546, 11.7009},   {-60, 0, 0},
    {-57.9979, -19.3546, -11.7009}, {-50.7685, -37.7612, -26.5651},
};

constexpr Degrees MOVIE_FOUR[] = {
    {-33.5375, -53.1399, -50.3607},
    {-41.3311, 21.9883, 45.2086},
    {57.9979, 19.3546, 168.299},
    {50.7685, -37.7612, -153.435},
};

// The same four directions as the movie head's, in the order of a flat head's sheet.
constexpr Degrees FLAT_FOUR[] = {MOVIE_FOUR[3], MOVIE_FOUR[0], MOVIE_FOUR[1], MOVIE_FOUR[2]};

// There are 48 entries for a sheet of 49 cells, so the last cell is cut but not chosen.
constexpr Degrees FORTY_EIGHT[] = {
    {37.9022, 4.55747, 120.105},      {67.7924, -20.7048, 139.107},     {97.3932, -51.8658, 144.067},
    {180, -75, 90},                   {-97.3932, -51.8657, 35.9325},    {-67.7923, -20.7048, 40.8934},
    {-37.9021, 4.55751, 59.8951},     {0, 15, 90.0001},                 {41.3312, 21.9882, 134.791},
    {61.9244, -11.0311, 160.266},     {69.6119, -49.2092, 179.581},     {0, -82.5, -90},
    {-69.6119, -49.2092, 0.418595},   {-61.9244, -11.0311, 19.7339},    {-41.3311, 21.9883, 45.2086},
    {0, 37.5, 90.0001},               {50.7685, 37.7612, 153.435},      {57.9979, 19.3546, 168.299},
    {60, 0, -180},                    {57.9979, -19.3546, -168.299},    {50.7685, -37.7612, -153.435},
    {33.5375, -53.1399, -129.639},    {0, -60, -90},                    {-33.5375, -53.1399, -50.3607},
    {-50.7685, -37.7612, -26.5651},   {-57.9979, -19.3546, -11.7009},   {-60, 0, 0},
    {-57.9979, 19.3546, 11.7009},     {-50.7685, 37.7612, 26.5651},     {-33.5374, 53.14, 50.3608},
    {0.000136604, 60, 90.0002},       {33.5376, 53.1399, 129.639},      {69.6119, 49.2092, -179.581},
    {61.9244, 11.0311, -160.266},     {41.3312, -21.9883, -134.791},    {0, -37.5, -90},
    {-41.3312, -21.9882, -45.2085},   {-61.9244, 11.0311, -19.7339},    {-69.6119, 49.2093, -0.418583},
    {0.000497117, 82.5, 90.0005},     {97.3932, 51.8657, -144.068},     {67.7923, 20.7048, -139.107},
    {37.9021, -4.55748, -120.105},    {0, -15, -90},                    {-37.9022, -4.55747, -59.895},
    {-67.7924, 20.7048, -40.8934},    {-97.3932, 51.8658, -35.9325},    {180, 75, -90.0002},
};

constexpr HeadStyle::Look SHEET_48{"Sheet3dv2", 48, 7, 1.5, false, true};
// This sheet has 48 frames in 8 rows of 6, but its table has 16 directions, so chooseFrame picks
// from the first 16.
constexpr HeadStyle::Look SHEET_16{"Sheet3dv3", 48, 6, 1.5, true, false};
// A hold of 1.05 changes frame almost as soon as another direction is nearer, where 1.5 clings to
// the old one noticeably longer.
constexpr HeadStyle::Look FLAT{"SheetFlatHead", 4, 4, 1.05, false, true};
constexpr HeadStyle::Look MOVIE{"SheetMovieHead", 4, 4, 1.05, false, false};

} // namespace

// With an empty address nothing is requested, and the head stays undrawn until a sheet is loaded.
// The other sheet classes do the same.
Sheet3dv2::Sheet3dv2(const std::string& url) : HeadStyle(SHEET_48, directions()) {
    if (!url.empty())
        load(url);
}

// The table is computed on the first call and reused by later heads. The constructor calls this
// before its base is built, so it must not depend on the object's state.
const std::vector<Point3d>& Sheet3dv2::directions() {
    static const auto table = directionTable(FORTY_EIGHT);
    return table;
}

Sheet3dv3::Sheet3dv3(const std::string& url) : HeadStyle(SHEET_16, directions()) {
    if (!url.empty())
        load(url);
}

// While hidden, no frame is chosen either, so prev keeps the last one and the hold carries on from
// it when the head shows again.
void Sheet3dv3::apply(StickView& view, const StickLine& line) {
    if (show)
        HeadStyle::apply(view, line);
}

const std::vector<Point3d>& Sheet3dv3::directions() {
    static const auto table = directionTable(SIXTEEN);
    return table;
}

SheetFlatHead::SheetFlatHead(const std::string& url) : HeadStyle(FLAT, directions()) {
    if (!url.empty())
        load(url);
}

const std::vector<Point3d>& SheetFlatHead::directions() {
    static const auto table = directionTable(FLAT_FOUR);
    return table;
}

SheetMovieHead::SheetMovieHead(const std::string& url) : HeadStyle(MOVIE, directions()) {
    if (!url.empty())
        load(url);
}

const std::vector<Point3d>& SheetMovieHead::directions() {
    static const auto table = directionTable(MOVIE_FOUR);
    return table;
}

// Puts an empty sprite in place for each known layer name. These fix which names merge accepts and
// in what order the layers stack.
CompositeHead::CompositeHead() : _head(create<display::Sprite>()) {
    for (const auto names : {std::span<const std::string_view>(FRONT_LAYERS), std::span<const std::string_view>(BACK_LAYERS)})
        for (const auto name : names)
            _head->addNew<display::Sprite>().setName(std::string(name));
}

// A movie that fails to load, or whose content is not a container, leaves the head as it is.
void CompositeHead::addLayer(const std::string& urn) {
    loading::XResourceLoader::instance().loadMovie(urn, {this, [this](const loading::XResource& result) {
        const auto movie = result.success()
                               ? std::dynamic_pointer_cast<display::DisplayObjectContainer>(result.displayObject())
                               : nullptr;
        if (movie)
            merge(*movie);
    }});
}

void CompositeHead::addLayer2(std::string_view bytes) {
    const auto movie = display::Movie::parse(bytes);
    if (!movie)
        return Log::warn("A head layer cannot be read: " + movie.error());
    // The temporary root lives until merge returns, and the layers moved out of it are by then
    // owned by the head.
    merge(*(*movie)->createRoot());
}

void CompositeHead::swapLayer(const std::string& name, const std::string& urn) {
    // Noted before the request, so that the entry is there even if the loader answers within the
    // call.
    _pending.push_back({urn, name});
    loading::XResourceLoader::instance().loadMovie(
        urn, {this, [this, urn](const loading::XResource& result) { onSwapLoaded(urn, result); }});
}

void CompositeHead::onSwapLoaded(const std::string& urn, const loading::XResource& result) {
    if (!result.success() || !result.displayObject())
        return;
    // The oldest request for an address is served first: if one movie is asked for as layer A and
    // then as layer B, the first answer fills A and the second B.
    const auto swap = std::ranges::find(_pending, urn, &Swap::urn);
    if (swap == _pending.end())
        return;
    // Copied out because erasing the entry would destroy the name it holds.
    const std::string name = swap->name;
    _pending.erase(swap);

    // merge goes by the names of direct children, so the loaded content is wrapped in a sprite
    // bearing the layer's name, and that in a holder for merge to empty.
    auto layer = create<display::Sprite>();
    layer->setName(name);
    layer->addChild(result.displayObject());
    const auto holder = create<display::Sprite>();
    holder->addChild(layer);
    merge(*holder);
}

// Moves the incoming children into the head, each in place of the layer with the same name. If a
// name occurs twice, the later child replaces the earlier.
void CompositeHead::merge(display::DisplayObjectContainer& incoming) {
    while (incoming.numChildren() > 0) {
        // The shared reference keeps the child alive once its container lets go. Removing it
        // before the name is checked also lets the loop end when a name is unknown; such a child
        // is dropped.
        const auto child = incoming.getChildAt(0)->shared_from_this();
        incoming.removeChild(*child);
        auto* existing = _head->getChildByName<display::DisplayObject>(child->name());
        if (!existing) {
            Log::error("compositeHead2d  layer " + child->name() + " is not on the sort list, cannot draw it.");
            continue;
        }
        // A layer placed to the right of 0 hands its position and size to its successor; at 0 or
        // less the newcomer keeps its own.
        if (existing->x() > 0) {
            child->setPosition(existing->x(), existing->y());
            child->setSize(existing->width(), existing->height());
        }
        // Read before the removal, which may destroy the old layer. Inserting at the same index
        // keeps the stacking: the layers above move down one and then back up.
        const int index = _head->getChildIndex(*existing);
        _head->removeChild(*existing);
        _head->addChildAt(child, index);
        _quiet.reset();
    }
}

std::shared_ptr<display::BitmapData> CompositeHead::getBitmap() const {
    auto bitmap = std::make_shared<display::BitmapData>(WIDTH, HEIGHT, true, 0);
    bitmap->draw(*_head, {.matrix = Matrix::translation(0, 2)});
    // The layers are painted twice onto a transparent bitmap, first moved down by 2 and then
    // mirrored over that without the shift. The mirror sends x to WIDTH - x, so the left edge
    // lands on the right.
    bitmap->draw(*_head, {.matrix = {-1, 0, 0, 1, double(WIDTH), 0}});
    return bitmap;
}

void CompositeHead::clear() {
    _head->removeChildren();
    // Sent after the removal, so listeners find the head already empty.
    events.dispatchEvent(Event::CHANGE);
}

} // namespace mirel::skeleton
