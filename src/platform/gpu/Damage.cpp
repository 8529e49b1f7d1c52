#include "platform/gpu/Damage.h"

#include "platform/gpu/BaseTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace mirel::gpu {
namespace {

/// Mixes words into 64 bits; a collision would leave a changed pixel unpainted, so the mixing is thorough.
class Hasher {
public:
    explicit Hasher(std::uint64_t seed = 0) : _state(seed ^ 0x9E3779B97F4A7C15ull) {}

    Hasher& add(std::uint64_t word) {
        _state = (_state ^ mixed(word)) * 0xBF58476D1CE4E5B9ull;
        _state ^= _state >> 29;
        return *this;
    }

    /// Two words at once, by the two halves of their 128-bit product folded together, as fast hashes mix:
    /// every call's quad goes through here each frame, at a third of the cost of a word at a time. What
    /// came before stays in, whatever the words.
    Hasher& addPair(std::uint64_t first, std::uint64_t second) {
        const auto product = static_cast<unsigned __int128>(first ^ _state ^ 0xA0761D6478BD642Full) *
                             (second ^ 0xE7037ED1A0B428DBull);
        _state = (std::uint64_t(product) ^ std::uint64_t(product >> 64)) + (_state << 23 | _state >> 41);
        return *this;
    }

    template <class T>
    Hasher& addBytes(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        constexpr std::size_t count = (sizeof(T) + 7) / 8;
        std::uint64_t words[count] = {};
        std::memcpy(words, &value, sizeof(T));
        std::size_t i = 0;
        for (; i + 1 < count; i += 2)
            addPair(words[i], words[i + 1]);
        if (i < count)
            add(words[i]);
        return *this;
    }

    Hasher& add(const std::optional<PixelRect>& rect) { return rect ? add(1).addBytes(*rect) : add(0); }

    std::uint64_t value() const { return mixed(_state); }

private:
    static std::uint64_t mixed(std::uint64_t word) {
        word ^= word >> 33;
        word *= 0xFF51AFD7ED558CCDull;
        word ^= word >> 33;
        word *= 0xC4CEB9FE1A85EC53ull;
        return word ^ word >> 33;
    }

    std::uint64_t _state;
};

constexpr std::uint64_t PLAIN_COLOR = 0x51A1C0102ull;

PixelRect united(const PixelRect& a, const PixelRect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.width, b.x + b.width) - left,
            std::max(a.y + a.height, b.y + b.height) - top};
}

std::int64_t areaOf(const PixelRect& rect) {
    return std::int64_t(rect.width) * rect.height;
}

bool isEmpty(const PixelRect& rect) {
    return rect.width <= 0 || rect.height <= 0;
}

/// The positions in `sequence` of a longest strictly increasing run of its values, -1 standing for none.
std::vector<bool> longestIncreasing(const std::vector<std::ptrdiff_t>& sequence) {
    std::vector<std::size_t> tails;
    std::vector<std::ptrdiff_t> before(sequence.size(), -1);
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (sequence[i] < 0)
            continue;
        const auto place = std::ranges::partition_point(
            tails, [&](std::size_t tail) { return sequence[tail] < sequence[i]; });
        if (place != tails.begin())
            before[i] = std::ptrdiff_t(*(place - 1));
        if (place == tails.end())
            tails.push_back(i);
        else
            *place = i;
    }
    std::vector<bool> chosen(sequence.size(), false);
    for (auto i = tails.empty() ? std::ptrdiff_t(-1) : std::ptrdiff_t(tails.back()); i >= 0; i = before[i])
        chosen[std::size_t(i)] = true;
    return chosen;
}

} // namespace

