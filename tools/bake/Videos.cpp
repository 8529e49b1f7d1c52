/*
 * Bakes the video descriptions under movies into ".ogv" files. For each frame the poses of the
 * layers are worked out, the layers are joined into one SVG, and that is drawn, made opaque and
 * given to the encoder. The drawings are read before the cache is asked, because their text is
 * part of its key; frames are drawn only when the cache calls for them.
 */
#include "Bakery.h"
#include "Steps.h"
#include "Svg.h"
#include "base/Numbers.h"
#include "platform/Video.h"

#include <cmath>
#include <fmt/format.h>

namespace mirel::bake {

namespace {

constexpr std::string_view SOURCE_SUFFIX = ".video.json";
constexpr int LARGEST_SIDE = 1920;
constexpr double LONGEST_SECONDS = 60;

/// A layer's placement at one moment: where its drawing's corner is, and how opaque it is.
struct Pose {
    double x = 0;
    double y = 0;
    double alpha = 1;
};

/// One drawing of a video, moved and faded between key moments, in a straight line from one to the next.
struct Layer {
    std::string svg;
    double width = 0;
    double height = 0;
    std::vector<std::pair<double, Pose>> keys;

    // Holds the first pose before the first key and the last pose after the last key, and relies
    // on the rising times that readLayers enforces. With x 0 at 0 s and x 100 at 2 s, 0.5 s gives
    // a t of 0.25 and an x of 25. Two keys at the same time make a jump: the earlier holds at that
    // very moment, the later from just after it.
    Pose at(double seconds) const {
        if (keys.empty())
            return {};
        if (seconds <= keys.front().first)
            return keys.front().second;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            const auto& [end, to] = keys[i];
            if (seconds > end)
                continue;
            const auto& [begin, from] = keys[i - 1];
            const double t = end > begin ? (seconds - begin) / (end - begin) : 1;
            return {std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t), std::lerp(from.alpha, to.alpha, t)};
        }
        return keys.back().second;
    }
};

/// The document without its XML declaration, so that it can stand inside another.
std::string innerDocument(std::string svg) {
    // Drops everything before the root tag. The text then begins with the four characters that
    // frameAt replaces to put its own attributes in.
    if (const auto start = svg.find("<svg"); start != std::string::npos)
        svg.erase(0, start);
    return svg;
}

std::vector<Layer> readLayers(const Bakery& bakery, const std::string& source, const Value& layers) {
    std::vector<Layer> read;
    for (const Value& entry : layers.items()) {
        Layer& layer = read.emplace_back();
        const std::string drawing = entry["svg"].toText();
        // The folder keeps its slash: "movies/a.video.json" gives "movies/". Without a slash, npos
        // + 1 wraps to 0 and the folder is empty.
        const std::string_view folder = std::string_view(source).substr(0, source.rfind('/') + 1);
        layer.svg = innerDocument(bakery.read(std::string(folder) + drawing));
        layer.width = entry["size"][0].toNumber();
        layer.height = entry["size"][1].toNumber();
        const Pose rest{entry["at"][0].toNumber(), entry["at"][1].toNumber(), 1};
        // A layer without keys gets a single one, which holds it at rest and opaque for the whole
        // video.
        if (!entry.contains("keys"))
            layer.keys.emplace_back(0, rest);
        for (const auto& [time, change] : entry["keys"].members()) {
            // A key starts from the pose of the one before it, so it names only what changes. With
            // "at" 10, 20 and two keys that set only alpha, the layer fades and stays at 10, 20.
            Pose pose = layer.keys.empty() ? rest : layer.keys.back().second;
            pose.x = change["x"].toNumber(pose.x);
            pose.y = change["y"].toNumber(pose.y);
            pose.alpha = std::clamp(change["alpha"].toNumber(pose.alpha), 0.0, 1.0);
            const double seconds = toNumber(time);
            // Equal times pass, for a jump. The negated test also refuses a time that is NaN.
            if (!(seconds >= 0) || (!layer.keys.empty() && seconds < layer.keys.back().first))
                throw std::invalid_argument(fmt::format("{}: the key times must rise from 0", drawing));
            layer.keys.emplace_back(seconds, pose);
        }
        if (!(layer.width > 0) || !(layer.height > 0))
            throw std::invalid_argument(fmt::format("{}: a layer needs a \"size\"", drawing));
    }
    return read;
}

