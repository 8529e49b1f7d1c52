/*
 * Turns each SVG below the icons folder into a PNG named by its stem, with the shared definitions
 * worked in and finished pictures taken from the cache.
 */
#include "Bakery.h"
#include "Steps.h"
#include "Svg.h"

#include <fmt/format.h>

namespace mirel::bake {

void bakeIcons(Bakery& bakery) {
    constexpr const char* SHARED_DEFINITIONS = "icons/defs.svg";
    const auto definitions = sharedDefinitions(bakery, SHARED_DEFINITIONS);
    bakery.forEach(bakery.sources("icons", ".svg"), [&](const std::string& source) {
        // The definitions lie among the icons but are none themselves.
        if (source == SHARED_DEFINITIONS)
            return;
        const auto svg = withDefinitions(bakery.read(source), definitions);
        const auto png = bakery.cached("icon 1\n" + svg, [&] { return toPng(drawSvg(svg)); });
        bakery.publish(fmt::format("icons/{}.png", stemOf(source)), png);
    });
}

} // namespace mirel::bake