PixelRect Damage::boundsOf(const DrawCommand& command, const std::optional<PixelRect>& scissor, int width,
                           int height) {
    PixelRect bounds{0, 0, width, height};
    if (scissor)
        bounds = intersection(bounds, *scissor);
    if (command.kind != DrawCommand::Kind::DRAW)
        return bounds;

    float left = INFINITY;
    float top = INFINITY;
    float right = -INFINITY;
    float bottom = -INFINITY;
    for (const Vertex& vertex : command.quad) {
        left = std::min(left, vertex.x);
        top = std::min(top, vertex.y);
        right = std::max(right, vertex.x);
        bottom = std::max(bottom, vertex.y);
    }
    if (!(left <= right && top <= bottom))
        return bounds;
    // A pixel further than one pixel from the quad's box cannot hold a sample of it.
    const auto clamped = [](float value) { return int(std::clamp(value, -1e8f, 1e8f)); };
    const int x = clamped(std::floor(left)) - 1;
    const int y = clamped(std::floor(top)) - 1;
    return intersection(bounds,
                        {x, y, clamped(std::ceil(right)) + 1 - x, clamped(std::ceil(bottom)) + 1 - y});
}

namespace {

/// The texels that a quad samples, or none when it reaches beyond the texture's edge, where the edge texels
/// are repeated, which the ink cells do not tell.
std::optional<PixelRect> texelsUnder(const Quad& quad, double width, double height) {
    float minU = INFINITY, maxU = -INFINITY, minV = INFINITY, maxV = -INFINITY;
    for (const Vertex& vertex : quad) {
        minU = std::min(minU, vertex.u);
        maxU = std::max(maxU, vertex.u);
        minV = std::min(minV, vertex.v);
        maxV = std::max(maxV, vertex.v);
    }
    if (minU < -1e-5f || minV < -1e-5f || maxU > 1 + 1e-5f || maxV > 1 + 1e-5f)
        return std::nullopt;
    const int left = int(std::floor(minU * width));
    const int top = int(std::floor(minV * height));
    return PixelRect{left, top, int(std::ceil(maxU * width)) - left, int(std::ceil(maxV * height)) - top};
}

struct TargetBox {
    float x0, y0, x1, y1;
};

/// The box on the target of the part of a parallelogram quad between those fractions across and down it.
TargetBox targetBox(const Quad& quad, double across0, double across1, double down0, double down1) {
    const auto& [topLeft, topRight, bottomLeft, bottomRight] = quad;
    TargetBox box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const double across : {across0, across1}) {
        for (const double down : {down0, down1}) {
            const auto x =
                float(topLeft.x + across * (topRight.x - topLeft.x) + down * (bottomLeft.x - topLeft.x));
            const auto y =
                float(topLeft.y + across * (topRight.y - topLeft.y) + down * (bottomLeft.y - topLeft.y));
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x);
            box.y1 = std::max(box.y1, y);
        }
    }
    return box;
}

/// The one affine map that takes a quad's texels to its pixels on the target.
class QuadMap {
public:
    /// None unless the quad is a parallelogram of some size both on the target and on a texture of that size,
    /// its corners in the order of `makeQuad`.
    static std::optional<QuadMap> of(const Quad& quad, double width, double height) {
        const auto& [topLeft, topRight, bottomLeft, bottomRight] = quad;
        const auto near = [](float a, float b, float tolerance) { return std::abs(a - b) <= tolerance; };
        if (!near(bottomRight.x, topRight.x + bottomLeft.x - topLeft.x, 0.01f) ||
            !near(bottomRight.y, topRight.y + bottomLeft.y - topLeft.y, 0.01f) ||
            !near(bottomRight.u, topRight.u + bottomLeft.u - topLeft.u, 1e-5f) ||
            !near(bottomRight.v, topRight.v + bottomLeft.v - topLeft.v, 1e-5f))
            return std::nullopt;
        const QuadMap map(quad, width, height);
        if (std::abs(map._determinant) < 1e-6 || map._acrossPixels < 1e-3 || map._downPixels < 1e-3)
            return std::nullopt;
        return map;
    }

    /// How many times more texels a pixel spans along one side of the quad than along the other.
    double unevenness() const {
        const double texelsPerPixelAcross = std::hypot(_acrossU, _acrossV) / _acrossPixels;
        const double texelsPerPixelDown = std::hypot(_downU, _downV) / _downPixels;
        return std::max(texelsPerPixelAcross, texelsPerPixelDown) /
               std::max(1e-6, std::min(texelsPerPixelAcross, texelsPerPixelDown));
    }

