/*
 * Turns text maps into PNG pictures with one pixel for each tile. The constructor reads the rows
 * and the legend and refuses a map with gaps, so drawing can look up every tile without further
 * checks. Each pixel's style depends only on the tile's position and the ground around it, so the
 * same text always gives the same picture.
 */
#include "Bakery.h"
#include "Steps.h"
#include "platform/ImageCodec.h"

#include <fmt/format.h>

#include <map>

namespace mirel::bake {
namespace {

constexpr int MAX_SIDE = 500;
constexpr int MAX_STYLE = 255;
constexpr int ALL_CORNERS = 15;
constexpr int PLAIN_GROUND = 1;
constexpr std::uint32_t OPAQUE = 0xff000000;
constexpr std::uint32_t REVEALED = 0x00000100;

/// What one character of a map stands for.
struct Ground {
    explicit Ground(const std::string& legendLine) {
        Strings words = split(trim(slice(legendLine, 1)), " ");
        // The flags are taken out first, wherever they stand, so that only the style list is left:
        // "g 5,6 edged" leaves "5,6".
        hidden = std::erase(words, "hidden") > 0;
        edged = std::erase(words, "edged") > 0;
        for (const std::string& word : split(join(words, " "), ",")) {
            const int style = toInt(word);
            // Turning the number back into text refuses forms such as "07" or "5x". An edged style
            // may be at most 240, since up to 15 is added for its corners and the sum must fit
            // into the blue byte.
            if (toText(style) != word || style < 0 || style > MAX_STYLE - (edged ? ALL_CORNERS : 0))
                throw std::runtime_error(fmt::format(
                    R"("{}" is not a character, style ids and perhaps "edged" and "hidden")", legendLine));
            styles.push_back(style);
        }
    }

    std::vector<int> styles;
    bool edged;
    bool hidden;
};

class Map {
public:
    explicit Map(const std::string& text) : _rows(split(trim(after(text, "\n\n")), "\n")) {
        if (width() == 0 || width() > MAX_SIDE || height() > MAX_SIDE)
            throw std::runtime_error(
                fmt::format("a map is a legend, an empty line and 1 to {} rows", MAX_SIDE));
        for (const std::string& line : split(before(text, "\n\n"), "\n"))
            _legend.emplace(line[0], line);
        // Needs the full legend. After this, each character in the rows has a ground, and all rows
        // are as long as the first.
        for (int y = 0; y < height(); ++y)
            checkRow(y);
    }

    /// A pixel a tile: the style in blue, and 1 in green unless the tile is hidden.
    platform::PixelBuffer draw() const {
        platform::PixelBuffer picture(width(), height());
        for (int y = 0; y < height(); ++y) {
            // Style 5 gives 0xff000105 when revealed and 0xff000005 when hidden.
            for (int x = 0; x < width(); ++x)
                picture.at(x, y) = OPAQUE | (groundAt(x, y).hidden ? 0 : REVEALED) | styleAt(x, y);
        }
        return picture;
    }

private:
    int width() const { return std::ssize(_rows[0]); }
    int height() const { return std::ssize(_rows); }

    void checkRow(int y) const {
        if (std::ssize(_rows[y]) != width())
            throw std::runtime_error(fmt::format("row {} is not as long as the first", y));
        for (int x = 0; x < width(); ++x) {
            if (!_legend.contains(_rows[y][x]))
                throw std::runtime_error(
                    fmt::format("tile {}, {}: '{}' is not in the legend", x, y, _rows[y][x]));
        }
    }

    /// The ground at the border goes on beyond it.
    const Ground& groundAt(int x, int y) const {
        return _legend.at(_rows[std::clamp(y, 0, height() - 1)][std::clamp(x, 0, width() - 1)]);
    }

    int styleAt(int x, int y) const {
        const Ground& ground = groundAt(x, y);
        // Mixes the coordinates with wrapping unsigned arithmetic and keeps the upper 16 bits, so
        // neighbours vary without a stored random state.
        const std::uint32_t scatter = (x * 0x9E3779B1u ^ y * 0x85EBCA77u) * 0xC2B2AE3Du >> 16;
        // A style listed twice gets two slots: in "5,5,6" it is picked for about two tiles in
        // three.
        const int style = ground.styles[scatter % ground.styles.size()];
        if (!ground.edged)
            return style;

        // The bits stand for the tile's own corner and then those at x + 1, at both + 1 and at y +
        // 1. In a lone patch of 2 by 2 tiles only the middle corner is inside, so its first tile
        // gets 4.
        const int corners = isInside(x, y, ground) | isInside(x + 1, y, ground) << 1 |
                            isInside(x + 1, y + 1, ground) << 2 | isInside(x, y + 1, ground) << 3;
        // Without any inside corner the tile falls back to plain ground, so a single tile of an
        // edged ground does not show its style.
        return corners ? style + corners : PLAIN_GROUND;
    }

    /// Whether all four tiles around the top corner of a tile are of that ground.
    bool isInside(int x, int y, const Ground& ground) const {
        // Compares the styles and not the characters, so a hidden and a revealed ground with the
        // same list join without an edge.
        const auto same = [&](int dx, int dy) { return groundAt(x + dx, y + dy).styles == ground.styles; };
        return same(0, 0) && same(-1, 0) && same(0, -1) && same(-1, -1);
    }

    Strings _rows;
    std::map<char, Ground> _legend;
};

} // namespace

void bakeMaps(Bakery& bakery) {
    // What Map throws becomes a problem of that source, and no picture is published for it.
    bakery.forEach(bakery.sources("art/maps", ".map"), [&](const std::string& source) {
        bakery.publish(fmt::format("defaults/{}.png", stemOf(source)),
                       platform::encodePng(Map(bakery.read(source)).draw()));
    });
}

} // namespace mirel::bake
