/*
 * Turns SVG text into pixels and pixels into PNG bytes, with librsvg to parse and draw and Cairo
 * as the canvas. Drawing and encoding both reach the pixel buffer through surfaceOver, which
 * copies nothing, so the buffer must outlive the surface. Parse errors, drawing errors and
 * unusable sizes leave as exceptions. The two text helpers splice shared definitions into a
 * drawing before it is drawn.
 */
#include "Svg.h"

#include "Bakery.h"
#include "platform/ImageCodec.h"

#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

namespace mirel::bake {
namespace {

void raiseIf(GError* error) {
    if (!error)
        return;
    // The text is copied first, because freeing the error frees its message too.
    const std::string message = trim(error->message);
    g_error_free(error);
    throw std::runtime_error(message);
}

/// Its width and height, or else those of its viewBox.
RsvgRectangle canvasOf(RsvgHandle* svg) {
    RsvgRectangle box{};
    if (!rsvg_handle_get_intrinsic_size_in_pixels(svg, &box.width, &box.height))
        rsvg_handle_get_intrinsic_dimensions(svg, nullptr, nullptr, nullptr, nullptr, nullptr, &box);
    // Stated as what must hold and then negated, so that a NaN size is refused as well.
    if (!(box.width >= 1 && box.height >= 1 && std::max(box.width, box.height) <= platform::MAX_IMAGE_SIDE))
        throw std::runtime_error("the drawing needs a viewBox, or a width and a height");
    return {0, 0, std::ceil(box.width), std::ceil(box.height)};
}

/// Lends the pixels to Cairo.
auto surfaceOver(const gpu::Pixels& pixels) {
    // Cairo asks for a writable pointer even where it only reads, as in toPng. The rows are
    // packed, four bytes to a pixel, which gives the stride.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data.data()));
    return std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>(
        cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, pixels.width, pixels.height,
                                            pixels.width * 4),
        cairo_surface_destroy);
}

} // namespace

gpu::Pixels drawSvg(const std::string& svg, double scale) {
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error),
        g_object_unref);
    raiseIf(error);

    const auto canvas = canvasOf(handle.get());
    // Rounding up keeps a partly covered last row or column: 10 by 15 at scale 1.5 gives 15 by 23
    // pixels.
    gpu::Pixels pixels(toInt(std::ceil(canvas.width * scale)), toInt(std::ceil(canvas.height * scale)));
    const auto surface = surfaceOver(pixels);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                                     cairo_destroy);
    // The context carries the scale and the canvas stays in the drawing's own units, so shapes are
    // drawn sharp at the final size instead of being enlarged afterwards.
    cairo_scale(context.get(), scale, scale);
    rsvg_handle_render_document(handle.get(), context.get(), &canvas, &error);
    raiseIf(error);
    // Cairo may hold drawing back; the flush puts it into the buffer before the buffer is
    // returned.
    cairo_surface_flush(surface.get());
    return pixels;
}

std::string toPng(const gpu::Pixels& pixels) {
    std::string png;
    // Cairo hands over the PNG in pieces through a plain C callback, so the lambda captures
    // nothing and gets the string as its first argument.
    const auto append = [](void* target, const unsigned char* bytes, unsigned size) {
        static_cast<std::string*>(target)->append(reinterpret_cast<const char*>(bytes), size);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_write_to_png_stream(surfaceOver(pixels).get(), append, &png);
    return png;
}

std::string sharedDefinitions(const Bakery& bakery, std::string_view source) {
    if (!bakery.hasSource(source))
        return {};
    return fmt::format("<defs>{}</defs>", before(after(bakery.read(source), "<defs>"), "</defs>"));
}

std::string withDefinitions(std::string svg, const std::string& definitions) {
    // The last closing tag is the root's. Without one, rfind gives npos, which min turns into the
    // end of the text, where insert would otherwise throw.
    return svg.insert(std::min(svg.rfind("</svg>"), svg.size()), definitions);
}

} // namespace mirel::bake