    /// The box on the target of the quad's part that shows this box of texels.
    TargetBox targetBoxOf(double left, double top, double right, double bottom) const {
        const Vertex& topLeft = _quad[0];
        // The texels' box in the quad's own terms, how far across and down.
        double across0 = 1, across1 = 0, down0 = 1, down1 = 0;
        for (const auto& [texelX, texelY] : {std::pair{left, top}, std::pair{right, top},
                                             std::pair{left, bottom}, std::pair{right, bottom}}) {
            const double du = texelX - topLeft.u * _width;
            const double dv = texelY - topLeft.v * _height;
            const double across = std::clamp((du * _downV - _downU * dv) / _determinant, 0.0, 1.0);
            const double down = std::clamp((_acrossU * dv - du * _acrossV) / _determinant, 0.0, 1.0);
            across0 = std::min(across0, across);
            across1 = std::max(across1, across);
            down0 = std::min(down0, down);
            down1 = std::max(down1, down);
        }
        return targetBox(_quad, across0, across1, down0, down1);
    }

private:
    QuadMap(const Quad& quad, double width, double height)
        : _quad(quad), _width(width), _height(height), _acrossU((quad[1].u - quad[0].u) * width),
          _acrossV((quad[1].v - quad[0].v) * height), _downU((quad[2].u - quad[0].u) * width),
          _downV((quad[2].v - quad[0].v) * height), _determinant(_acrossU * _downV - _downU * _acrossV),
          _acrossPixels(std::hypot(quad[1].x - quad[0].x, quad[1].y - quad[0].y)),
          _downPixels(std::hypot(quad[2].x - quad[0].x, quad[2].y - quad[0].y)) {}

    Quad _quad;
    double _width;
    double _height;
    // Along each side of the quad, in texels.
    double _acrossU;
    double _acrossV;
    double _downU;
    double _downV;
    double _determinant;
    double _acrossPixels;
    double _downPixels;
};

} // namespace

PixelRect Damage::inkedBoundsOf(const DrawCommand& command, const PixelRect& bounds) {
    const BaseTexture* texture = command.texture;
    // A transparent texel leaves the target as it was in these modes; darkening, masking and copying do not.
    const bool transparentKeeps =
        command.state.blend == BlendMode::NORMAL || command.state.blend == BlendMode::MULTIPLY ||
        command.state.blend == BlendMode::ADD || command.state.blend == BlendMode::ERASE;
    if (!texture || !transparentKeeps || isEmpty(bounds))
        return bounds;

    const double width = texture->width();
    const double height = texture->height();
    const auto map = QuadMap::of(command.quad, width, height);
    if (!map)
        return bounds;
    const auto texels = texelsUnder(command.quad, width, height);
    if (!texels)
        return bounds;
    const auto ink = texture->inkWithin(*texels);
    if (!ink)
        return bounds;
    if (isEmpty(*ink))
        return {};

    if (command.state.smoothing != Smoothing::TRILINEAR || !texture->mipmapped()) {
        // Only the first level is sampled, a texel or its neighbours at a pixel's centre: a texel beyond the
        // quad's, in the next picture of an atlas, and a pixel more each way for the rounding.
        const auto& [left, top, across, down] = *texels;
        const PixelRect reach =
            intersection({left - 1, top - 1, across + 2, down + 2}, {0, 0, int(width), int(height)});
        const auto exact = texture->exactInkWithin(reach);
        if (!exact || isEmpty(*exact))
            return exact ? PixelRect{} : bounds;
        const double inkRight = exact->x + exact->width;
        const double inkBottom = exact->y + exact->height;
        const auto [x0, y0, x1, y1] =
            map->targetBoxOf(exact->x - 0.5, exact->y - 0.5, inkRight + 0.5, inkBottom + 0.5);
        const int x = int(std::floor(x0)) - 1;
        const int y = int(std::floor(y0)) - 1;
        return intersection(bounds, {x, y, int(std::ceil(x1)) + 1 - x, int(std::ceil(y1)) + 1 - y});
    }

    // A sample reaches a texel or two of the mipmap in use, up to twice as coarse as the pixels along the
    // quad's longer texel side; a cell more each way covers that when the texture is shrunk by up to four,
    // and a margin of pixels beyond it when it is shrunk further or unevenly.
    const double uneven = map->unevenness();
    if (uneven > 8)
        return bounds;
    const int margin = int(std::ceil(6 * uneven)) + 2;
    constexpr int CELL = BaseTexture::INK_CELL;
    const auto [x0, y0, x1, y1] = map->targetBoxOf(ink->x - CELL, ink->y - CELL, ink->x + ink->width + CELL,
                                                   ink->y + ink->height + CELL);
    const int x = int(std::floor(x0)) - margin;
    const int y = int(std::floor(y0)) - margin;
    return intersection(bounds, {x, y, int(std::ceil(x1)) + margin - x, int(std::ceil(y1)) + margin - y});
}