/// One picture of the video: the layers, in order, each in its place, as one drawing.
std::string frameAt(const std::vector<Layer>& layers, int width, int height, double seconds) {
    std::string svg = fmt::format(
        "<svg xmlns='http://www.w3.org/2000/svg' width='{0}' height='{1}' viewBox='0 0 {0} {1}'>", width, height);
    for (const Layer& layer : layers) {
        const Pose pose = layer.at(seconds);
        if (pose.alpha <= 0)
            continue;
        // The drawing's own width and height give way to the layer's, which its viewBox then fills.
        std::string inner = layer.svg;
        inner.replace(0, 4, fmt::format("<svg x='{}' y='{}' width='{}' height='{}'", pose.x, pose.y,
                                        layer.width, layer.height));
        // The opacity lies on a group around the drawing, so that it fades as one picture and its
        // overlapping shapes do not show through each other.
        svg += fmt::format("<g opacity='{}'>{}</g>", pose.alpha, inner);
    }
    return svg + "</svg>";
}

// Cairo's colours are already multiplied by their alpha, so setting alpha to full amounts to
// laying the drawing on black: half-transparent white, 0x80808080, becomes the grey 0xff808080.
platform::PixelBuffer opaque(const gpu::Pixels& drawn) {
    platform::PixelBuffer picture(drawn.width, drawn.height);
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            picture.at(x, y) = drawn.at(x, y) | 0xff000000;
    return picture;
}

std::string bakeVideo(Bakery& bakery, const std::string& source) {
    const Value description = bakery.readJson(source);
    const int width = description["size"][0].toInt();
    const int height = description["size"][1].toInt();
    const int rate = description["fps"].toInt(12);
    const double seconds = description["seconds"].toNumber();
    if (width < 16 || height < 16 || width > LARGEST_SIDE || height > LARGEST_SIDE || width % 2 || height % 2)
        throw std::invalid_argument("\"size\" must be even and from 16 to 1920");
    // Together these limits allow at most 3600 frames.
    if (rate < 1 || rate > 60 || !(seconds > 0) || seconds > LONGEST_SECONDS)
        throw std::invalid_argument("\"fps\" must be from 1 to 60, and \"seconds\" above 0 and at most 60");

    // The description and every drawing are the key: any change bakes the video anew.
    const std::vector<Layer> layers = readLayers(bakery, source, description["layers"]);
    // The leading label is part of the key as well. Changing how frames are drawn does not change
    // the key by itself; changing the label does.
    std::string key = "video 1\n" + bakery.read(source);
    for (const Layer& layer : layers)
        key += "\n" + layer.svg;

    // At least one frame: 0.01 s at 12 frames a second rounds to 0 and is raised to 1. For 2.5 s
    // there are 30, the last showing the moment 29/12, so a key at the very end is approached but
    // not reached.
    const int count = std::max(1, toInt(std::round(seconds * rate)));
    return bakery.cached(key, [&] {
        return platform::encodeVideo(count, rate, [&](int index) {
            return opaque(drawSvg(frameAt(layers, width, height, double(index) / rate)));
        });
    });
}

} // namespace

void bakeVideos(Bakery& bakery) {
    bakery.forEach(bakery.sources("movies", SOURCE_SUFFIX), [&](const std::string& source) {
        const Value description = bakery.readJson(source);
        const std::string file = description["file"].toText();
        // The name is checked before the costly encoding, and without a slash it cannot lead out
        // of the movies folder.
        if (file.empty() || contains(file, "/") || !file.ends_with(".ogv"))
            throw std::invalid_argument("\"file\" must name an \".ogv\" file, without a folder");
        bakery.publish("movies/" + file, bakeVideo(bakery, source));
    });
}

} // namespace mirel::bake
