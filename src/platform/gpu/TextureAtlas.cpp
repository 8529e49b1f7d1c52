/*
 * Cuts one texture into named regions and keeps them sorted by name. The XML constructor reads the
 * numbers of an element and passes them to addRegion, which stores a sub-texture for the lookups
 * to find.
 */
#include "platform/gpu/TextureAtlas.h"

#include "base/Numbers.h"
#include "platform/Xml.h"

#include <cmath>

namespace mirel::gpu {

double numberAttribute(const platform::XmlNode& node, std::string_view name, double fallback) {
    const double number = parseFloat(node.attribute(name));
    return std::isfinite(number) ? number : fallback;
}

TextureAtlas::TextureAtlas(TexturePtr texture, const platform::XmlNode& xml) : _texture(std::move(texture)) {
    for (const auto* element : xml.childrenNamed("SubTexture")) {
        // An absent number reads as 0, so an element without frame sizes gets an empty frame and
        // counts as untrimmed.
        const auto number = [element](std::string_view name) { return numberAttribute(*element, name); };
        addRegion(element->attribute("name"), {number("x"), number("y"), number("width"), number("height")},
                  {number("frameX"), number("frameY"), number("frameWidth"), number("frameHeight")});
    }
}

void TextureAtlas::addRegion(const std::string& name, const Rectangle& region, const Rectangle& frame) {
    _regions.insert_or_assign(name, _texture->subTexture(region, frame));
}

TexturePtr TextureAtlas::getTexture(std::string_view name) const {
    const auto found = _regions.find(name);
    return found == _regions.end() ? nullptr : found->second;
}

std::vector<TexturePtr> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<TexturePtr> textures;
    // Names with the same prefix stand together in the sorted map, so the walk ends at the first
    // that lacks it. Sorting goes by character: "walk10" comes before "walk2".
    for (auto it = _regions.lower_bound(prefix); it != _regions.end() && it->first.starts_with(prefix); ++it)
        textures.push_back(it->second);
    return textures;
}

} // namespace mirel::gpu