namespace {

/// The screen, or a target pushed on it.
struct Level {
    const BaseTexture* target;
    Hasher content;
    std::optional<PixelRect> scissor;
    bool empty;
};

} // namespace

struct Damage::Scan {
    std::vector<Level> levels{{nullptr, Hasher(), std::nullopt, true}};
    /// What the targets drawn in this frame show by now.
    std::unordered_map<const BaseTexture*, std::uint64_t> drawn;
    std::uint64_t colorKey = 0;
    /// A clear of depth matters only where the calls that test depth after it draw.
    std::optional<std::size_t> depthClear;
    PixelRect depthClearScissor;
    std::vector<Item> items;
    /// The last frame's items: a call that comes where the same call came then covers the same pixels.
    const std::vector<Item>* before = nullptr;

    void add(const DrawCommand& command, int width, int height);
    /// Of a frame whose first calls are those that this scan went through, but for the draws at the indices
    /// `redrawn`, which lie among them: takes in those draws, and adds where they changed. Answers false
    /// when the calls up to them are not all the screen's.
    bool redraw(std::span<const DrawCommand> frame, std::span<const std::size_t> redrawn, int width, int height,
                std::vector<PixelRect>& changed);
    std::uint64_t textureKey(const BaseTexture* texture) const;
    std::uint64_t keyOf(const DrawCommand& command, const std::optional<PixelRect>& scissor,
                        std::uint64_t color) const;
};

Damage::Damage() = default;
Damage::~Damage() = default;

std::vector<PixelRect> Damage::next(std::span<const DrawCommand> frame, int width, int height,
                                    std::size_t repeated, std::size_t keepAt,
                                    const std::vector<PixelRect>& beneath,
                                    std::span<const std::size_t> redrawn) {
    const bool whole = !_known || width != _width || height != _height;
    Scan scan;
    scan.items = std::move(_spare);
    scan.items.clear();
    std::vector<PixelRect> changed;
    const std::size_t from = whole ? 0 : resume(scan, frame, width, height, repeated, redrawn, changed);
    // Only the calls made anew differ in the part repeated: the rest is compared after it.
    const std::size_t resumed = from > 0 && !redrawn.empty() && _previous.size() >= scan.items.size()
                                    ? scan.items.size()
                                    : 0;
    scan.items.reserve(frame.size());
    scan.before = whole ? nullptr : &_previous;
    scanKeeping(scan, frame, from, width, height, keepAt);
    if (whole) {
        changed = {PixelRect{0, 0, width, height}};
    } else {
        const auto more =
            changedBetween(std::span(_previous).subspan(resumed), std::span(scan.items).subspan(resumed));
        changed.insert(changed.end(), more.begin(), more.end());
        changed.insert(changed.end(), beneath.begin(), beneath.end());
    }
    _spare = std::move(_previous);
    _previous = std::move(scan.items);
    _width = width;
    _height = height;
    _known = true;
    return merged(changed, width, height);
}

std::size_t Damage::resume(Scan& scan, std::span<const DrawCommand> frame, int width, int height,
                           std::size_t repeated, std::span<const std::size_t> redrawn,
                           std::vector<PixelRect>& changed) {
    if (repeated == 0 || !_checkpoint || _checkpointAt != repeated || repeated > frame.size())
        return 0;
    scan = *_checkpoint;
    if (_checkpointAtEnd)
        scan.items = _previous;
    if (!redrawn.empty() && !scan.redraw(frame, redrawn, width, height, changed)) {
        scan = Scan();
        changed.clear();
        return 0;
    }
    return repeated;
}

