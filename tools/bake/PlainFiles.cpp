#include "Bakery.h"
#include "Steps.h"
#include "Svg.h"
#include "platform/Xml.h"

namespace mirel::bake {
namespace {

/// A syntax error is found here, where it can be named, and not when the game loads the file.
std::string readChecked(Bakery& bakery, const std::string& source) {
    auto bytes = bakery.read(source);
    if (source.ends_with(".json"))
        *parseJson(bytes);
    else if (source.ends_with(".xml"))
        *platform::parseXml(bytes);
    return bytes;
}

} // namespace

void bakePlainFiles(Bakery& bakery) {
    constexpr std::string_view DRAWN = ".png.svg";
    bakery.forEach(bakery.sources("files"), [&](const std::string& source) {
        if (!source.ends_with(DRAWN))
            return bakery.publish(after(source, "/"), readChecked(bakery, source));
        // A picture that the game reads as a bitmap, such as a stick figure's texture, is drawn from its source.
        const auto svg = bakery.read(source);
        const auto png = bakery.cached("picture 1\n" + svg, [&] { return toPng(drawSvg(svg)); });
        bakery.publish(after(source.substr(0, source.size() - std::string_view(".svg").size()), "/"), png);
    });
    bakery.forEach(bakery.sources("app"), [&](const std::string& source) {
        if (!source.ends_with(".movie.json"))
            bakery.publishAppFile(after(source, "/"), readChecked(bakery, source));
    });
}

} // namespace mirel::bake
