/*
 * Checks that fillAtOnce leaves exactly the pixels that cairo_fill leaves, over many random
 * scenes. A Scene draws all its random values in its constructor, so painted() can run several
 * times on one scene and differ only by the call passed in. The test takes cairo_fill's pixels as
 * the expected ones, and paints once more without filling to learn whether the fill showed at all.
 */
#include "platform/display/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace mirel::display {
namespace {

constexpr int SIDE = 96;

/// A fill as a stick figure makes them: a picture or a ramp along a bone, through its outline.
struct Fill {
    std::uint32_t seed;
    enum class Source { PICTURE, SMOOTH_PICTURE, TILES, RAMP } source;
    enum class Onto { PAINTED, CLEAR, GROUP, CLIPPED } onto;
};

class Scene {
public:
    explicit Scene(const Fill& fill) : _fill(fill), _random(fill.seed), _picture(13, 9) {
        for (std::uint32_t& pixel : _picture.data) {
            // A quarter of the pixels are clear, three eighths opaque and three eighths in
            // between.
            const std::uint32_t alpha = pick(0, 3) == 0 ? 0 : pick(0, 1) == 0 ? 255 : pick(1, 254);
            // Colours are premultiplied, as Cairo's ARGB format requires, so no channel exceeds
            // alpha: 200 at alpha 128 becomes 200 * 128 / 255 = 100.
            pixel = alpha << 24 | (pick(0, 255) * alpha / 255) << 16 | (pick(0, 255) * alpha / 255) << 8 |
                    pick(0, 255) * alpha / 255;
        }
        _backdrop = gpu::Pixels(SIDE, SIDE);
        // A clear backdrop takes no numbers from the generator, so the same seed gives it another
        // bone than the other targets get.
        if (fill.onto != Fill::Onto::CLEAR) {
            for (std::uint32_t& pixel : _backdrop.data)
                pixel = 0xFF000000 | pick(0, 0xFFFFFF);
        }
        _turn = std::uniform_real_distribution(0.0, 2 * M_PI)(_random);
        _scale = std::uniform_real_distribution(0.4, 3.0)(_random);
        // In canvas pixels, while length and radius are doubled when painted: a bone of length 14
        // starting near 64 ends near 92, and a wide round end can cross the edge at 96.
        _origin = {std::uniform_real_distribution(32.0, 64.0)(_random),
                   std::uniform_real_distribution(32.0, 64.0)(_random)};
        _length = std::uniform_real_distribution(3.0, 14.0)(_random);
        _radius = std::uniform_real_distribution(0.5, 9.0)(_random);
        _rounded = pick(0, 1) == 1;
    }

    /// The pixels once the fill is painted by that call.
    template <typename Filling>
    gpu::Pixels painted(const Filling& fill) const {
        // A fresh copy, so that each call starts from the same backdrop.
        gpu::Pixels pixels = _backdrop;
        {
            const Canvas canvas(pixels);
            if (_fill.onto == Fill::Onto::CLIPPED)
                clipTo(canvas, Rectangle(_origin.x - 6, _origin.y - 30, 40, 45));
            if (_fill.onto == Fill::Onto::GROUP) {
                clipTo(canvas, Rectangle(7, 11, 80, 77));
                // The group's surface covers only the clip, so its origin is not the canvas's.
                cairo_push_group(canvas);
            }
            {
                // This scope ends before the group is popped, because Cairo wants saves and
                // restores balanced within a group.
                const SavedState saved(canvas);
                // The figure drawn at twice its size, the bone turned and placed within it.
                cairo_scale(canvas, 2, 2);
                cairo_translate(canvas, 0.37, -0.81);
                // Cairo keeps path points as transformed when they are added, so the transforms
                // below move only the source, not the outline.
                trace(canvas);
                cairo_translate(canvas, _origin.x / 2, _origin.y / 2);
                cairo_rotate(canvas, _turn);
                cairo_scale(canvas, _scale, _scale * 0.7);
                if (_fill.source == Fill::Source::RAMP) {
                    cairo_pattern_t* ramp = cairo_pattern_create_linear(-3, 0, 11, 2);
                    cairo_pattern_add_color_stop_rgba(ramp, 0, 0.9, 0.2, 0.1, 1);
                    cairo_pattern_add_color_stop_rgba(ramp, 1, 0.1, 0.3, 0.8, 0.6);
                    cairo_set_source(canvas, ramp);
                    // The context holds its own reference to the ramp.
                    cairo_pattern_destroy(ramp);
                } else {
                    setSourcePixels(canvas, _picture, _fill.source == Fill::Source::SMOOTH_PICTURE,
                                    _fill.source == Fill::Source::TILES);
                }
                fill(canvas);
            }
            if (_fill.onto == Fill::Onto::GROUP) {
                cairo_pop_group_to_source(canvas);
                cairo_paint_with_alpha(canvas, 0.8);
            }
        }
        return pixels;
    }

private:
    unsigned pick(unsigned low, unsigned high) { return std::uniform_int_distribution(low, high)(_random); }