void Damage::scanKeeping(Scan& scan, std::span<const DrawCommand> frame, std::size_t from, int width,
                         int height, std::size_t keepAt) {
    std::unique_ptr<Scan> checkpoint;
    bool checkpointAtEnd = false;
    for (std::size_t i = from; i <= frame.size(); ++i) {
        if (i == keepAt && keepAt > 0 && i < frame.size())
            checkpoint = std::make_unique<Scan>(scan);
        if (i < frame.size())
            scan.add(frame[i], width, height);
    }
    if (keepAt > 0 && keepAt == frame.size()) {
        // Its items are the frame's, kept as `_previous`.
        auto items = std::move(scan.items);
        scan.items.clear();
        checkpoint = std::make_unique<Scan>(scan);
        scan.items = std::move(items);
        checkpointAtEnd = true;
    }
    _checkpoint = std::move(checkpoint);
    _checkpointAt = _checkpoint ? keepAt : 0;
    _checkpointAtEnd = checkpointAtEnd;
}

std::uint64_t Damage::Scan::textureKey(const BaseTexture* texture) const {
    if (!texture)
        return PLAIN_COLOR;
    const auto found = drawn.find(texture);
    return found != drawn.end() ? found->second : texture->contentKey();
}

std::uint64_t Damage::Scan::keyOf(const DrawCommand& command, const std::optional<PixelRect>& scissor,
                                  std::uint64_t color) const {
    Hasher key(std::uint64_t(command.kind));
    key.add(scissor).add(color);
    if (command.kind == DrawCommand::Kind::DRAW)
        key.add(textureKey(command.texture)).addBytes(command.quad).addBytes(command.state);
    else
        key.add(command.argb);
    return key.value();
}

bool Damage::Scan::redraw(std::span<const DrawCommand> frame, std::span<const std::size_t> redrawn, int width,
                          int height, std::vector<PixelRect>& changed) {
    // What the scan found in force at each call: the screen's clip, the colours, the last clear of depth.
    std::optional<PixelRect> scissor;
    std::uint64_t color = 0;
    std::optional<std::size_t> clear;
    PixelRect clearScissor;
    std::size_t item = 0;
    auto next = redrawn.begin();
    for (std::size_t i = 0; next != redrawn.end() && i < frame.size(); ++i) {
        const DrawCommand& command = frame[i];
        switch (command.kind) {
        case DrawCommand::Kind::SCISSOR:
            scissor = command.scissor;
            continue;
        case DrawCommand::Kind::COLOR_MATRIX:
            color = command.colorMatrix ? Hasher(1).addBytes(*command.colorMatrix).value() : 0;
            continue;
        case DrawCommand::Kind::PUSH_TARGET:
        case DrawCommand::Kind::POP_TARGET:
            return false;
        case DrawCommand::Kind::CLEAR_DEPTH:
            clear = item;
            clearScissor = boundsOf(command, scissor, width, height);
            break;
        case DrawCommand::Kind::CLEAR:
        case DrawCommand::Kind::DRAW:
            break;
        }
        if (i == *next) {
            ++next;
            if (command.kind != DrawCommand::Kind::DRAW || item >= items.size())
                return false;
            const std::uint64_t key = keyOf(command, scissor, color);
            PixelRect bounds = boundsOf(command, scissor, width, height);
            if (color == 0)
                bounds = inkedBoundsOf(command, bounds);
            Item& before = items[item];
            if (before.key != key) {
                changed.push_back(before.bounds);
                changed.push_back(bounds);
                before = {key, bounds};
            }
            if (clear && command.state.depth != DepthMode::OFF) {
                PixelRect& cleared = items[*clear].bounds;
                const PixelRect tested = intersection(bounds, clearScissor);
                cleared = isEmpty(cleared) ? tested : isEmpty(tested) ? cleared : united(cleared, tested);
            }
        }
        ++item;
    }
    return next == redrawn.end();
}

