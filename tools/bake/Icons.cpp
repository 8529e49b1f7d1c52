#include "Bakery.h"
#include "Steps.h"
#include "platform/ImageCodec.h"

#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

namespace mirel::bake {
namespace {

constexpr const char* SHARED_DEFINITIONS = "icons/defs.svg";

void raiseIf(GError* error) {
    if (!error)
        return;
    const std::string message = trim(error->message);
    g_error_free(error);
    throw std::runtime_error(message);
}

/// Its width and height, or else those of its viewBox.
RsvgRectangle canvasOf(RsvgHandle* svg) {
    RsvgRectangle box{};
    if (!rsvg_handle_get_intrinsic_size_in_pixels(svg, &box.width, &box.height))
        rsvg_handle_get_intrinsic_dimensions(svg, nullptr, nullptr, nullptr, nullptr, nullptr, &box);
    if (!(box.width >= 1 && box.height >= 1 && std::max(box.width, box.height) <= platform::MAX_IMAGE_SIDE))
        throw std::runtime_error("the drawing needs a viewBox, or a width and a height");
    return {0, 0, std::ceil(box.width), std::ceil(box.height)};
}

std::string drawPng(const std::string& text) {
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> svg(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error),
        g_object_unref);
    raiseIf(error);

    const auto canvas = canvasOf(svg.get());
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                                     cairo_destroy);
    rsvg_handle_render_document(svg.get(), context.get(), &canvas, &error);
    raiseIf(error);

    std::string png;
    const auto append = [](void* target, const unsigned char* bytes, unsigned size) {
        static_cast<std::string*>(target)->append(reinterpret_cast<const char*>(bytes), size);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_write_to_png_stream(surface.get(), append, &png);
    return png;
}

/// The <defs> element that every icon may draw on.
std::string sharedDefinitions(Bakery& bakery) {
    if (!bakery.hasSource(SHARED_DEFINITIONS))
        return {};
    return fmt::format("<defs>{}</defs>",
                       before(after(bakery.read(SHARED_DEFINITIONS), "<defs>"), "</defs>"));
}

} // namespace

void bakeIcons(Bakery& bakery) {
    const auto definitions = sharedDefinitions(bakery);
    bakery.forEach(bakery.sources("icons", ".svg"), [&](const std::string& source) {
        if (source == SHARED_DEFINITIONS)
            return;
        auto svg = bakery.read(source);
        svg.insert(std::min(svg.rfind("</svg>"), svg.size()), definitions);
        const auto png = bakery.cached("icon 1\n" + svg, [&] { return drawPng(svg); });
        bakery.publish(fmt::format("icons/{}.png", stemOf(source)), png);
    });
}

} // namespace mirel::bake