    /// A bone's outline, of straight sides with round ends or none, in the figure's space.
    void trace(cairo_t* cairo) const {
        // The same angle turns the source in painted(), so the picture runs along the bone. At
        // angle 0, length 10 and radius 4, along is (10, 0) and side is (0, 4).
        const Point along{std::cos(_turn) * _length, std::sin(_turn) * _length};
        const Point side{-std::sin(_turn) * _radius, std::cos(_turn) * _radius};
        const Point start{_origin.x / 2, _origin.y / 2};
        const Point end = start + along;
        cairo_new_path(cairo);
        cairo_move_to(cairo, start.x + side.x, start.y + side.y);
        cairo_line_to(cairo, end.x + side.x, end.y + side.y);
        if (_rounded) {
            // A cubic reaches three quarters of the way to its control points: for radius 4 they
            // lie 5.2 out and the end bulges by 3.9, nearly a half circle.
            const Point out{along.x / _length * _radius * 1.3, along.y / _length * _radius * 1.3};
            cairo_curve_to(cairo, end.x + side.x + out.x, end.y + side.y + out.y, end.x - side.x + out.x,
                           end.y - side.y + out.y, end.x - side.x, end.y - side.y);
        } else {
            cairo_line_to(cairo, end.x - side.x, end.y - side.y);
        }
        cairo_line_to(cairo, start.x - side.x, start.y - side.y);
        // This end's bulge depends on the length instead of the radius: for length 8 the control
        // points lie 2 back and the curve reaches 1.5.
        if (_rounded)
            cairo_curve_to(cairo, start.x - side.x - along.x / 4, start.y - side.y - along.y / 4,
                           start.x + side.x - along.x / 4, start.y + side.y - along.y / 4, start.x + side.x,
                           start.y + side.y);
        cairo_close_path(cairo);
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    }

    Fill _fill;
    // The order of draws decides the scene: one more draw in the constructor changes every value
    // drawn after it.
    std::mt19937 _random;
    gpu::Pixels _picture;
    gpu::Pixels _backdrop;
    double _turn;
    double _scale;
    Point _origin;
    double _length;
    double _radius;
    bool _rounded;
};

TEST(FillAtOnce, PaintsWhatCairosFillPaintsToTheBit) {
    constexpr std::uint32_t SEEDS = 400;
    int atOnce = 0;
    int changed = 0;
    for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
        for (const auto source :
             {Fill::Source::PICTURE, Fill::Source::SMOOTH_PICTURE, Fill::Source::TILES, Fill::Source::RAMP}) {
            for (const auto onto : {Fill::Onto::PAINTED, Fill::Onto::CLEAR, Fill::Onto::GROUP, Fill::Onto::CLIPPED}) {
                const Scene scene({seed, source, onto});
                const gpu::Pixels expected = scene.painted(cairo_fill);
                // The result only feeds the count. The pixels must match whatever it is, as the
                // lambda has no cairo_fill to fall back on.
                ASSERT_EQ(scene.painted([&](cairo_t* cairo) { atOnce += fillAtOnce(cairo); }).data, expected.data)
                    << "seed " << seed << ", source " << int(source) << ", onto " << int(onto);
                // cairo_new_path drops the outline and paints nothing, yet the group is still
                // composed, so a difference comes from the fill alone.
                changed += expected.data != scene.painted(cairo_new_path).data;
            }
        }
    }
    // Nearly every fill painted something, and most fills of a picture were painted at once: not those that the
    // clip or the canvas's edge cuts.
    EXPECT_GT(changed, SEEDS * 15);
    // Half of the 16 scenes that each seed makes, 3200 of 6400 in all.
    EXPECT_GE(atOnce, SEEDS * 8);
}

} // namespace
} // namespace mirel::display