void Damage::Scan::add(const DrawCommand& command, int width, int height) {
    Level& level = levels.back();
    switch (command.kind) {
    case DrawCommand::Kind::SCISSOR:
        level.scissor = command.scissor;
        return;
    case DrawCommand::Kind::COLOR_MATRIX:
        colorKey = command.colorMatrix ? Hasher(1).addBytes(*command.colorMatrix).value() : 0;
        return;
    case DrawCommand::Kind::PUSH_TARGET: {
        Hasher content(
            Hasher()
                .add(std::uint64_t(command.texture->width()) << 32 | std::uint32_t(command.texture->height()))
                .value());
        levels.push_back({command.texture, content, std::nullopt, true});
        return;
    }
    case DrawCommand::Kind::POP_TARGET:
        if (levels.size() > 1) {
            drawn[level.target] = level.content.value();
            levels.pop_back();
        }
        return;
    case DrawCommand::Kind::CLEAR:
    case DrawCommand::Kind::CLEAR_DEPTH:
    case DrawCommand::Kind::DRAW:
        break;
    }

    const std::uint64_t key = keyOf(command, level.scissor, colorKey);

    if (levels.size() > 1) {
        // What the target held before is part of its content, unless the first thing done is a clear.
        if (level.empty && command.kind != DrawCommand::Kind::CLEAR)
            level.content.add(textureKey(level.target));
        level.empty = false;
        level.content.add(key);
        return;
    }
    const std::size_t at = items.size();
    const bool same = command.kind == DrawCommand::Kind::DRAW && before && at < before->size() &&
                      (*before)[at].key == key;
    PixelRect bounds = same ? (*before)[at].bounds : boundsOf(command, level.scissor, width, height);
    if (command.kind == DrawCommand::Kind::DRAW && colorKey == 0 && !same)
        bounds = inkedBoundsOf(command, bounds);
    if (command.kind == DrawCommand::Kind::CLEAR_DEPTH) {
        depthClear = items.size();
        depthClearScissor = bounds;
        items.push_back({key, PixelRect{}});
        return;
    }
    if (depthClear && command.kind == DrawCommand::Kind::DRAW && command.state.depth != DepthMode::OFF) {
        PixelRect& cleared = items[*depthClear].bounds;
        const PixelRect tested = intersection(bounds, depthClearScissor);
        cleared = isEmpty(cleared) ? tested : isEmpty(tested) ? cleared : united(cleared, tested);
    }
    items.push_back({key, bounds});
}

std::vector<PixelRect> Damage::changedBetween(std::span<const Item> before, std::span<const Item> now) {
    // The calls that are the same at both ends stay; most frames change a few calls in between, or none.
    std::size_t head = 0;
    while (head < before.size() && head < now.size() && before[head].key == now[head].key)
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail].key == now[now.size() - 1 - tail].key)
        ++tail;
    const std::size_t beforeEnd = before.size() - tail;
    const std::size_t nowEnd = now.size() - tail;

    // Between them, each call of this frame is matched with the first unmatched one of the last frame that
    // is the same.
    _earlier.clear();
    for (std::size_t i = head; i < beforeEnd; ++i)
        _earlier.emplace_back(before[i].key, i);
    std::ranges::sort(_earlier);
    _taken.assign(_earlier.size(), 0);
    std::vector<std::ptrdiff_t> matches(nowEnd - head, -1);
    for (std::size_t i = head; i < nowEnd; ++i) {
        const std::uint64_t key = now[i].key;
        const auto run = std::ranges::lower_bound(_earlier, std::pair{key, std::size_t(0)});
        if (run == _earlier.end() || run->first != key)
            continue;
        const auto first = std::size_t(run - _earlier.begin());
        const std::size_t next = first + _taken[first];
        if (next < _earlier.size() && _earlier[next].first == key) {
            matches[i - head] = std::ptrdiff_t(_earlier[next].second);
            ++_taken[first];
        }
    }

    // The longest run of matches in the same order stays; everything else moved, came or went.
    const auto kept = longestIncreasing(matches);
    std::vector<bool> stays(beforeEnd - head, false);
    std::vector<PixelRect> changed;
    for (std::size_t i = head; i < nowEnd; ++i) {
        if (kept[i - head])
            stays[std::size_t(matches[i - head]) - head] = true;
        else
            changed.push_back(now[i].bounds);
    }
    for (std::size_t i = head; i < beforeEnd; ++i)
        if (!stays[i - head])
            changed.push_back(before[i].bounds);
    return changed;
}

std::vector<PixelRect> Damage::merged(const std::vector<PixelRect>& rects, int width, int height) {
    std::vector<PixelRect> changed;
    std::ranges::copy_if(rects, std::back_inserter(changed),
                         [](const PixelRect& rect) { return !isEmpty(rect); });
    if (changed.empty())
        return {};
    const auto cost = [](const std::vector<PixelRect>& areas) {
        std::int64_t total = std::int64_t(areas.size()) * AREA_COST;
        for (const PixelRect& area : areas)
            total += areaOf(area);
        return total;
    };
    auto few = fewAreas(changed);
    auto tiled = tiledAreas(changed, width, height);
    auto& best = cost(tiled) < cost(few) ? tiled : few;

    // Most of the screen is quicker painted in one go.
    if (best.size() > 1 && cost(best) > std::int64_t(width) * height + AREA_COST)
        return {PixelRect{0, 0, width, height}};
    return std::move(best);
}

std::vector<PixelRect> Damage::fewAreas(const std::vector<PixelRect>& rects) {
    std::vector<PixelRect> areas;
    for (const PixelRect& rect : rects) {
        // Into the area that grows least by it; a new area only while there is room and none touches it.
        std::size_t best = areas.size();
        std::int64_t bestGrowth = 0;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const std::int64_t growth = areaOf(united(areas[i], rect)) - areaOf(areas[i]) - areaOf(rect);
            if (best == areas.size() || growth < bestGrowth) {
                best = i;
                bestGrowth = growth;
            }
        }
        if (best < areas.size() && (bestGrowth <= 0 || areas.size() == FEW_AREAS))
            areas[best] = united(areas[best], rect);
        else
            areas.push_back(rect);
    }
    joinOverlapping(areas);
    return areas;
}

std::vector<PixelRect> Damage::tiledAreas(const std::vector<PixelRect>& rects, int width, int height) {
    const int columns = (width + TILE - 1) / TILE;
    const int rows = (height + TILE - 1) / TILE;
    std::vector<bool> marked(std::size_t(columns) * std::size_t(rows), false);
    for (const PixelRect& rect : rects) {
        const int right = std::min(columns, (rect.x + rect.width + TILE - 1) / TILE);
        const int bottom = std::min(rows, (rect.y + rect.height + TILE - 1) / TILE);
        for (int row = std::max(0, rect.y / TILE); row < bottom; ++row)
            for (int column = std::max(0, rect.x / TILE); column < right; ++column)
                marked[std::size_t(row * columns + column)] = true;
    }

    std::vector<PixelRect> areas = rectanglesOfCells(0, 0, columns, rows, TILE, width, height, [&](int row, int column) {
        return marked[std::size_t(row * columns + column)];
    });

    // Each area costs a pass over the frame's calls: the two that grow least by it are joined.
    while (areas.size() > MAX_AREAS) {
        std::size_t first = 0;
        std::size_t second = 1;
        std::int64_t least = -1;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const std::int64_t growth =
                    areaOf(united(areas[i], areas[j])) - areaOf(areas[i]) - areaOf(areas[j]);
                if (least < 0 || growth < least) {
                    least = growth;
                    first = i;
                    second = j;
                }
            }
        }
        areas[first] = united(areas[first], areas[second]);
        areas.erase(areas.begin() + std::ptrdiff_t(second));
        joinOverlapping(areas);
    }
    return areas;
}

void Damage::joinOverlapping(std::vector<PixelRect>& areas) {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < areas.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < areas.size() && !joined; ++j) {
                if (intersects(areas[i], areas[j])) {
                    areas[i] = united(areas[i], areas[j]);
                    areas.erase(areas.begin() + std::ptrdiff_t(j));
                    joined = true;
                }
            }
        }
    }
}

} // namespace mirel::gpu
